#pragma once
// Where the characters of the marks column go and in which colour: each character moves the
// pen right by a fixed advance; royal, five-of-a-kind and straight-flush words are red.

#include <string_view>
#include <vector>

namespace lobby {

struct MarkGlyph
{
    char ch;
    int x;    // pixels from the cell's left edge
    bool red; // red (200,0,0), else black
};

// The advance in pixels after a character.
int markAdvance(char c);

std::vector<MarkGlyph> layoutMarks(std::string_view text);

} // namespace lobby
