// Enciphering, deciphering and frame reassembly of full-size payloads, against memcpy of
// the same bytes cut into the same reads. The reference copies each read into one reused
// read-sized buffer, as a socket read into a hot buffer does; the client's reader takes
// the frames out of each read where they lie (lend), the server's copies them in (append).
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
    std::string out(ReadSize, '\0');
    for (auto _ : state) {
        for (size_t pos = 0; pos < in.size(); pos += ReadSize) {
            std::memcpy(out.data(), in.data() + pos, std::min(ReadSize, in.size() - pos));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_Memcpy);

// Feeds every read to the reader with give (lend or append) and takes all complete frames.
template <typename Give> void reassemble(benchmark::State& state, Give give)
{
    const std::string& in = stream().bytes;
    frame::Reader reader;
    std::string text;
    text.reserve(frame::MaxPayload);
    size_t frames = 0;
    for (auto _ : state) {
        for (size_t pos = 0; pos < in.size(); pos += ReadSize) {
            give(reader, in.data() + pos, std::min(ReadSize, in.size() - pos));
            while (reader.next(text) == frame::Reader::Status::Message) {
                benchmark::DoNotOptimize(text.data());
                ++frames;
            }
        }
    }
    if (frames != state.iterations() * FrameCount)
        state.SkipWithError("lost frames");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// The client's way: the frames are deciphered straight out of each read.
void BM_ReassembleAndDecipher(benchmark::State& state)
{
    reassemble(state, [](frame::Reader& r, const char* data, size_t n) { r.lend(data, n); });
}
BENCHMARK(BM_ReassembleAndDecipher);

// The server's way: each read is copied into the reader first.
void BM_ReassembleAndDecipherAppended(benchmark::State& state)
{
    reassemble(state, [](frame::Reader& r, const char* data, size_t n) { r.append(data, n); });
}
BENCHMARK(BM_ReassembleAndDecipherAppended);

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

// One payload deciphered in place on each substitution path (0 plain, 1 AVX2, 2 AVX-512 VBMI).
void BM_DecipherOnly(benchmark::State& state)
{
    const auto path = static_cast<m_VeskEncrypt::VectorPath>(state.range(0));
    if (!m_VeskEncrypt::PathAvailable(path)) {
        state.SkipWithError("path not on this processor");
        return;
    }
    std::string p = stream().payloads[0];
    for (auto _ : state) {
        m_VeskEncrypt::CipherCopyWith(path, p.data(), p.data(), p.size(), false, 17);
        benchmark::DoNotOptimize(p.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.size()));
}
BENCHMARK(BM_DecipherOnly)->Arg(0)->Arg(1)->Arg(2);

// Prints the ratio of reassembly plus deciphering to memcpy (CPU time for the same bytes)
// at the end of the run.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double copy = times_["BM_Memcpy"];
        const double frames = times_["BM_ReassembleAndDecipher"];
        const double bytes = static_cast<double>(stream().bytes.size());
        if (copy > 0 && frames > 0)
            std::printf("memcpy into a reused read buffer %.1f GB/s, reassembly+decipher %.1f GB/s: "
                        "ratio %.3f (goal >= 0.75)\n",
                        bytes / copy, bytes / frames, copy / frames);
    }

  private:
    std::map<std::string, double> times_;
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
