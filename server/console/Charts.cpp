/*
 * Builds each chart as one SVG string from plain numbers. A chart first derives a Scale from its
 * values, has frameOf open the svg element and draw title, grid and labels, then adds its own
 * shapes and closes the element. The width is cut into equal slots with labels, bars and points at
 * their centres, so frameOf must get the same step as the shapes. Later elements cover earlier
 * ones, so the order of appending matters.
 */
#include "console/Charts.h"

#include "console/Html.h"

#include <algorithm>
#include <cmath>

namespace console {

namespace {

constexpr double Width = 720, Height = 240;
constexpr double Left = 70, Right = 12, Top = 46, Bottom = 34;
constexpr double PlotW = Width - Left - Right, PlotH = Height - Top - Bottom;

QString num(double v)
{
    return QString::number(v, 'f', 1);
}

struct Scale
{
    double low = 0, high = 1;
    // SVG's y grows downwards, so high maps to Top (46) and low to 206. The two must differ or
    // this divides by zero; scaleOf sees to that.
    double y(double v) const { return Top + (high - v) / (high - low) * PlotH; }
};

// A range holding every value and zero (bars) or only the values (lines), with a margin; for
// whole numbers a range of an even count, so that the middle line is a whole number too.
Scale scaleOf(std::vector<double> values, bool withZero, int decimals)
{
    // An empty vector has no minimum to read, so a chart without values gets a zero.
    if (withZero || values.empty())
        values.push_back(0);
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double low = *lo, high = *hi;
    // Equal values would give a range of no height: a single 5 becomes 4 to 6, and bars that are
    // all zero get -1 to 1.
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    } else if (!withZero) {
        // Lines keep 8% of the range off the edges: 10 to 20 becomes 9.2 to 20.8.
        const double margin = (high - low) * 0.08;
        low -= margin;
        high += margin;
    }
    if (decimals == 0) {
        low = std::floor(low);
        high = std::ceil(high);
        // Bars from 0 to 7 span an odd range, so the top moves to 8 and the middle figure is 4
        // instead of a rounded 3.5. The line range 9.2 to 20.8 becomes 9 to 21, already even, with
        // 15 in the middle.
        if (static_cast<int64_t>(high - low) % 2 != 0)
            high += 1;
    }
    return {low, high};
}

QString figure(const ChartFrame& f, double v)
{
    return QString::number(v, 'f', f.decimals) + (f.unit.isEmpty() ? "" : " " + f.unit);
}

// The frame, the axis figures and every k-th x label.
QString frameOf(const ChartFrame& f, const Scale& s, double step)
{
    QString out = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(Width) +
                  " " + num(Height) + "\" width=\"" + num(Width) + "\" height=\"" + num(Height) +
                  "\" role=\"img\" aria-label=\"" + esc(f.title) + "\"><title>" + esc(f.title) +
                  "</title><rect x=\"0\" y=\"0\" width=\"" + num(Width) + "\" height=\"" + num(Height) +
                  "\" fill=\"#ffffff\"/><text x=\"" + num(Left) +
                  "\" y=\"18\" font-size=\"14\" font-weight=\"bold\" "
                  "fill=\"#222222\">" +
                  esc(f.title) + "</text>";
    for (const double v : {s.low, (s.low + s.high) / 2, s.high})
        out += "<line x1=\"" + num(Left) + "\" x2=\"" + num(Width - Right) + "\" y1=\"" + num(s.y(v)) +
               "\" y2=\"" + num(s.y(v)) + "\" stroke=\"#e3e6ea\"/><text x=\"" + num(Left - 6) + "\" y=\"" +
               num(s.y(v) + 4) + "\" font-size=\"11\" text-anchor=\"end\" fill=\"#555555\">" +
               esc(figure(f, v)) + "</text>";
    const qsizetype n = f.xLabels.size();
    // Rounds n / 12 up, so at most 12 labels are drawn: 12 all show, of 13 every second one, of 31
    // every third.
    const qsizetype every = std::max<qsizetype>(1, (n + 11) / 12);
    for (qsizetype i = 0; i < n; i += every)
        out += "<text x=\"" + num(Left + step * (static_cast<double>(i) + 0.5)) + "\" y=\"" +
               num(Height - Bottom + 16) + "\" font-size=\"11\" text-anchor=\"middle\" fill=\"#555555\">" +
               esc(f.xLabels[i]) + "</text>";
    return out;
}

} // namespace

