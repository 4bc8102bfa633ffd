// The chat: the transcript's pieces and colours, sending with the ten-line lock, the lock
// message, the operator's name, and a window that hides instead of closing.
#include "app/ChatWays.h"
#include "info/ChatSession.h"
#include "info/ChatTranscript.h"
#include "info/frmChat.h"
#include "support/CommandHarness.h"
#include "support/Markup.h"
#include "table/TableGame.h"
#include "table/frmPlay.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

using chat::Piece;
using chat::PieceKind;

namespace {

// One run of text in the transcript with its look.
struct TextRun
{
    QString text;
    QColor colour;
    bool bold;
};

// Walks the document paragraph by paragraph and, within each, fragment by fragment; a fragment is
// a stretch of text with one character format. Paragraph breaks are not part of a fragment, so the
// piece "\ndewi> " comes back as "dewi> " and an empty paragraph adds no run.
std::vector<TextRun> runs(const QTextEdit& transcript)
{
    std::vector<TextRun> out;
    for (QTextBlock b = transcript.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            out.push_back(
                {f.text(), f.charFormat().foreground().color(), f.charFormat().fontWeight() >= QFont::Bold});
        }
    }
    return out;
}

class ChatWindow : public ::testing::Test
{
  protected:
    CommandHarness h;
    frmPlay* play = nullptr;

    void SetUp() override
    {
        // Set before anything is sent, since this name goes into each outgoing chat command and
        // heading.
        h.ctx.g.UserName = "budi";
        app::wireChatAndHistory(h.ctx);
        play = &frmPlay::get(h.ctx);
        play->show();
    }

    // Looked up through the context on each call, so tests see the window the program would use.
    // The app:: prefix is needed because the fixture class has the same name as the function.
    frmChat& chat() { return app::ChatWindow(h.ctx); }

    // Replaces the whole content at once and sends no key events, so the box's key handling is not
    // exercised here.
    void type(const QString& line) { chat().txtMsg->setPlainText(line); }

    // Picks the chat commands out of everything the server has received since the test began. The
    // list is never reset, so later checks in a test count earlier lines too.
    std::vector<std::string> sent()
    {
        std::vector<std::string> out;
        for (const std::string& t : h.server.received())
            if (t.starts_with("s:"))
                out.push_back(t);
        return out;
    }
};

} // namespace

TEST(ChatPieces, IncomingLineSplitsAtTheFirstMark)
{
    // Only the first ">" separates name from text; a second one stays in the text. A line without
    // the mark becomes a single notice, even when empty, and a mark at the very start gives a
    // heading with an empty name. Each line's first piece carries the newline that starts a new
    // paragraph.
    struct Case
    {
        const char* line;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"dewi>stok habis > besok ada",
         {{PieceKind::OperatorHeading, "\ndewi> "}, {PieceKind::OperatorText, "stok habis > besok ada"}}},
        {"Server akan restart", {{PieceKind::Notice, "\nServer akan restart"}}},
        {"dewi>", {{PieceKind::OperatorHeading, "\ndewi> "}, {PieceKind::OperatorText, ""}}},
        {"", {{PieceKind::Notice, "\n"}}},
        {">tanpa nama", {{PieceKind::OperatorHeading, "\n> "}, {PieceKind::OperatorText, "tanpa nama"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chat::incomingPieces(c.line), c.pieces) << c.line;
}

TEST(ChatPieces, SessionRefusesBlankLinesAndAMissingOperator)
{
    chat::ChatSession s;
    EXPECT_FALSE(s.send("budi", "", "halo"));
    EXPECT_FALSE(s.send("budi", "Operator", "   "));
    EXPECT_FALSE(s.send("budi", "Operator", ""));
    // Refused lines must not count towards the lock.
    EXPECT_EQ(s.ChatUnanswered(), 0);
    // The command keeps the name's capital, the outer blanks and the semicolon, while the
    // transcript heading shows the name in lower case.
    const auto sent = s.send("Budi", "Operator", " a;b ");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->command, "s:Budi;Operator; a;b ");
    EXPECT_EQ(sent->pieces[0], (Piece{PieceKind::PlayerHeading, "\nbudi> "}));
    s.lock("x"); // neither "0" nor "1": no change
    EXPECT_TRUE(s.sendEnabled());
    s.lock("0");
    // The same line is refused while locked and accepted after "1", so the lock alone makes the
    // difference.
    EXPECT_FALSE(s.send("budi", "Operator", "halo"));
    s.lock("1");
    EXPECT_TRUE(s.send("budi", "Operator", "halo"));
}

TEST_F(ChatWindow, SentLineGoesOutUnchangedAndShowsInTheTranscript)
{
    play->mnuHelpDesk->trigger();
    ASSERT_TRUE(chat().isVisible());
    // While the chat is open the table behind it takes no input, but the chat itself must stay
    // usable.
    EXPECT_FALSE(play->isEnabled());
    EXPECT_TRUE(chat().isEnabled());

    // Holds a semicolon, which also separates the command's fields, and markup. Both must reach
    // the server as typed and appear literally in the transcript.
    type(QStringLiteral("deposit; sudah <b>masuk</b>?"));
    chat().Command1->click();
    type(QStringLiteral("deposit; sudah <b>masuk</b>?"));
    QTest::keyClick(chat().txtMsg, Qt::Key_Return); // Enter sends as the button does

    // One command from the button and an identical one from the Enter key.
    const std::vector<std::string> expected(2, "s:budi;Operator;deposit; sudah <b>masuk</b>?");
    EXPECT_EQ(sent(), expected);
    EXPECT_TRUE(chat().txtMsg->toPlainText().isEmpty());
    EXPECT_EQ(chat().txtArrived->toPlainText(),
              "\nbudi> deposit; sudah <b>masuk</b>?\nbudi> deposit; sudah <b>masuk</b>?");
    // Heading and text differ in colour, so they come back as separate runs: the heading first,
    // without its leading newline, then the text.
    const std::vector<TextRun> r = runs(*chat().txtArrived);
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0].text, "budi> ");
    EXPECT_EQ(r[0].colour, QColor(0, 113, 37));
    EXPECT_EQ(r[1].colour, QColor(0, 0, 0));
    for (const TextRun& run : r)
        EXPECT_TRUE(run.bold) << run.text.toStdString();
}

