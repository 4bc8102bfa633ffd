#include "info/frmHistory.h"

#include "context/ClientContext.h"
#include "info/CardRow.h"
#include "info/HistoryRows.h"
#include "net/SendCommand.h"
#include "platform/FontMap.h"
#include "proto/Text1252.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>

namespace {

constexpr Qt::WindowFlags HistoryFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

struct Column
{
    const char* key;
    const char* header;
    int width;
    bool shown;
};
constexpr Column Columns[history::Columns] = {
    {"_Waktu", "Waktu", 118, true}, {"_Meja", "Meja", 50, true},      {"_Bet", "Bet", 50, true},
    {"_Win", "Win", 75, true},      {"_xx", "Credit Atas", 80, true}, {"_yy", "Credit Bawah", 80, true},
    {"_bj", "kartu", 80, false},    {"_hasil", "Hasil", 40, false},
};

constexpr int Gap = 6;

} // namespace

frmHistory::frmHistory(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
    : QWidget(tableWindow, HistoryFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Histori Game"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::mappedFont(QStringLiteral("Tahoma"), 8.25));

    Frame1 = new CardRow(this, 8, 0);
    const QSize cards = Frame1->rowSize();
    const int width = cards.width() + 2 * Gap;

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(Gap, Gap, cards.width(), 220);
    Frame2->setEnabled(false);

    grid = new QTableWidget(0, history::Columns, Frame2);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(0, 0, Frame2->width(), Frame2->height());
    grid->setUpdatesEnabled(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < history::Columns; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(Columns[c].header));
        header->setData(Qt::UserRole, QString::fromLatin1(Columns[c].key));
        grid->setHorizontalHeaderItem(c, header);
        grid->setColumnWidth(c, Columns[c].width);
        grid->setColumnHidden(c, !Columns[c].shown);
    }
    grid->setUpdatesEnabled(true);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row + 1); });

    lblWait = new QLabel(QStringLiteral("Sedang proses"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setTextFormat(Qt::PlainText);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9.75, true));
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(255, 0, 0); }"));
    lblWait->setGeometry(Gap, Gap + 220 + Gap, cards.width(), 24);

    Frame1->setGeometry(Gap, lblWait->geometry().bottom() + 1 + Gap, cards.width(), cards.height());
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
    return ctx.find<frmHistory>([](const frmHistory& form) { return form.isVisible(); });
}

void frmHistory::Timer1_Timer()
{
    Timer1.stop();
    Global::SendCommand(connection_, "his:");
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
    lblWait->hide();
    if (grid->rowCount() > 0) {
        grid->selectRow(0);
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
        return item ? toWire(item->text()) : std::string();
    };
    lblWait->show();
    Frame1->showCards(history::rowCards(cell(history::CardsColumn)));
    lblWait->setText(QString::fromStdString(history::resultWords(cell(history::ResultColumn))));
}
