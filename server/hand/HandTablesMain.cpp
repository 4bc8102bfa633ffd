// Writes the evaluator's tables (hand::detail::buildTables) as a C++ source file, so that they
// are constant data of the program rather than work at its start.
// Usage: kelvira-hand-tables <output.cpp>
#include "hand/HandEval.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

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

template <size_t N>
void writeWords(std::ostream& out, const std::array<hand::detail::Tables::CardWords, N>& a)
{
    out << "{{";
    for (size_t i = 0; i < N; ++i)
        out << (i % 4 == 0 ? "\n" : "") << "{" << a[i].key << "u," << a[i].mask << "u},";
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
        writeWords(out, t->cards);
        writeWords(out, t->firstCards);
        writeArray(out, t->offsets);
        writeArray(out, t->rows);
        writeArray(out, t->flushPlaces);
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
