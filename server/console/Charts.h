#pragma once
// Charts as inline SVG drawn on the server: no script, no file fetched, every label escaped.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace console {

struct Line
{
    QString label;
    std::vector<std::optional<double>> values; // one per x label; none leaves a gap
    QString color;
    bool dashed = false;
};

struct ChartFrame
{
    QString title;
    QStringList xLabels;
    QString unit;     // after each figure of the axis and the tooltips ("%", "")
    int decimals = 0; // of the axis and the tooltips
};

// One bar per label from a zero line, up for positive and down for negative values.
QString barChart(const ChartFrame& frame, const std::vector<double>& values);
// Lines over the labels; band (low, high per label) shades a range behind the first line.
QString lineChart(const ChartFrame& frame, const std::vector<Line>& lines,
                  const std::vector<std::optional<std::pair<double, double>>>& band = {});

} // namespace console
