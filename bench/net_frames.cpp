// Enciphering, deciphering and frame reassembly of full-size payloads, against memcpy of
// the same bytes cut into the same reads.
#include "proto/Frame.h"
#include "proto/VeskEncrypt.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t FrameCount = 256; // about 1.6 MB of stream
constexpr size_t ReadSize = 16384; // what one socket read delivers

struct Stream
{
    std::vector<std::string> payloads;
    std::string bytes;
    // The seed is fixed, so every run measures the same texts under the same keys.
    Stream()
    {
        std::mt19937 rng(1);
        for (size_t i = 0; i < FrameCount; ++i) {
            std::string p(frame::MaxPayload, ' ');
            // rng() % 95 gives 0 to 94, so the characters run from 0x20 to 0x7E, the printable
            // ASCII range.
            for (char& c : p)
                c = static_cast<char>(0x20 + rng() % 95);
            payloads.push_back(p);
            bytes += frame::Encode(p, 1 + static_cast<int>(rng() % 78));
        }
    }
};

const Stream& stream()
{
    // Built on the first call and shared by the benchmarks. Each one fetches it before its timed
    // loop, so the building is not measured.
    static const Stream s;
    return s;
}

void BM_Memcpy(benchmark::State& state)
{
    const std::string& in = stream().bytes;
    std::string out(in.size(), '\0');
    for (auto _ : state) {
        // The same cuts as in the reassembly benchmark. The last read is usually shorter, and the
        // minimum keeps the copy from running past the end.
        for (size_t pos = 0; pos < in.size(); pos += ReadSize)
            std::memcpy(out.data() + pos, in.data() + pos, std::min(ReadSize, in.size() - pos));
        // Without these two the compiler could drop the copy, as nothing reads its result.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Memcpy);

void BM_ReassembleAndDecipher(benchmark::State& state)
{
    const std::string& in = stream().bytes;
    // One reader serves all iterations. The stream ends on a frame boundary, so the next iteration
    // starts with a whole frame.
    frame::Reader reader;
    std::string text;
    text.reserve(frame::MaxPayload);
    size_t frames = 0;
    for (auto _ : state) {
        for (size_t pos = 0; pos < in.size(); pos += ReadSize) {
            reader.append(in.data() + pos, std::min(ReadSize, in.size() - pos));
            // One read may complete several frames or leave one half done, so the reader is
            // drained until it has no further message. With 1.6 MB in 256 frames, a frame is about
            // 6.4 KB and a 16 KiB read ends two or three of them.
            while (reader.next(text) == frame::Reader::Status::Message) {
                benchmark::DoNotOptimize(text.data());
                ++frames;
            }
        }
    }
    // Every iteration must give back all 256 frames: 10 iterations make 2,560. Any other total
    // turns the result into an error instead of a flattering speed.
    if (frames != state.iterations() * FrameCount)
        state.SkipWithError("lost frames");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_ReassembleAndDecipher);

void BM_Encipher(benchmark::State& state)
{
    const std::vector<std::string>& payloads = stream().payloads;
    size_t bytes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < payloads.size(); ++i) {
            // i % 78 is 0 to 77, so the keys run from 1 to 78 and payload 78 starts again at 1.
            // Making the string for the frame is part of the measured time.
            std::string f = frame::Encode(payloads[i], 1 + static_cast<int>(i % 78));
            benchmark::DoNotOptimize(f.data());
            bytes += f.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Encipher);

void BM_DecipherOnly(benchmark::State& state)
{
    // A copy, because the cipher overwrites its input and the shared stream is const. Each pass
    // works on what the previous one left; only the speed matters here, not the text.
    std::string p = stream().payloads[0];
    for (auto _ : state) {
        m_VeskEncrypt::CipherInPlace(p.data(), p.size(), false, 17);
        benchmark::DoNotOptimize(p.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.size()));
}
BENCHMARK(BM_DecipherOnly);

// Prints the ratio of reassembly plus deciphering to memcpy at the end of the run.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            // A run without a byte rate is passed over. A repeated benchmark reports under the
            // same name, so its last repetition stays.
            if (it != r.counters.end())
                rates_[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A benchmark left out by a filter reads as 0 here, and the check below then prints no
        // ratio. Rates of 10 and 4 GB/s would print 0.400.
        const double copy = rates_["BM_Memcpy"];
        const double frames = rates_["BM_ReassembleAndDecipher"];
        if (copy > 0 && frames > 0)
            std::printf("memcpy %.2f GB/s, reassembly+decipher %.2f GB/s, ratio %.3f (goal >= 0.3)\n",
                        copy / 1e9, frames / 1e9, frames / copy);
    }

  private:
    std::map<std::string, double> rates_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
