// Benchmarks of the table rendering; run offscreen. Prints, at the end, each measure's CPU-time
// ratio against its reference and its goal.
//
//   bench_render [--pairs=N] [benchmark flags]
//
// With --pairs=N each measure runs as N interleaved pairs (its reference, then itself) and
// prints the minimum and median ratio with the load average, the goal judged on the median;
// --benchmark_filter picks the measures by the name of their own benchmark.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Measure
{
    const char* what;
    const char* ours;      // the benchmark measured
    const char* reference; // what it is divided by
    double atMost;         // the goal: ratio <= atMost (0: shown for information)
};

constexpr Measure Measures[] = {
    {"board redraw vs memcpy of its glyph bytes", "BM_DrawBoard_GlyphStrips", "BM_DrawBoard_MemcpyFloor",
     1.2},
    {"board redraw vs memcpy of its distinct pixels", "BM_DrawBoard_GlyphStrips",
     "BM_DrawBoard_MemcpyDistinct", 0},
    {"QPainter TrueType board vs the board redraw", "BM_DrawBoard_QPainterTrueType",
     "BM_DrawBoard_GlyphStrips", 0},
    {"SetBrightness 0 vs memcpy of the holder", "BM_SetBrightness_LargeHolder/0", "BM_MemcpyHolderPixels", 0},
    {"SetBrightness -70 vs memcpy of the holder", "BM_SetBrightness_LargeHolder/-70", "BM_MemcpyHolderPixels",
     2},
};

void printGoal(const Measure& m, double ratio)
{
    if (m.atMost > 0)
        std::printf("  goal <= %.1fx: %s\n", m.atMost, ratio <= m.atMost ? "met" : "NOT met");
    else
        std::printf("  (no goal)\n");
}

// Keeps the CPU time per iteration of every run (the mean when repeated).
class Times
{
  public:
    void keep(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
    {
        for (const auto& r : runs) {
            if (r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && r.aggregate_name != "mean")
                continue;
            times_[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
    }
    double of(const std::string& name) const
    {
        const auto i = times_.find(name);
        return i == times_.end() ? 0 : i->second;
    }
    void clear() { times_.clear(); }

  private:
    std::map<std::string, double> times_;
};

// The console output of a whole run, then the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        times_.keep(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Measure& m : Measures) {
            const double a = times_.of(m.ours), b = times_.of(m.reference);
            if (a <= 0 || b <= 0)
                continue;
            std::printf("%-48s %6.2fx", m.what, a / b);
            printGoal(m, a / b);
        }
    }

  private:
    Times times_;
};

// Nothing on the console: the pairs print their own summary.
class QuietReporter : public benchmark::BenchmarkReporter
{
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override { times.keep(runs); }
    Times times;
};

double timeOf(QuietReporter& reporter, const char* name)
{
    std::string filter = "^";
    for (const char* c = name; *c; ++c) {
        if (std::strchr("\\^$.|?*+()[]{}", *c))
            filter += '\\';
        filter += *c;
    }
    filter += '$';
    reporter.times.clear();
    benchmark::RunSpecifiedBenchmarks(&reporter, filter);
    return reporter.times.of(name);
}

std::string loadAverage()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

void runPairs(int pairs)
{
    const std::string filter = benchmark::GetBenchmarkFilter();
    const bool all = filter.empty() || filter == "." || filter == "all";
    const std::regex pick(all ? std::string(".") : filter, std::regex::extended);
    QuietReporter reporter;
    for (const Measure& m : Measures) {
        if (!std::regex_search(m.ours, pick))
            continue;
        const std::string before = loadAverage();
        std::vector<double> ratios;
        for (int i = 0; i < pairs; ++i) {
            const double ref = timeOf(reporter, m.reference);
            const double ours = timeOf(reporter, m.ours);
            if (ref <= 0 || ours <= 0)
                break;
            ratios.push_back(ours / ref);
        }
        if (ratios.empty())
            continue;
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("%-48s min %.2fx median %.2fx over %zu pairs (load %s, then %s)", m.what, ratios.front(),
                    median, n, before.c_str(), loadAverage().c_str());
        printGoal(m, median);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int pairs = 0;
    for (int i = 1; i < argc;) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            pairs = std::max(1, std::atoi(argv[i] + 8));
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
        } else {
            ++i;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (pairs > 0) {
        runPairs(pairs);
    } else {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    return 0;
}