TEST_F(ChatWindow, MarkupFromTheServerShowsAsText)
{
    MarkupProbe probe;
    // With this set, an incoming line brings up the window by itself, without the menu.
    h.ctx.table().ChatAutoShow = true;
    // The markup is tried in two places: after the operator's mark, and at the start of a line,
    // where a name would stand.
    h.ctx.dispatch("s:dewi>" + probe.text() + ";");
    h.ctx.dispatch("s:" + probe.text() + ";");
    ASSERT_TRUE(chat().isVisible());
    EXPECT_TRUE(chat().txtArrived->toPlainText().contains(QString::fromStdString(probe.text())));
    // The heading is red text, so look for the picture in the document rather than on screen.
    for (QTextBlock b = chat().txtArrived->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
}

TEST_F(ChatWindow, IncomingLinesTakeTheirColours)
{
    // The window is not brought up, yet the lines must still be added to its transcript.
    h.ctx.table().ChatAutoShow = false;
    h.ctx.dispatch("s:dewi>stok habis > besok ada;");
    h.ctx.dispatch("s:Server akan restart;");
    h.ctx.dispatch("s:dewi>;");
    const std::vector<TextRun> r = runs(*chat().txtArrived);
    // Two runs from the first line, one from the notice and one from the last line, whose empty
    // text leaves no run.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "dewi> ");
    EXPECT_EQ(r[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(r[1].text, "stok habis > besok ada");
    EXPECT_EQ(r[1].colour, QColor(0, 0, 255));
    EXPECT_EQ(r[2].text, "Server akan restart");
    // Notices use the palette's grey for disabled text, so the expected colour is read from the
    // palette instead of being fixed.
    EXPECT_EQ(r[2].colour, QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(r[3].text, "dewi> "); // a line ending in ">" shows only the heading
    EXPECT_EQ(chat().txtArrived->toPlainText(),
              "\ndewi> stok habis > besok ada\nServer akan restart\ndewi> ");
}

TEST_F(ChatWindow, TenthUnansweredLineLocksUntilAnAnswer)
{
    play->mnuHelpDesk->trigger();
    // The loop runs through the limit: the tenth line must still go out, and only then does
    // sending close.
    for (int i = 1; i <= 10; ++i) {
        type(QStringLiteral("baris %1").arg(i));
        chat().Command1->click();
    }
    EXPECT_EQ(sent().size(), 10u);
    EXPECT_FALSE(chat().Command1->isEnabled());
    EXPECT_TRUE(chat().txtArrived->toPlainText().endsWith("baris 10\n\nTunggu balasan chat dari Operator\n"));

    // Every key is dropped, Enter included; nothing more goes out.
    QTest::keyClicks(chat().txtMsg, QStringLiteral("lagi"));
    QTest::keyClick(chat().txtMsg, Qt::Key_Return);
    EXPECT_TRUE(chat().txtMsg->toPlainText().isEmpty());
    EXPECT_EQ(sent().size(), 10u);

    // Any line from the server opens sending again and starts the count afresh.
    h.ctx.dispatch("s:dewi>sebentar;x");
    // Field 2 is not empty here, which keeps a line from bringing up the window, but it still
    // counts as an answer and lifts the lock.
    EXPECT_TRUE(chat().Command1->isEnabled());
    EXPECT_EQ(chat().session().ChatUnanswered(), 0);
    // Real key events this time, to show that the box takes typing again and not just that the
    // button is enabled.
    QTest::keyClicks(chat().txtMsg, QStringLiteral("ok"));
    EXPECT_EQ(chat().txtMsg->toPlainText(), "ok");

    // The lock message: "0" stops, "1" allows, anything else is ignored.
    h.ctx.dispatch("lc:0");
    // The server's lock works apart from the count, which is zero at this point.
    EXPECT_FALSE(chat().Command1->isEnabled());
    h.ctx.dispatch("lc:2");
    // Checked while locked, so a value wrongly taken as "allow" would show.
    EXPECT_FALSE(chat().Command1->isEnabled());
    h.ctx.dispatch("lc:1");
    EXPECT_TRUE(chat().Command1->isEnabled());
}

TEST_F(ChatWindow, AutomaticAndManualDisplay)
{
    struct Case
    {
        bool autoShow;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {true, "s:dewi>halo;", true},
        {true, "s:dewi>halo;1", false}, // field 2 not empty: the window is left as it is
        {false, "s:dewi>halo;", false},
    };
    for (const Case& c : cases) {
        // Each case starts from a hidden window; otherwise one shown by the case before would hide
        // a failure.
        chat().close();
        ASSERT_FALSE(chat().isVisible());
        h.ctx.table().ChatAutoShow = c.autoShow;
        h.ctx.dispatch(c.text);
        EXPECT_EQ(chat().isVisible(), c.shown) << c.text << " auto " << c.autoShow;
        // The table is usable exactly when the chat is hidden, so both must change together.
        EXPECT_EQ(play->isEnabled(), !c.shown);
    }
}

TEST_F(ChatWindow, ClosingHidesAndKeepsTheTranscript)
{
    h.ctx.table().ChatAutoShow = true;
    h.ctx.dispatch("s:dewi>halo;");
    // The address is kept to prove later that reopening brings back this same window and not a new
    // one.
    frmChat* window = &chat();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(h.ctx.chatWindow.data(), window);

    EXPECT_FALSE(window->close()); // the close is refused: the window only hides
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(play->isEnabled());

    play->mnuHelpDesk->trigger();
    EXPECT_EQ(&chat(), window);
    // The old line is still there because the window was never destroyed.
    EXPECT_EQ(window->txtArrived->toPlainText(), "\ndewi> halo");
}

TEST_F(ChatWindow, OperatorNameFromTheServer)
{
    // The name arrives right after login: the window is made, hidden, and the table stays usable.
    h.ctx.dispatch("ma:Dewi");
    EXPECT_EQ(chat().txtOP->text(), "Dewi");
    EXPECT_EQ(h.ctx.g.OperatorName, "Dewi"); // the sponsor of a friend's registration
    EXPECT_FALSE(chat().isVisible());
    EXPECT_TRUE(play->isEnabled());

    play->mnuHelpDesk->trigger();
    type(QStringLiteral("halo"));
    chat().Command1->click();
    // The received name takes the place of the default "Operator" in the command's second field.
    EXPECT_EQ(sent(), std::vector<std::string>{"s:budi;Dewi;halo"});

    // No operator known: nothing goes out and the line stays in the box.
    h.ctx.dispatch("ma:");
    type(QStringLiteral("masih ada?"));
    chat().Command1->click();
    // The one line counted is the earlier "halo"; the refused one adds nothing.
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(chat().txtMsg->toPlainText(), "masih ada?");
}

TEST_F(ChatWindow, TypingKeepsToShortPlainLines)
{
    play->mnuHelpDesk->trigger();
    for (const QString& key :
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\u00e9"), QStringLiteral("c")}) {
        // The key code is 0 and the character is carried only as text, so the box has to judge by
        // the text. Of the four, the accented letter is dropped and "abc" remains.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(chat().txtMsg, &press);
    }
    EXPECT_EQ(chat().txtMsg->toPlainText(), "abc");
    // The length limit also holds for text set in one go: 200 characters come down to MaxLine.
    chat().txtMsg->setPlainText(QString(200, QLatin1Char('x')));
    EXPECT_EQ(chat().txtMsg->toPlainText().size(), frmChat::MaxLine);
}
