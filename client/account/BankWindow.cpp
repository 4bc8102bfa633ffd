/*
 * Runs what the two bank windows have in common, from building the widgets to reacting to the
 * server's answers. The constructor makes only the frame and the waiting label; addGrid and
 * addButton set gridBank and cmdOK, and the text box pointers are left to the derived class, so
 * they must be set before an answer arrives. openOver locks the frame and asks for the history,
 * historyArrived fills the grid and unlocks it, and resultArrived either closes the window or
 * unlocks it for another try. Key presses in the boxes pass through eventFilter to the derived
 * class's filterKey.
 */
#include "account/BankWindow.h"

#include "account/BankHistory.h"
#include "account/DialogWindow.h"
#include "context/ClientContext.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "platform/GridFit.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int LabelLeft = 12;
constexpr int BoxLeft = 140;
// Smallest widths in pixels; addGrid widens a column where the font needs more.
constexpr int ColumnWidths[] = {70, 85, 105, 55};
constexpr const char* ColumnTitles[] = {"Tanggal", "Keterangan", "Username", "Jumlah"};

QFont tahoma(double points, bool bold = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

BankWindow::BankWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* owner, Kind kind,
                       const char* name, const char* title, QSize size)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection), kind_(kind),
      width_(size.width()), height_(size.height())
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QString::fromLatin1(name), QString::fromLatin1(title), size);
    setFont(tahoma(8.25));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(8, 8, width_ - 16, height_ - 16);

    lblWait = new QLabel(QStringLiteral("Sedang proses"), Frame1);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setFont(tahoma(8.25, true));
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(255, 0, 0); }"));
    lblWait->hide();
}

// A window that exists but is hidden does not count as open.
BankWindow* BankWindow::of(ClientContext& ctx)
{
    return ctx.find<BankWindow>([](const BankWindow& form) { return form.isVisible(); });
}

QLineEdit* BankWindow::addBox(const char* name, const char* caption, int top, int maxLength)
{
    auto* label = new QLabel(QString::fromLatin1(caption), Frame1);
    // The caption is 140 - 12 - 4 = 124 wide, so it ends 4 pixels before the box.
    label->setGeometry(LabelLeft, top + 3, BoxLeft - LabelLeft - 4, 18);
    auto* box = new QLineEdit(Frame1);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(BoxLeft, top, 150, 22);
    box->setMaxLength(maxLength);
    // The window sees the box's keys before the box does, so filterKey can drop them.
    box->installEventFilter(this);
    return box;
}

void BankWindow::addGrid(int top, int height)
{
    auto* label = new QLabel(QStringLiteral("Histori :"), Frame1);
    label->setGeometry(LabelLeft, top, 100, 18);
    gridBank = new QTableWidget(0, 4, Frame1);
    gridBank->setObjectName(QStringLiteral("gridBank"));
    gridBank->setUpdatesEnabled(false);
    // Each column is at least as wide as the longest text it can hold in the font the system
    // has: a date, the longest kind, a nickname of twenty wide letters, an amount of ten digits.
    const QFontMetrics metrics = gridBank->fontMetrics();
    const QString widest[] = {QStringLiteral("00-00 00:00"), QStringLiteral("Transfer Dari"),
                              QString(20, QLatin1Char('W')), QStringLiteral("2.147.483.647")};
    for (int c = 0; c < 4; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(ColumnTitles[c]));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        gridBank->setHorizontalHeaderItem(c, header);
        gridBank->setColumnWidth(c, std::max(ColumnWidths[c], platform::columnFor(metrics, widest[c])));
    }
    gridBank->setUpdatesEnabled(true);
    gridBank->verticalHeader()->hide();
    gridBank->verticalHeader()->setDefaultSectionSize(18);
    gridBank->horizontalHeader()->setSectionsClickable(false);
    gridBank->horizontalHeader()->setHighlightSections(false);
    gridBank->horizontalHeader()->setStretchLastSection(true);
    gridBank->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridBank->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBank->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBank->setShowGrid(true);
    gridBank->setWordWrap(false);
    // The window grows to hold the columns beside the scroll bar.
    const int gridWidth = platform::fitGridWidth(*gridBank);
    // With a frame 384 wide there is room for 384 - 24 = 360. A grid of 380 makes the window 380 +
    // 24 + 16 = 420 and the frame 404, which leaves exactly 380 again.
    if (gridWidth > Frame1->width() - 2 * LabelLeft) {
        width_ = gridWidth + 2 * LabelLeft + 16;
        setFixedSize(width_, height_);
        Frame1->resize(width_ - 16, Frame1->height());
    }
    gridBank->setGeometry(LabelLeft, top + 20, Frame1->width() - 2 * LabelLeft, height);
}

