// The brightness pass on a large card holder (165 x 318) against a memcpy of its pixels
// (the goal at -70: at most twice the copy).

#include "render/Brightness.h"
#include "render/CardHolder.h"
#include "render/Pictures.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

QImage LargeCardCell(int cell)
{
    Pictures p;
    p.load();
    p.setStandardStripForMode(3);
    return p.PC_Kartu[0].cell(cell);
}

// The whole SetBrightness: the pass over the holder's bitmap and showing the result.
void BM_SetBrightness_LargeHolder(benchmark::State& state)
{
    const int amount = static_cast<int>(state.range(0));
    CardHolder holder(0);
    holder.resize(165, 318);
    holder.setPicture(LargeCardCell(27));
    for (auto _ : state) {
        brightness::SetBrightness(holder, amount);
        benchmark::DoNotOptimize(holder.shownImage().constBits());
    }
}
BENCHMARK(BM_SetBrightness_LargeHolder)->Arg(0)->Arg(-70);

// The pass alone, over the holder's pixels in place.
void BM_BrightnessPass_LargeHolder(benchmark::State& state)
{
    const int amount = static_cast<int>(state.range(0));
    QImage img = LargeCardCell(27);
    auto* px = reinterpret_cast<uint32_t*>(img.bits());
    const size_t n = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height());
    for (auto _ : state) {
        brightness::applyToPixels(px, n, amount);
        benchmark::DoNotOptimize(px);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrightnessPass_LargeHolder)->Arg(0)->Arg(-70);

// The pass at -70 on each path (0 plain, 1 AVX2, 2 AVX-512BW, 3 AVX-512 VBMI).
void BM_BrightnessPassByPath(benchmark::State& state)
{
    const auto path = static_cast<brightness::Path>(state.range(0));
    if (!brightness::pathAvailable(path)) {
        state.SkipWithError("path not on this processor");
        return;
    }
    QImage img = LargeCardCell(27);
    auto* px = reinterpret_cast<uint32_t*>(img.bits());
    const size_t n = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height());
    for (auto _ : state) {
        brightness::applyToPixelsWith(path, px, n, -70);
        benchmark::DoNotOptimize(px);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrightnessPassByPath)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_MemcpyHolderPixels(benchmark::State& state)
{
    const size_t bytes = 165 * 318 * 4;
    std::vector<unsigned char> src(bytes, 7), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyHolderPixels);

} // namespace
