// F7 during a double-up, on the real table window: the row of cards, the turned card and the
// guess beside it are laid out again in the new layout, so that the window shows what it shows
// when the same double-up is played in that layout from the start.
#include "BoardText.h"
#include "GambleSession.h"

#include "render/Pictures.h"
#include "table/TableWindow.h"
#include "table/frmPlay.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using namespace Controls;

// A double-up on the real table window, with the running-text strip shown or not from the start.
class GambleScene : public GambleSession
{
  public:
    explicit GambleScene(bool strip)
    {
        ctx.ShowScrollStrip = strip;
        window = &TableWindow::attach(ctx, frmPlay::get(ctx));
        join(50, 1000);
        winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
        window->setLogoVisible(false); // as the first step's deal does
    }

    // Opens the double-up, then guesses with the key (no guess when 0) and the server answers.
    void play(int guessKey, const std::string& outcome)
    {
        EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
        answer("f:1|14|27|40|53|13");
        if (guessKey != 0) {
            EXPECT_NE(sentFor(guessKey), "");
            answer(outcome);
        }
    }

    // Holds the picture still for a comparison: the after-round timer of a lost guess stops
    // (it would put the holders back for the next round), and a blinking winning row stops in
    // its shown phase.
    void hold()
    {
        table().round.Timer_Temp.stop();
        if (table().attract.TimerBlink.isActive()) {
            table().attract.stopBlink();
            window->DrawPayRow(s.HandCode, true);
        }
    }

    void pressF7()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
        QCoreApplication::sendEvent(frmPlay::of(ctx)->board, &press);
    }

    // What the player sees: the board with the card holders and the strip over it.
    QImage shown() { return frmPlay::of(ctx)->board->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // True when the board shows the text in green at the guess's place beside card holder 0.
    bool guessShows(const std::string& text)
    {
        const Layout& L = window->layout();
        const QRect card = window->cardRect(0);
        const int x = static_cast<int>(std::nearbyint(card.left() + card.width() - L.CellW / 1.1));
        const int y = static_cast<int>(std::nearbyint(card.top() + card.height() / 2.0 - L.CellH));
        return boardShows(window->boardImage(), pictures(), L, text, x, y, glyph::Green, L.CellW);
    }

    TableWindow* window = nullptr;

  private:
    static const Pictures& pictures()
    {
        static const Pictures loaded = [] {
            Pictures p;
            p.load();
            return p;
        }();
        return loaded;
    }
};

std::string describe(const QRect& r)
{
    std::ostringstream out;
    out << "(" << r.left() << ", " << r.top() << ") " << r.width() << " x " << r.height();
    return out.str();
}

::testing::AssertionResult sameImage(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ: " << a.width() << " x " << a.height()
                                             << " and " << b.width() << " x " << b.height();
    int differing = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, within " << describe(where);
}

TEST(GambleRelayout, F7ShowsTheRowAsThePlayerWouldSeeItInTheNewLayout)
{
    const struct
    {
        const char* state;
        int guessKey;
        const char* outcome;
        const char* guess; // beside the turned card
    } cases[] = {
        {"waiting for a guess", 0, "", ""},
        {"after a won guess", vk::X, "g:w;2;5046", "SMALL"},
        {"after a lost guess", vk::V, "g:l;7;100", "BIG"},
    };
    for (const bool strip : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.state) +
                         (strip ? ", strip shown, then hidden" : ", strip hidden, then shown"));
            GambleScene switched(strip);
            switched.play(c.guessKey, c.outcome);
            switched.pressF7();
            switched.hold();
            ASSERT_EQ(switched.ctx.ShowScrollStrip, !strip);

            GambleScene direct(!strip);
            direct.play(c.guessKey, c.outcome);
            direct.hold();

            // The row in the new layout's places: the face-down (or turned) card, then six more.
            const Layout& L = switched.window->layout();
            for (size_t i = 0; i < 7; ++i) {
                const QRect place = switched.window->cardRect(static_cast<int>(i));
                EXPECT_EQ(describe(place),
                          describe(QRect(QPoint(L.GambleCardLeft[i], L.CardPlace[0].top()), place.size())))
                    << "card " << i;
                EXPECT_EQ(describe(place), describe(direct.window->cardRect(static_cast<int>(i))))
                    << "card " << i;
            }
            if (*c.guess != '\0') {
                EXPECT_TRUE(switched.guessShows(c.guess)) << "the guess beside the card";
            }
            EXPECT_TRUE(sameImage(switched.shown(), direct.shown()));
        }
    }
}

} // namespace
