/*
 * Checks Global::InputNoise and Global::RandomBetween on a fresh ClientHarness context. An event
 * filter on each text box records the key presses delivered to it, and the tests hold that record
 * and the box's text against the state before the call. The cases are a single-line box beside a
 * focused neighbour, a multi-line box, a plain widget and a null pointer.
 */
#include "startup/InputNoise.h"

#include "support/ClientHarness.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the key presses a box receives and whether it was read-only at that moment.
class KeySpy : public QObject
{
  public:
    std::vector<int> keys;
    // One press on a writable box makes this false for good. With no press at all it stays true,
    // so the number of keys has to be checked as well.
    bool allWhileReadOnly = true;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // A press without text is stored as -1, which the 32 to 126 check then rejects.
            keys.push_back(text.isEmpty() ? -1 : text.front().unicode());
            allWhileReadOnly = allWhileReadOnly && watched->property("readOnly").toBool();
        }
        // Returning false passes the event on to the box, so it is the box itself, not this
        // filter, that keeps the text unchanged.
        return false;
    }
};

} // namespace

TEST(InputNoise, RandomBetweenStaysInItsRange)
{
    ClientHarness h;
    for (int i = 0; i < 2000; ++i) {
        const float v = Global::RandomBetween(h.ctx, 32, 126);
        ASSERT_GE(v, 32.0f);
        ASSERT_LT(v, 126.0f);
    }
    // Draws within the same second differ.
    EXPECT_NE(Global::RandomBetween(h.ctx, 0, 1000), Global::RandomBetween(h.ctx, 0, 1000));
}

TEST(InputNoise, KeysReachOnlyTheReadOnlyBoxAndChangeNothing)
{
    ClientHarness h;
    for (int round = 0; round < 20; ++round) {
        QLineEdit box(QStringLiteral("budi"));
        QLineEdit neighbour;
        neighbour.setFocus(); // the focus elsewhere must not matter
        KeySpy spy, neighbourSpy;
        box.installEventFilter(&spy);
        neighbour.installEventFilter(&neighbourSpy);

        Global::InputNoise(h.ctx, &box);

        EXPECT_EQ(box.text(), QStringLiteral("budi"));
        EXPECT_FALSE(box.isReadOnly());
        EXPECT_GE(spy.keys.size(), 5u);
        EXPECT_LE(spy.keys.size(), 20u);
        EXPECT_TRUE(spy.allWhileReadOnly);
        for (int c : spy.keys) {
            EXPECT_GE(c, 32);
            EXPECT_LE(c, 126);
        }
        EXPECT_TRUE(neighbourSpy.keys.empty());
        EXPECT_TRUE(neighbour.text().isEmpty());
    }
}

TEST(InputNoise, WorksOnMultiLineBoxesAndIgnoresOtherWidgets)
{
    ClientHarness h;
    QPlainTextEdit chat;
    chat.setPlainText(QStringLiteral("halo"));
    Global::InputNoise(h.ctx, &chat);
    EXPECT_EQ(chat.toPlainText(), QStringLiteral("halo"));
    EXPECT_FALSE(chat.isReadOnly());

    QWidget plain;
    Global::InputNoise(h.ctx, &plain); // no text box: nothing happens
    Global::InputNoise(h.ctx, nullptr);
}
