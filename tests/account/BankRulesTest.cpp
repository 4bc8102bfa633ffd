// The bank's rules apart from the windows: amounts grouped with the system's separator, the
// history walk, the checks in their order, the questions and the notice texts.
#include "account/BankRules.h"
#include "account/BankFormat.h"
#include "account/BankHistory.h"
#include "account/PromotionPage.h"

#include <gtest/gtest.h>

using BankFormat::Zero;
using BankRules::Box;

namespace {

// Fixed locales keep the expected texts independent of the machine that runs the tests.
const QLocale Comma(QLocale::English, QLocale::UnitedStates); // groups with ","
const QLocale Dot(QLocale::Indonesian, QLocale::Indonesia);   // groups with "."

} // namespace

TEST(BankFormat, GroupsByThousandsWithTheLocalesSeparator)
{
    struct Case
    {
        const char* text;
        Zero zero;
        const char* comma;
        const char* dot;
    };
    // Each input is grouped under both locales. Surrounding spaces are dropped, a sign is kept and
    // a fraction is rounded, so 1999.5 becomes 2000. The point in the input is a decimal point
    // under either locale, even where the output groups with ".". Zero only matters when the value
    // is zero.
    const Case cases[] = {
        {"150000", Zero::Empty, "150,000", "150.000"},
        {"1234567", Zero::Digit, "1,234,567", "1.234.567"},
        {"999", Zero::Empty, "999", "999"},
        {" 25000 ", Zero::Empty, "25,000", "25.000"},
        {"-5000", Zero::Digit, "-5,000", "-5.000"},
        {"1999.5", Zero::Empty, "2,000", "2.000"},
        {"2147483647", Zero::Digit, "2,147,483,647", "2.147.483.647"},
        // Zero: empty for "###,###", "0" for "###,###,###0".
        {"0", Zero::Empty, "", ""},
        {"000", Zero::Digit, "0", "0"},
        // Not a number: unchanged.
        {"", Zero::Digit, "", ""},
        {"abc", Zero::Digit, "abc", "abc"},
        {"12a", Zero::Empty, "12a", "12a"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(BankFormat::grouped(text, c.zero, Comma).toStdString(), c.comma) << c.text;
        EXPECT_EQ(BankFormat::grouped(text, c.zero, Dot).toStdString(), c.dot) << c.text;
    }
}

// A figure shown grouped must turn back into plain digits whichever locale produced it, so
// buangKoma() drops both "," and ".".
TEST(BankFormat, GroupedFigureReadsBackWithEitherSeparator)
{
    for (const QLocale& locale : {Comma, Dot}) {
        const QString shown = BankFormat::grouped(QStringLiteral("1234567"), Zero::Digit, locale);
        EXPECT_EQ(BankFormat::buangKoma(shown), "1234567") << shown.toStdString();
    }
    // Only the two separators go; letters and the space stay, so the result is not necessarily a
    // number.
    EXPECT_EQ(BankFormat::buangKoma(QStringLiteral("a,b.c 1")), "abc 1");
}

TEST(BankFormat, DayAndTimeOfAStamp)
{
    // The year and the seconds are dropped, and the day comes before the month. A "T" between date
    // and time and a stamp without seconds are read as well.
    EXPECT_EQ(BankFormat::dayTime(QStringLiteral("2018-03-14 10:05:00")), "14-03 10:05");
    EXPECT_EQ(BankFormat::dayTime(QStringLiteral("2018-03-04T23:59")), "04-03 23:59");
    // Text that isn't a full, real date and time comes back as it was: month 13, 30 February and a
    // time on its own all count as unreadable, not as errors.
    for (const char* unchanged : {"", "kemarin", "2018-13-01 10:00:00", "2018-02-30 10:00", "10:05"})
        EXPECT_EQ(BankFormat::dayTime(QString::fromLatin1(unchanged)), unchanged);
}

TEST(BankHistory, KindCodesInAnyCaseWithTheirColours)
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Case
    {
        const char* code;
        const char* text;
        std::optional<QColor> colour;
    };
    // Only withdrawals carry a colour: red for the bare code and for 0, blue for 1. For the others
    // the colour is nullopt, not black, so that no colour is imposed on the cell. The code must
    // match in full apart from case: "TRTO" without its space is as unknown as "BONUS" and gives
    // an empty text.
    const Case cases[] = {
        {"ADJ", "Penyesuaian", std::nullopt},
        {"dep", "Deposit", std::nullopt},
        {"WDR", "Penarikan", red},
        {"wdr0", "Penarikan", red},
        {"wdr1", "Penarikan", blue},
        {"TR TO", "Transfer Ke", std::nullopt},
        {"tr fr", "Transfer Dari", std::nullopt},
        {"BONUS", "", std::nullopt},
        {"TRTO", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const BankHistory::Kind kind = BankHistory::kindOf(QString::fromLatin1(c.code));
        EXPECT_EQ(kind.text.toStdString(), c.text) << c.code;
        EXPECT_EQ(kind.colour, c.colour) << c.code;
    }
}

namespace {

// The cells as "row,column=text" for a compact comparison.
std::vector<std::string> cells(std::string_view rows, const QLocale& locale = Comma)
{
    std::vector<std::string> out;
    // Cells are listed in the order walk() yields them, so the comparisons also pin the order and
    // not just the content.
    for (const BankHistory::Cell& c : BankHistory::walk(rows, locale))
        out.push_back(std::to_string(c.row) + "," + std::to_string(c.column) + "=" + c.text.toStdString());
    return out;
}

} // namespace

TEST(BankHistory, OneWellFormedRowFillsFourCells)
{
    using V = std::vector<std::string>;
    // Each field ends in "|" and the row in "#". The date goes through the day and time format,
    // the code becomes its kind text, the name stays as it is and the amount is grouped.
    EXPECT_EQ(cells("2018-03-14 10:05:00|DEP|budi|150000|#"),
              (V{"1,1=14-03 10:05", "1,2=Deposit", "1,3=budi", "1,4=150,000"}));
    // Index 3 is the amount, the one cell here that depends on the locale.
    EXPECT_EQ(cells("2018-03-14 10:05:00|DEP|budi|150000|#", Dot)[3], "1,4=150.000");
    EXPECT_TRUE(cells("").empty());
}

TEST(BankHistory, RowsFollowInOrderAndColourTheirKind)
{
    // Both rows are well formed, so the cells come in fours: indexes 0 to 3 are row 1 and 4 to 7
    // are row 2.
    const auto walked =
        BankHistory::walk("2018-03-14 10:05:00|wdr1|ani|5000|#2018-03-15 11:00:00|XYZ|ani|0|#", Comma);
    // Fatal, because the lines below index into the result.
    ASSERT_EQ(walked.size(), 8u);
    EXPECT_EQ(walked[1].text, "Penarikan");
    EXPECT_EQ(walked[1].colour, QColor(0, 0, 255));
    EXPECT_EQ(walked[4].row, 2);
    EXPECT_EQ(walked[5].text, ""); // an unknown kind leaves its cell empty
    EXPECT_EQ(walked[7].text, ""); // a zero amount shows nothing
}

// In the shifted second row each column still applies its own format. The date in column 4 is no
// number and "ADJ" in column 1 is no stamp, so both stay as they are; "ani" in column 2 is no
// known kind and turns empty; 700 lands in column 3, which isn't grouped.
TEST(BankHistory, AmountClosedByTheHashStillShows)
{
    using V = std::vector<std::string>;
    // No fourth "|": "#" puts the amount in column 4 and the column count runs on, so the next
    // row's date is taken as column 4's text and its later texts shift by one.
    EXPECT_EQ(cells("2018-03-14 10:05:00|DEP|budi|150000#2018-03-15 11:00:00|ADJ|ani|700|#"),
              (V{"1,1=14-03 10:05", "1,2=Deposit", "1,3=budi", "1,4=150,000", "2,4=2018-03-15 11:00:00",
                 "2,1=ADJ", "2,2=", "2,3=700"}));
}

TEST(BankHistory, RowsPastTheGridsLastAreDropped)
{
    std::string rows;
    // Five rows more than the grid holds. Rows count from 1, so the last one kept has the number
    // MaxRows and the cells total four times that.
    for (int i = 0; i < BankHistory::MaxRows + 5; ++i)
        rows += "2018-03-14 10:05:00|DEP|budi|1000|#";
    const auto walked = BankHistory::walk(rows, Comma);
    EXPECT_EQ(walked.size(), 4u * BankHistory::MaxRows);
    EXPECT_EQ(walked.back().row, BankHistory::MaxRows);
}

// One filled-in transfer form with the balance it is checked against. The focus is compared only
// when a failure is expected, so its value in passing cases has no effect.
struct TransferCase
{
    const char* password;
    const char* recipient;
    const char* mobile;
    const char* amount;
    const char* saldo;
    const char* text; // empty: passes
    Box focus;
};

class TransferChecks : public ::testing::TestWithParam<TransferCase>
{
};

TEST_P(TransferChecks, FirstFailingCheckWins)
{
    const TransferCase& c = GetParam();
    // The last argument is the sender's own name, which the recipient must differ from.
    const auto failure = BankRules::checkTransfer(
        QString::fromLatin1(c.password), QString::fromLatin1(c.recipient), QString::fromLatin1(c.mobile),
        QString::fromLatin1(c.amount), QString::fromLatin1(c.saldo), "budi");
    if (*c.text == '\0') {
        // The streamed message is evaluated only if the expectation fails, so failure is
        // dereferenced only when it holds a value.
        EXPECT_FALSE(failure) << failure->text.toStdString();
        return;
    }
    // Fatal, since the lines below dereference the optional.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text.toStdString(), c.text);
    EXPECT_EQ(failure->focus, c.focus);
}

// Several rows break more than one rule, and the expected text shows which is reported: password
// before recipient, recipient before mobile, the multiple of 500 before the balance. Fields of
// blanks count as empty. " BuDi " equals "budi" because the names are compared trimmed and without
// regard to case. An amount equal to the balance passes, while 1500 against 1000 is a valid
// multiple but too much.
INSTANTIATE_TEST_SUITE_P(
    InOrder, TransferChecks,
    ::testing::Values(
        TransferCase{"", "", "", "", "0", "Password tidak boleh kosong", Box::Password},
        TransferCase{"   ", "ani", "0812", "500", "1000", "Password tidak boleh kosong", Box::Password},
        TransferCase{"pw", " ", "", "", "0", "Nama penerima tidak boleh kosong", Box::Nick},
        TransferCase{"pw", "ani", "  ", "", "0", "No HP pengirim tidak boleh kosong", Box::Mobile},
        TransferCase{"pw", " BuDi ", "0812", "500", "1000",
                     "Nama penerima tidak boleh sama dengan nama pengirim", Box::Nick},
        TransferCase{"pw", "ani", "0812", "", "9000", "Jumlah transfer harus nominal 500", Box::Amount},
        TransferCase{"pw", "ani", "0812", "250", "9000", "Jumlah transfer harus nominal 500", Box::Amount},
        TransferCase{"pw", "ani", "0812", "750", "9000", "Jumlah transfer harus nominal 500", Box::Amount},
        // Past the largest 32-bit value: refused as a wrong multiple, whatever the balance.
        TransferCase{"pw", "ani", "0812", "4294967296", "9999999999", "Jumlah transfer harus nominal 500",
                     Box::Amount},
        TransferCase{"pw", "ani", "0812", "1500", "1000", "Jumlah transfer melebihi saldo", Box::Amount},
        TransferCase{"pw", "ani", "0812", "500", "500", "", Box::Amount},
        TransferCase{"pw", "ani", "0812", "1000", "5000", "", Box::Amount},
        TransferCase{"pw", "Ani Dua", "0812", "1500", "5000", "", Box::Amount}));

TEST(WithdrawalChecks, PasswordThenMultipleOfThousandThenBalance)
{
    struct Case
    {
        const char* password;
        const char* amount;
        const char* text;
        Box focus;
    };
    // The balance is 5000 throughout. The first row has a bad amount too, yet the password is
    // reported. 2147484000 is a multiple of 1000 but lies above 2147483647, so it is refused as a
    // wrong amount and not as exceeding the balance; 6000 is the case that reaches the balance
    // check. The wording says "transfer" for withdrawals as well.
    const Case cases[] = {
        {"", "abc", "Password tidak boleh kosong", Box::Password},
        {"  ", "1000", "Password tidak boleh kosong", Box::Password},
        {"pw", "", "Jumlah transfer harus nominal 1000", Box::Amount},
        {"pw", "0", "Jumlah transfer harus nominal 1000", Box::Amount},
        {"pw", "999", "Jumlah transfer harus nominal 1000", Box::Amount},
        {"pw", "1500", "Jumlah transfer harus nominal 1000", Box::Amount},
        {"pw", "2147484000", "Jumlah transfer harus nominal 1000", Box::Amount},
        {"pw", "6000", "Jumlah transfer melebihi saldo", Box::Amount},
        {"pw", "1000", "", Box::Amount},
        {" pw ", "5000", "", Box::Amount}, // equal to the balance passes
    };
    for (const Case& c : cases) {
        const auto failure = BankRules::checkWithdrawal(
            QString::fromLatin1(c.password), QString::fromLatin1(c.amount), QStringLiteral("5000"));
        if (*c.text == '\0') {
            EXPECT_FALSE(failure) << c.amount;
            continue;
        }
        ASSERT_TRUE(failure) << c.amount;
        EXPECT_EQ(failure->text.toStdString(), c.text) << c.amount;
        EXPECT_EQ(failure->focus, c.focus) << c.amount;
    }
}

TEST(DepositChecks, EmptyThenMinimumThenMaximum)
{
    // Both limits are inclusive: 50000 and 100000000 pass, and one less or one more fails. Zero is
    // reported as empty rather than as below the minimum. An amount too large for 32 bits still
    // gets the maximum's message, unlike transfers and withdrawals, where it counts as a wrong
    // multiple.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Jumlah deposit tidak boleh kosong"},
        {"0", "Jumlah deposit tidak boleh kosong"},
        {"49999", "Jumlah deposit minimal 50 Ribu"},
        {"50000", ""},
        {"100000000", ""},
        {"100000001", "Jumlah deposit maksimal 100 Juta"},
        {"9999999999", "Jumlah deposit maksimal 100 Juta"},
    };
    // checkDeposit() returns nullopt when the amount passes; value_or turns that into the empty
    // text used in the table.
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(BankRules::checkDeposit(QString::fromLatin1(amount)).value_or(QString()).toStdString(),
                  text)
            << amount;
}

