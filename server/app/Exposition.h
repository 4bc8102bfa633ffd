#pragma once
// Writes metrics in the Prometheus text exposition format, version 0.0.4: a "# HELP" and a
// "# TYPE" line per family, then its samples, one per line.

#include "game/Metrics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

using Labels = std::vector<std::pair<std::string_view, std::string>>;

class Exposition
{
  public:
    static constexpr std::string_view ContentType = "text/plain; version=0.0.4; charset=utf-8";

    // A family's header; type is counter, gauge or histogram.
    void family(std::string_view name, std::string_view help, std::string_view type);
    void sample(std::string_view name, const Labels& labels, double value);
    void sample(std::string_view name, const Labels& labels, uint64_t value);
    void sample(std::string_view name, const Labels& labels, int64_t value);
    // A histogram's _bucket lines (cumulative, with le="+Inf"), _sum and _count.
    void histogram(std::string_view name, const Labels& labels, const game::Histogram& h);

    const std::string& text() const { return text_; }

  private:
    void series(std::string_view name, const Labels& labels);
    std::string text_;
};

} // namespace app