void BankWindow::addButton(int top)
{
    cmdOK = new QPushButton(QStringLiteral("Transfer"), Frame1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setCursor(Qt::PointingHandCursor);
    // Measured from the frame's present right edge, so addGrid, which may widen the frame, has to
    // run first.
    cmdOK->setGeometry(Frame1->width() - LabelLeft - 110, top, 110, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    lblWait->setGeometry(LabelLeft, top + 2, 130, 24);
    // The label is older than the boxes and the grid, which would otherwise be stacked above it.
    lblWait->raise();
}

void BankWindow::openOver(QWidget* tableWindow)
{
    // Leaves cmdOK's own state alone; as a child of the disabled frame it cannot be pressed
    // anyway.
    setWaiting(true, false);
    if (tableWindow) {
        const QRect owner = tableWindow->geometry();
        // width_ is the width after addGrid. An owner at 100 that is 1000 wide puts a window of
        // 400 at 100 + 300 = 400.
        move(owner.left() + (owner.width() - width_) / 2, owner.top() + (owner.height() - height_) / 2);
        tableWindow->setEnabled(false);
    }
    // Disabling a parent also disables its child windows, so this has to follow the line above.
    // Frame1 stays off because it was disabled explicitly.
    setEnabled(true);
    show();
    Global::SendCommand(connection_, msg::compose(msg::BankHistoryQuery{}));
}

// (true, false) is the opening: frame off, label shown, button untouched. (true, true) also turns
// the button off while a request runs. With waiting false all three are restored, whatever
// forResult says.
void BankWindow::setWaiting(bool waiting, bool forResult)
{
    Frame1->setEnabled(!waiting);
    lblWait->setVisible(waiting);
    if (forResult || !waiting)
        cmdOK->setEnabled(!waiting);
}

void BankWindow::historyArrived(const msg::BankHistory& m)
{
    if (m.outcome == "0") {
        MsgBoxKu::ShowBox(ctx_, "Data transaksi bank gagal ditarik!", MsgBoxKu::Critical, "");
        return;
    }
    if (kind_ == Kind::Withdrawal)
        txtAccount->setText(fromWire(m.bankAccount));
    // Cells count rows and columns from 1, the grid from 0: a cell at row 3, column 2 grows the
    // grid to three rows and lands in item (2, 1). The row count only grows, so the cells of one
    // row may come one by one.
    for (const BankHistory::Cell& cell : BankHistory::walk(m.history)) {
        if (gridBank->rowCount() < cell.row)
            gridBank->setRowCount(cell.row);
        auto* item = new QTableWidgetItem(cell.text);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (cell.colour)
            item->setForeground(*cell.colour);
        // The grid takes ownership of the item.
        gridBank->setItem(cell.row - 1, cell.column - 1, item);
    }
    // Done by hand because setWaiting(false, ...) would enable cmdOK as well.
    lblWait->hide();
    txtSaldo->setText(QString::number(connection_.g.Balance));
    // Must come before setFocus, since a disabled box does not take the focus.
    Frame1->setEnabled(true);
    txtPassword->setFocus();
}

void BankWindow::resultArrived(const std::string& code, const std::string& balance)
{
    if (code == "1") {
        // Runs closeEvent, which gives the owner back, and then the window is deleted
        // (WA_DeleteOnClose), so nothing may follow.
        close();
        return;
    }
    setWaiting(false, true);
    if (code == "4")
        txtSaldo->setText(QString::number(msg::ValInt(balance)));
}

bool BankWindow::refused(const std::optional<BankRules::Failure>& failure)
{
    if (!failure)
        return false;
    MsgBoxKu::ShowBox(ctx_, toWire(failure->text), MsgBoxKu::Critical, "Error");
    // boxOf may return null; the message is then shown without moving the focus.
    if (QLineEdit* box = boxOf(failure->focus))
        box->setFocus();
    return true;
}

// Only line edits placed directly in Frame1 reach filterKey. When it returns true the key stops
// here and the box never gets it.
bool BankWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->parent() == Frame1)
            return filterKey(box, *static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void BankWindow::closeEvent(QCloseEvent* event)
{
    // The owner was disabled by openOver and has to be enabled before it can be activated and
    // focused.
    if (QWidget* owner = parentWidget()) {
        owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
    QWidget::closeEvent(event);
}
