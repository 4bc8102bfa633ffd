// The star picture on the board is the bonus credit menu item's other way in.
#include "support/ContextHarness.h"
#include "table/TableWindow.h"
#include "table/frmPlay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

TEST(TableStar, ClickRunsTheBonusCreditItem)
{
    ContextHarness h;
    frmPlay& play = frmPlay::get(h.ctx);
    TableWindow::attach(h.ctx, play);
    int runs = 0;
    QObject::connect(play.mnCreditPoin, &QAction::triggered, [&runs] { ++runs; });
    auto* star = play.findChild<QLabel*>(QStringLiteral("imgStar"));
    ASSERT_NE(star, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(star, &release);
    EXPECT_EQ(runs, 1);
}
