/*
 * Checks the title, owner, position and text of the program's message boxes. Normally the harness
 * takes the place of the real box and notes each call in h.boxes; setting boxPresenter to null
 * brings up a real QMessageBox instead. The owner is looked up among the windows that LoadedForms
 * has seen, so that object must exist before a window is shown, which SetUp takes care of.
 */
#include "startup/LoadedForms.h"
#include "startup/MsgBoxKu.h"

#include "support/ClientHarness.h"
#include "support/Markup.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MsgBox : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LoadedForms::of(h.ctx); // from here on, shown windows are noted in order
        table->setObjectName(QStringLiteral("frmPlay"));
        // The context gets a plain pointer; the fixture's unique_ptr still owns the window.
        h.ctx.tableWindow = table.get();
    }
    std::unique_ptr<QWidget> form(const char* name)
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // Declared before table and so destroyed after it: the context outlives the window it points
    // to.
    ClientHarness h;
    std::unique_ptr<QWidget> table = std::make_unique<QWidget>();
};

} // namespace

TEST_F(MsgBox, EmptyTitleBecomesKelvira)
{
    MsgBoxKu::ShowBox(h.ctx, "teks", MsgBoxKu::Information, "");
    MsgBoxKu::ShowBox(h.ctx, "teks", MsgBoxKu::Critical, "Error");
    ASSERT_EQ(h.boxes.size(), 2u);
    EXPECT_EQ(h.boxes[0].title, "Kelvira");
    EXPECT_EQ(h.boxes[1].title, "Error");
}

// The owner is the visible window that was loaded last, leaving out the table window. Failing that
// it is the table window, shown or not, and without one the box has no owner.
TEST_F(MsgBox, OwnerIsLastVisibleNonTableFormInLoadOrder)
{
    auto login = form("frmLogin");
    auto options = form("frmPilihan");
    auto daftar = form("frmDaftar");

    table->show();
    MsgBoxKu::ShowBox(h.ctx, "a", 64, "");
    EXPECT_EQ(h.boxes.back().owner, table.get()) << "only the table window is visible";

    // The first show is what loads a form, so options comes first in the order although login was
    // created before it.
    options->show();
    MsgBoxKu::ShowBox(h.ctx, "b", 64, "");
    EXPECT_EQ(h.boxes.back().owner, options.get());

    // A form loaded earlier but shown again later keeps its place in load order.
    login->show();
    daftar->show();
    // The order is now options, login, daftar. Were options moved to the end by being shown again,
    // it would own the next box instead of daftar.
    options->hide();
    options->show();
    MsgBoxKu::ShowBox(h.ctx, "c", 64, "");
    EXPECT_EQ(h.boxes.back().owner, daftar.get());

    // At the login stage: the registration form over the login form, no table window.
    table->hide();
    options->hide();
    MsgBoxKu::ShowBox(h.ctx, "d", 64, "");
    EXPECT_EQ(h.boxes.back().owner, daftar.get());
    daftar->hide();
    MsgBoxKu::ShowBox(h.ctx, "e", 64, "");
    EXPECT_EQ(h.boxes.back().owner, login.get());

    // Nothing visible: the (hidden) table window.
    login->hide();
    MsgBoxKu::ShowBox(h.ctx, "f", 64, "");
    EXPECT_EQ(h.boxes.back().owner, table.get());
    h.ctx.tableWindow = nullptr;
    // The name is cleared along with the pointer, so that nothing marks this widget as the table
    // window any more.
    table->setObjectName(QString());
    MsgBoxKu::ShowBox(h.ctx, "g", 64, "");
    EXPECT_EQ(h.boxes.back().owner, nullptr);
}

TEST_F(MsgBox, TableWindowIsRestoredToNormalState)
{
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        table->setWindowState(state);
        table->show();
        MsgBoxKu::ShowBox(h.ctx, "x", 16, "");
        EXPECT_FALSE(table->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        // Hidden again, so that the next state is also set before the window is shown.
        table->hide();
    }
}

// Rounding halves upwards would give 201 and 125 in the first case, not 200 and 124.
TEST(MsgBoxCentring, HalvesRoundToEven)
{
    // left = 100 + 301/2 - 100/2 = 200.5 -> 200; top = 50 + 200/2 - 51/2 = 124.5 -> 124
    EXPECT_EQ(MsgBoxKu::centredTopLeft(QRect(100, 50, 301, 200), QSize(100, 51)), QPoint(200, 124));
    // left = 0 + 3/2 - 0 = 1.5 -> 2; a box larger than its owner reaches out on both sides
    EXPECT_EQ(MsgBoxKu::centredTopLeft(QRect(0, 0, 3, 10), QSize(0, 30)), QPoint(2, -10));
}

TEST_F(MsgBox, RealBoxAppearsCentredOverItsOwner)
{
    h.ctx.boxPresenter = nullptr;
    auto options = form("frmPilihan");
    // The centre lies near (500, 350), well away from the table window's at about (280, 272), so a
    // box centred over the wrong window would fail the test.
    options->setGeometry(300, 200, 400, 300);
    options->show();
    table->setGeometry(0, 0, 560, 545);
    table->show();

    QRect seen;
    QString title;
    // ShowBox does not return until the box is closed, so the look at it is planned beforehand and
    // runs inside the box's own event loop. Accepting the box then lets ShowBox return.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->frameGeometry();
            title = box->windowTitle();
            box->accept();
        }
    });
    const int result = MsgBoxKu::ShowBox(h.ctx, "Silakan isi username Anda", MsgBoxKu::Critical, "Error");
    EXPECT_EQ(result, MsgBoxKu::ResultOk);
    EXPECT_EQ(title, QStringLiteral("Error"));
    // The rectangle stays invalid if the timer found no message box.
    ASSERT_TRUE(seen.isValid());
    const QRect owner = options->frameGeometry();
    // One pixel of play allows for the rounding of halves, both in placing the box and in
    // QRect::center().
    EXPECT_LE(std::abs(seen.center().x() - owner.center().x()), 1);
    EXPECT_LE(std::abs(seen.center().y() - owner.center().y()), 1);
}

TEST_F(MsgBox, ServerTextIsShownAsItsOwnCharacters)
{
    h.ctx.boxPresenter = nullptr; // the real box
    const MarkupProbe markup;
    // Starts with the failing values, true here and an empty text below, so a label that is not
    // found fails the test.
    bool picture = true;
    QString shown;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Qt gives the text label inside a QMessageBox this object name.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                picture = MarkupProbe::showsPicture(label);
                // A label that would interpret markup leaves the text empty, which fails the
                // comparison at the end.
                shown = MarkupProbe::takesMarkup(label) ? QString() : label->text();
            }
            box->accept();
        }
    });
    MsgBoxKu::ShowBox(h.ctx, markup.text(), MsgBoxKu::Information, "");
    EXPECT_FALSE(picture) << "the picture of an <img> in the text was loaded";
    EXPECT_EQ(shown.toStdString(), markup.text());
}
