#pragma once
// Pictures the build stored as their decoded pixels: ":/art/name.png" has its pixels under
// ":/art/raw/name.png" when the build prepared them (the ones shown as the program starts).
// Loading one is a copy instead of a PNG decode, and gives the same image the PNG decodes to.

#include <QImage>
#include <QString>

namespace platform {

// The stored pixels of the picture, or a null image when the build stored none (or the
// stored data is not a picture).
QImage rawPicture(const QString& resourceName);

} // namespace platform
