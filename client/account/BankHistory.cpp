/*
 * Parses the history text in one pass with three pieces of state: the column count k, the row
 * number r and the token being collected. Finished tokens are translated or formatted, then
 * written as cells by a local helper.
 */
#include "account/BankHistory.h"

#include "account/BankFormat.h"
#include "proto/Text1252.h"

namespace BankHistory {

// The upper-casing makes "wdr1" and "WDR1" equal. Withdrawals share one text and differ only in
// colour: red for WDR and WDR0, blue for WDR1.
Kind kindOf(const QString& code)
{
    const QString kind = code.toUpper();
    if (kind == QLatin1String("ADJ"))
        return {QStringLiteral("Penyesuaian"), std::nullopt};
    if (kind == QLatin1String("DEP"))
        return {QStringLiteral("Deposit"), std::nullopt};
    if (kind == QLatin1String("WDR") || kind == QLatin1String("WDR0"))
        return {QStringLiteral("Penarikan"), QColor(255, 0, 0)};
    if (kind == QLatin1String("WDR1"))
        return {QStringLiteral("Penarikan"), QColor(0, 0, 255)};
    if (kind == QLatin1String("TR TO"))
        return {QStringLiteral("Transfer Ke"), std::nullopt};
    if (kind == QLatin1String("TR FR"))
        return {QStringLiteral("Transfer Dari"), std::nullopt};
    return {};
}

std::vector<Cell> walk(std::string_view rows, const QLocale& locale)
{
    std::vector<Cell> cells;
    int k = 0;
    int r = 1;
    std::string token;
    // The row limit is tested here, so the walk itself runs to the end of the text and only the
    // writing stops after row 255.
    const auto put = [&](int column, QString text, std::optional<QColor> colour = std::nullopt) {
        if (r <= MaxRows)
            cells.push_back({r, column, std::move(text), colour});
    };
    for (const char c : rows) {
        if (c == '|') {
            ++k;
            const QString t = fromWire(token);
            switch (k) {
            case 1:
                put(1, BankFormat::dayTime(t));
                break;
            case 2: {
                Kind kind = kindOf(t);
                put(2, kind.text, kind.colour);
                break;
            }
            case 3:
                put(3, t);
                break;
            case 4:
                put(4, BankFormat::grouped(t, BankFormat::Zero::Empty, locale).trimmed());
                // With k back at 0, the next "|" closes column 1 again.
                k = 0;
                break;
            default:
                break;
            }
            token.clear();
        } else if (c != '#') {
            token += c;
        } else {
            // After "50000|#" the token is already empty, so nothing is written and the cell from
            // case 4 stands. After "50000#" the amount is still in the token and is written here.
            const QString amount =
                BankFormat::grouped(fromWire(token), BankFormat::Zero::Empty, locale).trimmed();
            if (!amount.isEmpty())
                put(4, amount);
            token.clear();
            ++r;
        }
    }
    return cells;
}

} // namespace BankHistory
