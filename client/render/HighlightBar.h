#pragma once
// The jackpot highlight bar: a borderless filled rectangle (192,192,192) combined with what
// lies under it as NOT (fill AND screen): black turns white, white text dark grey, yellow
// text blue.

#include <QImage>
#include <QRect>

namespace effects {

// Applies the bar to the pixels of image inside rect (clipped to the image).
void applyHighlightBar(QImage& image, const QRect& rect);

} // namespace effects
