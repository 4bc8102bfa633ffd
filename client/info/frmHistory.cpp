/*
 * Builds the round history window, asks the server for the rounds and shows the selected one as
 * cards and words. The constructor lays out a disabled grid and starts a timer; the first tick
 * sends the query, and OnHistory fills the grid from the answer and enables it. A change of the
 * current row leads to showRow, which reads the two hidden columns, so the grid itself is the
 * store of the rounds. lblWait serves first as the waiting notice and then as the result line.
 */
#include "info/frmHistory.h"

#include "context/ClientContext.h"
#include "info/CardRow.h"
#include "info/HistoryRows.h"
#include "net/SendCommand.h"
#include "platform/FontMap.h"
#include "platform/GridFit.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags HistoryFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

struct Column
{
    const char* key;
    const char* header;
    // The least room for a shown column, the exact width for a hidden one.
    int width;
    bool shown;
    const char* widest; // the longest text the column holds
};
// The order must match the cells of history::Row, because OnHistory copies cell c into column c.
// The two hidden columns have to stay at CardsColumn (6) and ResultColumn (7), where showRow looks
// for them.
constexpr Column Columns[history::Columns] = {
    {"_Waktu", "Waktu", 118, true, "0000-00-00 00:00:00"},
    {"_Meja", "Meja", 50, true, "0000"},
    {"_Bet", "Bet", 50, true, "0000"},
    {"_Win", "Win", 75, true, "0000000000"},
    {"_xx", "Credit Atas", 80, true, "0000000000"},
    {"_yy", "Credit Bawah", 80, true, "0000000000"},
    {"_bj", "kartu", 80, false, ""},
    {"_hasil", "Hasil", 40, false, ""},
};

constexpr int Gap = 6;

} // namespace

frmHistory::frmHistory(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
    : QWidget(tableWindow, HistoryFlags), ctx_(ctx), connection_(connection)
{
    // of() searches the noted windows; without this call it would not find the form and openWindow
    // would make a second one.
    ctx.noteWindow(this);
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Histori Game"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::mappedFont(QStringLiteral("Tahoma"), 8.25));

    Frame1 = new CardRow(this, 8, 0);
    const QSize cards = Frame1->rowSize();

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Disabling the frame disables the grid inside it, so no row can be picked before the answer
    // is in.
    Frame2->setEnabled(false);

    grid = new QTableWidget(0, history::Columns, Frame2);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setUpdatesEnabled(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Every shown column holds its longest text and its title in the font the system has; the
    // grid holds them all beside its scroll bar, and the window is as wide as the grid or the
    // card row, whichever is wider.
    const QFontMetrics metrics = grid->fontMetrics();
    const QFontMetrics headerMetrics = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < history::Columns; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(Columns[c].header));
        header->setData(Qt::UserRole, QString::fromLatin1(Columns[c].key));
        grid->setHorizontalHeaderItem(c, header);
        if (Columns[c].shown)
            grid->setColumnWidth(
                c, std::max({platform::columnFor(metrics, QString()) + Columns[c].width,
                             platform::columnFor(metrics, QString::fromLatin1(Columns[c].widest)),
                             platform::columnFor(headerMetrics, QString::fromLatin1(Columns[c].header))}));
        else
            grid->setColumnWidth(c, Columns[c].width);
        grid->setColumnHidden(c, !Columns[c].shown);
    }
    grid->setUpdatesEnabled(true);
    // Taking at least the card row's width keeps the centring offset of Frame1 below from going
    // negative.
    const int gridWidth = std::max(cards.width(), platform::fitGridWidth(*grid));
    const int width = gridWidth + 2 * Gap;
    Frame2->setGeometry(Gap, Gap, gridWidth, 220);
    grid->setGeometry(0, 0, Frame2->width(), Frame2->height());
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    // The signal counts rows from 0 and showRow from 1. When no cell is current the signal gives
    // -1, which becomes 0 and is ignored.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row + 1); });

    lblWait = new QLabel(QStringLiteral("Sedang proses"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setTextFormat(Qt::PlainText);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9.75, true));
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(255, 0, 0); }"));
    lblWait->setGeometry(Gap, Gap + 220 + Gap, gridWidth, 24);

    // QRect::bottom() is top + height - 1, hence the + 1: the label starts at 232 and is 24 high,
    // so its bottom is 255 and the cards start at 262.
    Frame1->setGeometry(Gap + (gridWidth - cards.width()) / 2, lblWait->geometry().bottom() + 1 + Gap,
                        cards.width(), cards.height());
    Frame1->setCursor(Qt::ArrowCursor);

    setFixedSize(width, Frame1->geometry().bottom() + 1 + Gap);

    // Load: top left of the screen; the request goes out on the timer's first tick.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft());
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &frmHistory::Timer1_Timer);
    Timer1.start();
}

frmHistory* frmHistory::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    frmHistory* form = of(ctx);
    if (!form)
        form = new frmHistory(ctx, connection, tableWindow);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

frmHistory* frmHistory::of(ClientContext& ctx)
{
    // A closed form is hidden at once but deleted only later by the event loop; the visibility
    // test keeps openWindow from reusing one that is about to go.
    return ctx.find<frmHistory>([](const frmHistory& form) { return form.isVisible(); });
}

void frmHistory::Timer1_Timer()
{
    // A QTimer repeats by default. Left running, it would send the query every 100 ms, and
    // OnHistory would append the rows of each answer again.
    Timer1.stop();
    Global::SendCommand(connection_, msg::compose(msg::HistoryQuery{}));
}

void frmHistory::OnHistory(const std::string& text)
{
    for (const history::Row& row : history::parseHistory(text)) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        for (int c = 0; c < history::Columns; ++c) {
            auto* item = new QTableWidgetItem(fromWire(row[static_cast<size_t>(c)]));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    // Hidden first, so that an empty history leaves no waiting notice; with rows, showRow brings
    // the label back with the result.
    lblWait->hide();
    if (grid->rowCount() > 0) {
        grid->selectRow(0);
        // When row 0 is already current, selectRow causes no change signal, so the cards and the
        // result are shown by a direct call.
        showRow(1);
    }
    Frame2->setEnabled(true);
}

void frmHistory::showRow(int row)
{
    if (row <= 0 || row > grid->rowCount())
        return;
    auto cell = [this, row](int column) {
        const QTableWidgetItem* item = grid->item(row - 1, column);
        // A missing item reads as an empty cell, which rowCards turns into seven zeros, and those
        // show no cards.
        return item ? toWire(item->text()) : std::string();
    };
    lblWait->show();
    Frame1->showCards(history::rowCards(cell(history::CardsColumn)));
    lblWait->setText(QString::fromStdString(history::resultWords(cell(history::ResultColumn))));
}