TEST(BankQuestions, AmountsGroupedWithTheLocalesSeparator)
{
    EXPECT_EQ(BankRules::withdrawalQuestion(QStringLiteral("25000"), Comma),
              "Anda yakin untuk tarik deposit sebesar 25,000c ?");
    EXPECT_EQ(BankRules::withdrawalQuestion(QStringLiteral("25000"), Dot),
              "Anda yakin untuk tarik deposit sebesar 25.000c ?");
    // The recipient is shown trimmed, the same form in which transferRequest() sends it, so the
    // player confirms the name that goes out.
    EXPECT_EQ(BankRules::transferQuestion(QStringLiteral("1500"), QStringLiteral(" Ani "), Dot),
              "Anda yakin ingin melakukan transfer sebesar 1.500c ke Ani ?");
    // Deposits are asked in IDR before the figure, where the other two questions put "c" after it.
    EXPECT_EQ(BankRules::depositQuestion(QStringLiteral("1250000"), Comma),
              "Kirim konfirmasi deposit sebesar IDR 1,250,000 ?");
    EXPECT_EQ(BankRules::depositQuestion(QStringLiteral("1250000"), Dot),
              "Kirim konfirmasi deposit sebesar IDR 1.250.000 ?");
}

TEST(BankNotices, DoneAndBalanceTexts)
{
    // The flag picks the wording: false for a withdrawal, true for a transfer. A balance of zero
    // shows as "0" and doesn't vanish as an empty figure would.
    EXPECT_EQ(BankRules::doneText(false, "0", Dot), "Tarik deposit berhasil\r\nSaldo sekarang = 0c");
    EXPECT_EQ(BankRules::doneText(true, "1234567", Comma),
              "Transfer deposit antar pemain berhasil\r\nSaldo sekarang = 1,234,567c");
    // A leading "@" is removed from the notice, while the one inside "a@b" below stays.
    EXPECT_EQ(BankRules::balanceText("@Deposit masuk", "50000", Dot),
              "Deposit masuk\r\nSaldo sekarang = 50.000c");
    EXPECT_EQ(BankRules::balanceText("a@b", "7", Dot), "a@b\r\nSaldo sekarang = 7c");
    // An empty title falls back to "Info".
    EXPECT_EQ(BankRules::balanceTitle(""), "Info");
    EXPECT_EQ(BankRules::balanceTitle("Transfer Masuk"), "Transfer Masuk");
}

