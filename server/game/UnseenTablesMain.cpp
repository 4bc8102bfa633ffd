// Counts the completions of every set of shown cards (game::unseen::countAll, once per key) and
// writes them as a C++ source file (game/UnseenTable.h), so that they are constant data of the
// program rather than seconds of work while it serves.
// Usage: kelvira-unseen-tables <output.cpp>
#include "game/UnseenTable.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace game::unseen;

// Every key: each set of four cards with each of them at position 5.
std::vector<uint32_t> allKeys()
{
    std::vector<uint32_t> keys;
    std::array<uint8_t, 4> c{};
    for (c[0] = 1; c[0] <= card::DeckSize; ++c[0])
        for (c[1] = static_cast<uint8_t>(c[0] + 1); c[1] <= card::DeckSize; ++c[1])
            for (c[2] = static_cast<uint8_t>(c[1] + 1); c[2] <= card::DeckSize; ++c[2])
                for (c[3] = static_cast<uint8_t>(c[2] + 1); c[3] <= card::DeckSize; ++c[3])
                    for (size_t last = 0; last < 4; ++last) {
                        std::array<uint8_t, 3> first{};
                        for (size_t k = 0, f = 0; k < 4; ++k)
                            if (k != last)
                                first[f++] = c[k];
                        keys.push_back(shownKey({first[0], 0, first[1], 0, first[2], c[last], 0}));
                    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The records of the keys, counted on a few threads.
bool countEvery(const std::vector<uint32_t>& keys, std::vector<Record>& records)
{
    records.assign(keys.size(), Record{});
    std::atomic<size_t> next{0};
    std::atomic<bool> fits{true};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < keys.size();) {
                const ShownCounts counts = countAll(cardsOfKey(keys[i]));
                if (!toRecord(counts, records[i]) || fromRecord(records[i]) != counts)
                    fits = false;
            }
        });
    for (std::thread& w : workers)
        w.join();
    return fits;
}

// The bytes as one string literal in lines: every byte an octal escape of three digits unless
// it is a plain character (an escape then never takes in a digit that follows it).
void writeBytes(std::ostream& out, const std::vector<uint8_t>& bytes)
{
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
            line += static_cast<char>(b);
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\%03o", b);
            line += esc;
        }
        if (line.size() >= 120 || i + 1 == bytes.size()) {
            out << "\"" << line << "\"\n";
            line.clear();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kelvira-unseen-tables <output.cpp>\n";
        return 2;
    }
    const std::vector<uint32_t> keys = allKeys();
    if (keys.size() != ShownSets) {
        std::cerr << "kelvira-unseen-tables: " << keys.size() << " sets of shown cards, not " << ShownSets
                  << "\n";
        return 1;
    }
    std::vector<Record> records;
    if (!countEvery(keys, records)) {
        std::cerr << "kelvira-unseen-tables: a count does not fit its record\n";
        return 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(RecordBytes);
    for (const Record& r : records)
        for (uint16_t v : r) {
            bytes.push_back(static_cast<uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp);
        out << "// Written by kelvira-unseen-tables at build time: do not edit.\n"
               "#include \"game/UnseenTable.h\"\n\n"
               "namespace game::unseen {\n\n"
               "constinit const std::array<uint32_t, ShownSets> tableKeys{{";
        for (size_t i = 0; i < keys.size(); ++i)
            out << (i % 8 == 0 ? "\n" : "") << keys[i] << "u,";
        out << "\n}};\n\nconstinit const char tableRecords[RecordBytes + 1] =\n";
        writeBytes(out, bytes);
        out << ";\n\n} // namespace game::unseen\n";
        if (!out) {
            std::cerr << "kelvira-unseen-tables: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::cerr << "kelvira-unseen-tables: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
