// Frames that arrive while a handler waits on a message box: the real socket, the fake
// server, and real modal boxes, each running its own event loop until the test closes it.

#include "net/Connection.h"
#include "proto/Frame.h"

#include "support/ClientHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Collects the message boxes that are on screen. A box that is closed but not yet destroyed can
// still be among the top-level widgets, so isVisible filters it out.
std::vector<QMessageBox*> openBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

// Sorted because topLevelWidgets promises no useful order. Expected lists must therefore be
// alphabetical, such as dua, satu, tiga, whatever order the boxes opened in.
std::vector<std::string> openBoxTexts()
{
    std::vector<std::string> texts;
    for (QMessageBox* box : openBoxes())
        texts.push_back(box->text().toStdString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

// done ends the event loop of the box, so the handler waiting on it goes on as if Ok had been
// pressed. A text that matches no box does nothing.
void closeBox(const std::string& text)
{
    for (QMessageBox* box : openBoxes())
        if (box->text().toStdString() == text)
            box->done(QMessageBox::Ok);
}

// Setting boxPresenter to null makes the handlers open real QMessageBox windows, which the tests
// then find and close through drive.
class WithRealBoxes : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.connect());
        h.ctx.boxPresenter = nullptr;
    }

    // Runs step every 10 ms from whatever event loop is running (a box's included) until it
    // returns true. A fault must not hang the run: after 3 s every box is closed.
    bool drive(const std::function<bool()>& step)
    {
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        bool timedOut = false;
        // A box opens inside the event processing of waitFor below and keeps it from returning.
        // Only something the box's own loop also serves, such as this timer, can still look at the
        // boxes and close them.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // The timer goes on firing until waitFor sees the boxes gone, and step must not act
            // again after its success.
            if (finished)
                return;
            if (clock.elapsed() > 3000) {
                timedOut = true;
                // Repeated on each tick past the limit, so a box that opens late is closed as
                // well.
                for (QMessageBox* box : openBoxes())
                    box->done(QMessageBox::Ok);
                return;
            }
            finished = step();
        });
        driver.start(10);
        // Success alone is not enough, because boxes may still be open when step returns true. The
        // 8 s limit leaves room for the 3 s one above and for the closing that follows it.
        ClientHarness::waitFor([&] { return (finished || timedOut) && openBoxes().empty(); }, 8000);
        return finished && !timedOut;
    }

    ClientHarness h;
};

using Boxes = std::vector<std::string>;

} // namespace

TEST_F(WithRealBoxes, FrameArrivingWhileABoxIsOpenIsHandledAtOnce)
{
    Boxes both;
    // The step runs every 10 ms, so the stage makes each action happen once. Without it "u:dua;"
    // would be sent again on each tick while "satu" is the only open box.
    int stage = 0;
    h.server.send("u:satu;");
    const bool done = drive([&] {
        const Boxes open = openBoxTexts();
        if (stage == 0 && open == Boxes{"satu"}) {
            h.server.send("u:dua;");
            stage = 1;
        } else if (stage == 1 && open.size() == 2) {
            // The second box runs its loop inside that of the first, so it is closed first: an
            // outer loop cannot return before the inner one has.
            both = open;
            closeBox("dua");
            closeBox("satu");
            stage = 2;
        }
        return stage == 2;
    });
    EXPECT_TRUE(done) << "the second notice waited for the first box to close";
    EXPECT_EQ(both, (Boxes{"dua", "satu"}));
}

TEST_F(WithRealBoxes, FramesBehindABoxInTheSameReadAreHandledWhileItIsOpen)
{
    Boxes all;
    // Written in one piece so that the three frames can reach the client in a single read, with
    // two of them already buffered when the first box opens.
    h.server.sendRaw(QByteArray::fromStdString(frame::Encode("u:satu;", 5) + frame::Encode("u:dua;", 6) +
                                               frame::Encode("u:tiga;", 7)));
    const bool done = drive([&] {
        const Boxes open = openBoxTexts();
        // Nothing is closed until three boxes are open together, which cannot happen if later
        // frames wait for the first box.
        if (open.size() < 3)
            return false;
        all = open;
        for (const char* text : {"tiga", "dua", "satu"})
            closeBox(text);
        return true;
    });
    EXPECT_TRUE(done) << "frames behind the first box waited for it";
    EXPECT_EQ(all, (Boxes{"dua", "satu", "tiga"}));
    // As the nested loops return, the handling that was interrupted resumes. The pause gives a
    // frame that is taken a second time the chance to open its box.
    ClientHarness::pump(100);
    EXPECT_TRUE(openBoxes().empty()) << "a frame was handled twice";
}

TEST(FramesInOneRead, HandlingStopsWhenAHandlerEndsTheProgramOrClosesTheConnection)
{
    struct Case
    {
        const char* stopper;
        Boxes boxes;
        bool ended;
    };
    const Case cases[] = {
        {"m:1;selesai", {"satu", "selesai"}, true},      // ends the program
        {"i:0;0;0;ditolak", {"satu", "ditolak"}, false}, // a refused login closes the socket
        {"u:keluar;2", {"satu", "Keluar"}, true},        // a forced exit closes it and ends
    };
    for (const Case& c : cases) {
        ClientHarness h;
        ASSERT_TRUE(h.connect());
        // The stopper sits between two plain notices: "satu" proves that handling began, and
        // "tiga" must not appear.
        h.server.sendRaw(QByteArray::fromStdString(frame::Encode("u:satu;", 1) + frame::Encode(c.stopper, 2) +
                                                   frame::Encode("u:tiga;", 3)));
        ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() >= 2; })) << c.stopper;
        // Checking as soon as the second box is there would pass even if handling went on, so
        // "tiga" gets 200 ms in which to show up.
        ClientHarness::pump(200);
        Boxes texts;
        for (const BoxRequest& b : h.boxes)
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.boxes) << c.stopper;
        EXPECT_EQ(h.ctx.programEnded(), c.ended) << c.stopper;
        EXPECT_EQ(h.quitCount, c.ended ? 1 : 0) << c.stopper;
    }
}