TEST(BankRequests, FieldsAsTheBoxesHoldThem)
{
    // Password exactly as typed; recipient and amount trimmed; mobile as typed.
    EXPECT_EQ(BankRules::withdrawalRequest(QStringLiteral(" 2000 "), QStringLiteral(" pw ")), "p:2000; pw ");
    // The order of fields differs by request: a withdrawal sends amount then password, a transfer
    // sends recipient, amount, password and mobile. The mobile keeps its trailing space here while
    // the recipient and amount lose theirs.
    EXPECT_EQ(BankRules::transferRequest(QStringLiteral("  Ani Dua "), QStringLiteral("500 "),
                                         QStringLiteral("pw"), QStringLiteral("0812-34 ")),
              "q:Ani Dua;500;pw;0812-34 ");
    EXPECT_EQ(BankRules::depositRequest(QStringLiteral("50000")), "kdp:50000");
}

TEST(BankTyping, RulesOfTheBoxes)
{
    // Backspace reaches the filter as a character, so it has to be accepted or the player couldn't
    // correct the box.
    for (QChar c : QStringLiteral("09\b"))
        EXPECT_TRUE(BankRules::amountAccepts(c));
    // Separators and signs are refused, so a typed amount consists of digits alone.
    for (QChar c : QStringLiteral(" a.-"))
        EXPECT_FALSE(BankRules::amountAccepts(c));
    for (QChar c : QStringLiteral("aZ09 \b"))
        EXPECT_TRUE(BankRules::nickAccepts(c));
    // Letters outside the plain Latin alphabet, here U+00E9, are refused along with punctuation.
    for (QChar c : QStringLiteral("_;.\x00e9"))
        EXPECT_FALSE(BankRules::nickAccepts(c));
    // ";" separates the fields of a request, so typed inside one it would shift the fields after
    // it.
    EXPECT_FALSE(BankRules::fieldTextAccepts(QLatin1Char(';')));
    EXPECT_TRUE(BankRules::fieldTextAccepts(QLatin1Char('-')));
}

TEST(PromotionPage, HttpsOnTheConfiguredHostOrTheServers)
{
    EXPECT_EQ(PromotionPage::Address("promo.example.com", "game.example.com"),
              "https://promo.example.com/promosi/orbitapoin");
    // With no host configured, the game server's own host is used with the same path.
    EXPECT_EQ(PromotionPage::Address(nullptr, "game.example.com"),
              "https://game.example.com/promosi/orbitapoin");
    // Anything beyond a bare host name, such as a path, a query, a space or a user part, is
    // treated as if no host were configured. An empty string counts the same as nullptr.
    for (const char* odd : {"", "evil.com/x?y", "a b", "user@host"})
        EXPECT_EQ(PromotionPage::Address(odd, "game.example.com"),
                  "https://game.example.com/promosi/orbitapoin")
            << odd;
}
