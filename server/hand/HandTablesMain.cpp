// Writes the evaluator's tables (hand::detail::buildTables) as a C++ source file, so that they
// are constant data of the program rather than work at its start.
// Usage: kelvira-hand-tables <output.cpp>
#include "hand/HandEval.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace {

template <typename T, size_t N> void writeArray(std::ostream& out, const std::array<T, N>& a)
{
    out << "{{";
    for (size_t i = 0; i < N; ++i) {
        if (i % 16 == 0)
            out << "\n";
        out << static_cast<unsigned long long>(a[i]) << "u,";
    }
    out << "}},\n";
}

// Two-word entries, given by the words they hold.
template <typename T, size_t N, typename F>
void writeWords(std::ostream& out, const std::array<T, N>& a, F words)
{
    out << "{{";
    for (size_t i = 0; i < N; ++i) {
        const auto [first, second] = words(a[i]);
        out << (i % 4 == 0 ? "\n" : "") << "{" << first << "u," << second << "u},";
    }
    out << "}},\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kelvira-hand-tables <output.cpp>\n";
        return 2;
    }
    const auto t = std::make_unique<hand::detail::Tables>(hand::detail::buildTables());
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp);
        out << "// Written by kelvira-hand-tables at build time: do not edit.\n"
               "#include \"hand/HandEval.h\"\n\n"
               "namespace hand::detail {\n\n"
               "constinit const Tables tableData{\n";
        using Tables = hand::detail::Tables;
        const auto cardWords = [](const Tables::CardWords& w) { return std::pair{w.key, w.mask}; };
        const auto laneWords = [](const Tables::LaneWords& w) { return std::pair{w.low, w.high}; };
        writeWords(out, t->cards, cardWords);
        writeWords(out, t->firstCards, cardWords);
        writeArray(out, t->offsets);
        writeArray(out, t->rows);
        writeArray(out, t->flushPlaces);
        writeWords(out, t->laneCards, laneWords);
        writeWords(out, t->laneFirstCards, laneWords);
        writeArray(out, t->laneFlushPlaces);
        out << "};\n\n} // namespace hand::detail\n";
        if (!out) {
            std::cerr << "kelvira-hand-tables: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::cerr << "kelvira-hand-tables: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
