/*
 * Checks the helpers that take a message text apart: Split cuts it into a word and numbered
 * fields, Val and ValInt read numbers from them, and Capitalise and ToLower change letter case.
 */
#include "proto/MessageText.h"

#include <gtest/gtest.h>

TEST(Split, FieldsAndTheColonRule)
{
    auto m = msg::Split("e:1;a:b;;4");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->word, "e");
    EXPECT_EQ(m->field(1), "1");
    EXPECT_EQ(m->field(2), "a:b"); // only the first colon ends the word
    EXPECT_EQ(m->field(3), "");
    EXPECT_EQ(m->field(4), "4");
    EXPECT_EQ(m->field(17), ""); // missing fields are empty
    // Fields count from 1 to 25; an index outside that range gives an empty text.
    EXPECT_EQ(m->field(0), "");
    EXPECT_EQ(m->field(26), "");

    auto none = msg::Split("no colon");
    // A text without a colon still gives a result, so callers have to look at the word to notice
    // it.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->word, "");
}

TEST(Split, TwentyFiveFieldLimit)
{
    std::string t = "x:";
    // No semicolon follows the 25th field, so whatever is appended below begins with the 26th.
    for (int i = 1; i <= 25; ++i)
        t += std::to_string(i) + (i < 25 ? ";" : "");
    auto exactly = msg::Split(t);
    ASSERT_TRUE(exactly);
    EXPECT_EQ(exactly->field(25), "25");
    EXPECT_TRUE(msg::Split(t + ";"));      // trailing empty 26th field is dropped
    EXPECT_TRUE(msg::Split(t + ";;;"));    // so are more empty ones
    EXPECT_FALSE(msg::Split(t + ";26"));   // a non-empty 26th field drops the message
    EXPECT_FALSE(msg::Split(t + ";;;;x")); // also further out
}

TEST(Val, LenientNumbers)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, and reading stops at the first character that does
    // not fit, such as the second point in "1.2.3".
    const Case cases[] = {{"123", 123},   {" 12 3", 123}, {"-50", -50}, {"+7", 7},
                          {"12abc", 12},  {"abc", 0},     {"", 0},      {"2.5", 2.5},
                          {"1.2.3", 1.2}, {"- 4", -4},    {"0050", 50}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(msg::Val(c.text), c.value) << c.text;
}

TEST(Val, WholeNumbersRoundHalfToEvenAndClamp)
{
    // 2.5 and 3.5 both lie halfway and go to the even neighbour, 2 and 4.
    EXPECT_EQ(msg::ValInt("2.5"), 2);
    EXPECT_EQ(msg::ValInt("3.5"), 4);
    EXPECT_EQ(msg::ValInt("-2.5"), -2);
    EXPECT_EQ(msg::ValInt("99999999999999"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(msg::ValInt("-99999999999999"), -2147483647 - 1);
}

TEST(Text, Capitalise)
{
    EXPECT_EQ(msg::Capitalise("anda keluar"), "Anda keluar");
    EXPECT_EQ(msg::Capitalise("Sudah"), "Sudah");
    EXPECT_EQ(msg::Capitalise(""), "");
    EXPECT_EQ(msg::ToLower("AU"), "au");
}
