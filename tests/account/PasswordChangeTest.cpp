// The password change: its checks in order, its typing rule, and the window against the
// scripted server with its answers.
#include "account/PasswordChange.h"
#include "account/frmPassword.h"
#include "app/Catalogue.h"
#include "support/ClientHarness.h"
#include "support/ContextHarness.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using PasswordChange::Box;

struct CheckCase
{
    const char* oldPassword;
    const char* newPassword;
    const char* repeat;
    const char* text; // empty: all checks pass
    Box focus;
};

class PasswordChecks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(PasswordChecks, FirstFailingCheckWins)
{
    const CheckCase& c = GetParam();
    const auto failure =
        PasswordChange::check(QString::fromLatin1(c.oldPassword), QString::fromLatin1(c.newPassword),
                              QString::fromLatin1(c.repeat));
    if (*c.text == '\0') {
        EXPECT_FALSE(failure) << failure->text.toStdString();
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text.toStdString(), c.text);
    EXPECT_EQ(failure->focus, c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    InOrder, PasswordChecks,
    ::testing::Values(
        // Everything empty: the old password is named first.
        CheckCase{"", "", "", " Password lama harus diisi", Box::Old},
        CheckCase{"", "abc123", "x", " Password lama harus diisi", Box::Old},
        CheckCase{"lama1", "", "", " Password baru harus diisi", Box::New},
        // Short comes before the repeat and the mix.
        CheckCase{"lama1", "ab1", "zz", " Password baru minimal 6 karakter", Box::New},
        CheckCase{"lama1", "abcde", "abcde", " Password baru minimal 6 karakter", Box::New},
        // The repeat is compared in the case typed, before the mix.
        CheckCase{"lama1", "Abc123", "abc123", " Ulangan password baru tidak sama", Box::Repeat},
        CheckCase{"lama1", "abcdef", "abcdeg", " Ulangan password baru tidak sama", Box::Repeat},
        CheckCase{"lama1", "abcdef", "abcdef", " Password harus kombinasi huruf dan angka", Box::New},
        CheckCase{"lama1", "123456", "123456", " Password harus kombinasi huruf dan angka", Box::New},
        // "_" counts as a character that is not a digit.
        CheckCase{"lama1", "12345_", "12345_", "", Box::Old},
        CheckCase{"x", "abc123", "abc123", "", Box::Old}));

TEST(PasswordTyping, LettersDigitsAndUnderscoreOnly)
{
    for (QChar c : QStringLiteral("azAZ09_\b"))
        EXPECT_TRUE(PasswordChange::accepts(c)) << static_cast<int>(c.unicode());
    for (QChar c : QStringLiteral(" ;'\"-.\r\x00e9"))
        EXPECT_FALSE(PasswordChange::accepts(c)) << static_cast<int>(c.unicode());
}

class PasswordWindow : public ::testing::Test
{
  protected:
    ClientHarness h;
    QMainWindow table; // stands in for frmPlay
    frmPassword* form = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(h.connect());
        h.ctx.g.UserName = "budi";
        table.setGeometry(100, 100, 800, 600);
        table.show();
        h.ctx.tableWindow = &table;
        form = frmPassword::openWindow(h.ctx, h.ctx, &table);
    }

    void fill(const char* oldPassword, const char* newPassword, const char* repeat)
    {
        form->txtPassO->setText(QString::fromLatin1(oldPassword));
        form->txtPassN->setText(QString::fromLatin1(newPassword));
        form->txtPassR->setText(QString::fromLatin1(repeat));
    }
};

TEST_F(PasswordWindow, OpensCentredOverTheDisabledTableAndClosingEnablesIt)
{
    EXPECT_FALSE(table.isEnabled());
    EXPECT_EQ(frmPassword::of(h.ctx), form);
    EXPECT_EQ(form->windowTitle(), "Ganti Password");
    EXPECT_EQ(form->x(), 100 + (800 - form->width()) / 2);
    EXPECT_EQ(form->y(), 100 + (600 - form->height()) / 2);
    form->close();
    EXPECT_TRUE(table.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPassword::of(h.ctx), nullptr);
}

// The window is reached through its own context: another context's window is not it, and a
// closed window waiting for its deletion gives way to the one opened after it.
TEST_F(PasswordWindow, IsFoundInItsOwnContextAndAClosedOneGivesWayToTheNext)
{
    ContextHarness other;
    QMainWindow otherTable;
    frmPassword* otherForm = frmPassword::openWindow(other.ctx, other.ctx, &otherTable);
    EXPECT_EQ(frmPassword::of(h.ctx), form);
    EXPECT_EQ(frmPassword::of(other.ctx), otherForm);

    form->close(); // hidden now, deleted later
    EXPECT_EQ(frmPassword::of(h.ctx), nullptr);
    frmPassword* next = frmPassword::openWindow(h.ctx, h.ctx, &table);
    EXPECT_NE(next, form);
    EXPECT_EQ(frmPassword::of(h.ctx), next);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmPassword::of(h.ctx), next);
    EXPECT_EQ(frmPassword::of(other.ctx), otherForm);
    otherForm->close();
    next->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PasswordWindow, TypingAndPastingKeepToTheRuleAndEnterWalksToSubmit)
{
    QTest::keyClicks(form->txtPassO, "a b;C_1");
    EXPECT_EQ(form->txtPassO->text(), "abC_1");
    form->txtPassN->clear();
    form->txtPassN->insert("abc 123"); // a paste with a blank is refused whole
    EXPECT_EQ(form->txtPassN->text(), "");
    form->txtPassN->insert("abc123");
    EXPECT_EQ(form->txtPassN->text(), "abc123");

    QTest::keyClick(form->txtPassO, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->txtPassN);
    QTest::keyClick(form->txtPassN, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->txtPassR);
    QTest::keyClicks(form->txtPassR, "abc123");
    QTest::keyClick(form->txtPassR, Qt::Key_Return);
    EXPECT_EQ(h.server.nextReceived(), "l:budi;abC_1;abc123");
}

