/*
 * Splits the server's history text into rows of cells, then reads single cells as card codes or as
 * the words of a result. parseHistory keeps the cells as raw text; rowCards and resultWords are
 * applied to them separately and turn bad codes into 0 or an empty word.
 */
#include "info/HistoryRows.h"

#include "proto/MessageText.h"

namespace history {

std::vector<Row> parseHistory(std::string_view text)
{
    std::vector<Row> rows;
    for (std::string_view piece : msg::SplitAt(text, '*')) {
        if (piece.empty())
            continue;
        Row row;
        const std::vector<std::string_view> cells = msg::SplitAt(piece, ';');
        // Cells past the eighth are dropped.
        for (size_t i = 0; i < cells.size() && i < row.size(); ++i)
            row[i] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::array<int, 7> rowCards(std::string_view cell)
{
    std::array<int, 7> cards{};
    const std::vector<std::string_view> codes = msg::SplitAt(cell, '|');
    for (size_t i = 0; i < codes.size() && i < cards.size(); ++i) {
        const int32_t code = msg::ValInt(codes[i]);
        // The position is kept, so a bad code leaves a gap and does not shift the later cards.
        cards[i] = code >= 1 && code <= 54 ? code : 0;
    }
    return cards;
}

std::string_view handWord(int code)
{
    static constexpr std::string_view words[] = {"NONE",        "ROYAL FLUSH", "5 OF A KIND", "STR FLUSH",
                                                 "4 OF A KIND", "FULL HOUSE",  "FLUSH",       "STRAIGHT",
                                                 "3 OF A KIND", "TWO PAIR",    "ACE PAIR"};
    return code >= 0 && code <= 10 ? words[code] : std::string_view();
}

std::string resultWords(std::string_view code)
{
    // A five-character code ending in "3" gives "JACKPOT STR FLUSH"; a letter at the end leaves
    // just "JACKPOT ".
    if (code.size() >= 5)
        return "JACKPOT " + std::string(handWord(code.back() - '0'));
    // "5|1" gives "FULL HOUSE MURNI", plain "5" only "FULL HOUSE".
    std::string words(handWord(msg::ValInt(code)));
    if (code.size() == 3 && code.ends_with("|1"))
        words += " MURNI";
    return words;
}

} // namespace history
