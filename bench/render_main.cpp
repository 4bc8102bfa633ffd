// Benchmarks of the table rendering; run offscreen. Prints the ratios the goals name at the end.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps the CPU time per iteration of every run (the mean when repeated) and prints ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
                continue;
            times_[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("glyph-strip board vs QPainter TrueType (goal >= 10)", "BM_DrawBoard_QPainterTrueType",
              "BM_DrawBoard_GlyphStrips");
        ratio("glyph-strip board vs memcpy floor (goal <= 5)", "BM_DrawBoard_GlyphStrips",
              "BM_DrawBoard_MemcpyFloor");
        ratio("SetBrightness 0 vs memcpy of the holder", "BM_SetBrightness_LargeHolder/0",
              "BM_MemcpyHolderPixels");
        ratio("SetBrightness -70 vs memcpy of the holder (goal <= 2)", "BM_SetBrightness_LargeHolder/-70",
              "BM_MemcpyHolderPixels");
    }

  private:
    void ratio(const char* what, const std::string& a, const std::string& b)
    {
        const auto ia = times_.find(a), ib = times_.find(b);
        if (ia != times_.end() && ib != times_.end() && ib->second > 0)
            std::printf("%-56s %.2f\n", what, ia->second / ib->second);
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