TEST_F(PasswordWindow, FailedCheckShowsStatusAndBoxWithoutSending)
{
    fill("lama1", "abcdef", "abcdef");
    form->Command1_Click();
    EXPECT_EQ(form->statusbar1->text(), " Password harus kombinasi huruf dan angka");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, " Password harus kombinasi huruf dan angka");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(form->focusWidget(), form->txtPassN);
    EXPECT_TRUE(form->Command1->isEnabled());
    EXPECT_TRUE(h.server.drain(200).empty());
}

TEST_F(PasswordWindow, ChangeDoneLeavesEverythingDisabled)
{
    h.server.respond("l:", {"l:1"});
    fill("  lama1 ", "Baru12", "Baru12"); // blanks around the old password are trimmed
    form->Command1_Click();
    EXPECT_EQ(form->statusbar1->text(), " Proses ganti password sedang dilakukan...");
    EXPECT_FALSE(form->Command1->isEnabled());
    ASSERT_TRUE(ClientHarness::waitFor(
        [&] { return form->statusbar1->text() == " Ganti password berhasil dilakukan"; }));
    EXPECT_EQ(h.server.received(), std::vector<std::string>{"l:budi;lama1;Baru12"});
    EXPECT_FALSE(form->Command1->isEnabled());
    EXPECT_FALSE(form->fraProfile->isEnabled());
    EXPECT_TRUE(h.boxes.empty());
}

TEST_F(PasswordWindow, WrongOldPasswordReadiesTheFormAgainAndNoPasswordIsShown)
{
    h.server.respond("l:", {"l:0"});
    fill("salah1", "Baru12", "Baru12");
    form->Command1_Click();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Command1->isEnabled(); }));
    const std::string refused = " Password lama tidak sama, ganti password ditolak";
    EXPECT_EQ(form->statusbar1->text().toStdString(), refused);
    EXPECT_TRUE(form->statusbar1->styleSheet().contains("red"));
    EXPECT_TRUE(form->fraProfile->isEnabled());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, refused);
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(form->focusWidget(), form->txtPassO);

    // A second try with the same texts goes out again.
    form->Command1_Click();
    EXPECT_EQ(h.server.drain(300).size(), 0u); // answered by the rule, nothing unanswered
    EXPECT_EQ(std::count(h.server.received().begin(), h.server.received().end(), "l:budi;salah1;Baru12"), 2);
}

TEST_F(PasswordWindow, AnswerWithNoWindowOpenIsIgnored)
{
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageHandler::Dispatch(h.ctx, "l:1");
    MessageHandler::Dispatch(h.ctx, "l");
    EXPECT_TRUE(h.boxes.empty());
}

// The server refuses a new password by its own rules, or while changes are locked, with a
// notice before its "l:0": the window keeps that reason and does not blame the old password,
// also when the answer arrives while the notice's box is still open.
TEST_F(PasswordWindow, RefusalWithANoticeShowsTheServersReason)
{
    const char* const reasons[] = {"Password baru harus 6-12 karakter dengan huruf dan angka",
                                   "Ganti password dikunci sementara, coba lagi nanti"};
    int attempt = 0;
    for (const char* reason : reasons) {
        h.boxes.clear();
        const std::string old = "lama1" + std::to_string(++attempt);
        h.server.respond("l:budi;" + old + ";", {std::string("u:") + reason + ";", "l:0"});
        fill(old.c_str(), "123456_", "123456_");
        form->Command1_Click();
        ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Command1->isEnabled(); })) << reason;
        EXPECT_EQ(form->statusbar1->text().toStdString(), std::string(" ") + reason);
        EXPECT_TRUE(form->statusbar1->styleSheet().contains("red"));
        ASSERT_EQ(h.boxes.size(), 1u) << "only the notice's own box";
        EXPECT_EQ(h.boxes[0].text, reason);
        EXPECT_EQ(form->focusWidget(), form->txtPassN);
    }

    // The next plain refusal is the old password's again.
    h.boxes.clear();
    h.server.respond("l:budi;salah9;", {"l:0"});
    fill("salah9", "Baru12", "Baru12");
    form->Command1_Click();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Command1->isEnabled(); }));
    EXPECT_EQ(form->statusbar1->text(), PasswordChange::Refused);
}