QString barChart(const ChartFrame& f, const std::vector<double>& values)
{
    const Scale s = scaleOf(values, true, f.decimals);
    const double step = PlotW / static_cast<double>(std::max<size_t>(1, values.size()));
    QString out = frameOf(f, s, step);
    const double zero = s.y(0);
    for (size_t i = 0; i < values.size(); ++i) {
        const double y = s.y(values[i]);
        const QString label =
            i < static_cast<size_t>(f.xLabels.size()) ? f.xLabels[static_cast<qsizetype>(i)] : "";
        // A rectangle starts at its top edge and takes no negative height, so the smaller y is the
        // top on either side of zero. A value of zero still gets a height of 0.5, which leaves
        // something to see and to hover over.
        out += "<rect x=\"" + num(Left + step * static_cast<double>(i) + step * 0.15) + "\" y=\"" +
               num(std::min(y, zero)) + "\" width=\"" + num(step * 0.7) + "\" height=\"" +
               num(std::max(0.5, std::abs(zero - y))) + "\" fill=\"" +
               (values[i] < 0 ? "#c0392b" : "#2a7f62") + "\"><title>" +
               esc(label + ": " + figure(f, values[i])) + "</title></rect>";
    }
    out += "<line x1=\"" + num(Left) + "\" x2=\"" + num(Width - Right) + "\" y1=\"" + num(zero) + "\" y2=\"" +
           num(zero) + "\" stroke=\"#333333\"/></svg>";
    return out;
}

QString lineChart(const ChartFrame& f, const std::vector<Line>& lines,
                  const std::vector<std::optional<std::pair<double, double>>>& band)
{
    // The band counts towards the scale too, or a wide range would run out of the plot.
    std::vector<double> all;
    for (const Line& l : lines)
        for (const std::optional<double>& v : l.values)
            if (v)
                all.push_back(*v);
    for (const auto& b : band)
        if (b) {
            all.push_back(b->first);
            all.push_back(b->second);
        }
    const Scale s = scaleOf(all, false, f.decimals);
    const qsizetype n = f.xLabels.size();
    const double step = PlotW / static_cast<double>(std::max<qsizetype>(1, n));
    const auto x = [&](size_t i) { return Left + step * (static_cast<double>(i) + 0.5); };
    QString out = frameOf(f, s, step);
    // The band: one shaded polygon per run of labels that have one.
    for (size_t i = 0; i < band.size();) {
        if (!band[i]) {
            ++i;
            continue;
        }
        // The outline runs forward along the high values and back along the low ones: for labels 2
        // to 4, highs 2, 3, 4, then lows 4, 3, 2. band[i] holds a value here, so j ends above i
        // and the outer loop moves on.
        size_t j = i;
        QStringList points;
        for (; j < band.size() && band[j]; ++j)
            points << num(x(j)) + "," + num(s.y(band[j]->second));
        for (size_t k = j; k-- > i;)
            points << num(x(k)) + "," + num(s.y(band[k]->first));
        out += "<polygon points=\"" + points.join(' ') + "\" fill=\"#9ecae1\" fill-opacity=\"0.45\"/>";
        i = j;
    }
    double legendX = Left;
    for (auto l = lines.begin(); l != lines.end(); ++l) {
        QStringList runs;
        QString run;
        for (size_t i = 0; i < l->values.size(); ++i) {
            // A gap ends the run and the next value starts with M again, so no line crosses it: 1,
            // none, 3, 4 gives a lone M, then an M and an L.
            if (!l->values[i]) {
                if (!run.isEmpty())
                    runs << run;
                run.clear();
                continue;
            }
            run += (run.isEmpty() ? "M" : " L") + num(x(i)) + " " + num(s.y(*l->values[i]));
        }
        if (!run.isEmpty())
            runs << run;
        out += "<path d=\"" + runs.join(' ') + "\" fill=\"none\" stroke=\"" + esc(l->color) +
               "\" stroke-width=\"2\"" + (l->dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>";
        // Points that stand alone would not show as a path: a dot for each value, with its figure.
        if (!l->dashed)
            for (size_t i = 0; i < l->values.size(); ++i)
                if (l->values[i] && l->values.size() <= 62)
                    out += "<circle cx=\"" + num(x(i)) + "\" cy=\"" + num(s.y(*l->values[i])) +
                           "\" r=\"2.5\" fill=\"" + esc(l->color) + "\"><title>" +
                           esc((i < static_cast<size_t>(n) ? f.xLabels[static_cast<qsizetype>(i)] : "") +
                               ": " + figure(f, *l->values[i])) +
                           "</title></circle>";
        // The legend, a row under the title.
        out += "<line x1=\"" + num(legendX) + "\" x2=\"" + num(legendX + 18) +
               "\" y1=\"32\" y2=\"32\" stroke=\"" + esc(l->color) + "\" stroke-width=\"2\"" +
               (l->dashed ? " stroke-dasharray=\"6 4\"" : "") + "/><text x=\"" + num(legendX + 22) +
               "\" y=\"36\" font-size=\"11\" fill=\"#333333\">" + esc(l->label) + "</text>";
        // The text's width is estimated at 7 units a character, as nothing here can measure it: a
        // label of 10 characters moves the next entry 110 to the right.
        legendX += 7.0 * static_cast<double>(l->label.size()) + 40;
    }
    return out + "</svg>";
}

} // namespace console
