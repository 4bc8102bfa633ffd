/*
 * Checks that a card holder shows key green as transparent, scales its picture to its own size and
 * reports mouse clicks with its index.
 */
#include "render/CardHolder.h"
#include "render/Brightness.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(CardHolder, ShowsKeyGreenAsTransparentAndScalesToItsSize)
{
    QImage cell(10, 20, QImage::Format_RGB32);
    cell.fill(qRgb(0, 255, 0));
    cell.setPixel(5, 5, qRgb(200, 10, 10));
    CardHolder holder(2);
    holder.resize(10, 20);
    holder.setPicture(cell);
    EXPECT_EQ(qAlpha(holder.shownImage().pixel(0, 0)), 0);
    EXPECT_EQ(holder.shownImage().pixel(5, 5), qRgb(200, 10, 10));

    // The picture is set again after the resize, so this covers scaling in setPicture and not any
    // rescaling by the resize itself.
    holder.resize(20, 40);
    holder.setPicture(cell);
    EXPECT_EQ(holder.ImageKu().size(), QSize(20, 40));
}

TEST(CardHolder, ReportsMouseEventsWithItsIndex)
{
    QWidget window;
    window.resize(300, 300);
    CardHolder holder(4, &window);
    holder.setGeometry(10, 10, 50, 80);
    holder.show();
    window.show();
    QSignalSpy pressed(&holder, &CardHolder::mousePressed);
    QSignalSpy clicked(&holder, &CardHolder::clicked);
    // One simulated click must give one signal of each kind. The right button is used so that the
    // reported button is checked as well.
    QTest::mouseClick(&holder, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 4);
    EXPECT_EQ(pressed.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 4);
}

} // namespace
