/*
 * Lists a table's records and shows the details of the selected one, blocking the lobby meanwhile.
 * showHands finds or creates the window, disables the lobby and calls fill, which copies the
 * records and selects the first. From then on a change of row runs List1_Click, which reads those
 * copies, and closeEvent gives the lobby back.
 */
#include "info/frmSpecial.h"

#include "info/CardRow.h"
#include "platform/FontMap.h"
#include "proto/Text1252.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

namespace {

constexpr Qt::WindowFlags SpecialFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

constexpr int Margin = 6;
constexpr int ListWidth = 120;
constexpr int LabelHeight = 19;

} // namespace

frmSpecial::frmSpecial(QWidget* lobbyWindow) : QWidget(lobbyWindow, SpecialFlags), lobby_(lobbyWindow)
{
    setObjectName(QStringLiteral("frmSpecial"));
    setWindowTitle(QStringLiteral("History"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::mappedFont(QStringLiteral("Tahoma"), 8.25));

    Frame1 = new CardRow(this, 4, 18);
    const QSize cards = Frame1->rowSize();
    const int right = Margin + ListWidth + Margin;

    const QFont labelFont = platform::mappedFont(QStringLiteral("Courier New"), 9, true);
    int top = Margin;
    // Each call takes the next 19-pixel strip, so the order of the calls is the order on screen.
    // Six labels from 6 leave top at 120, and the cards start at 126.
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText); // names and figures from the server
        l->setFont(labelFont);
        l->setGeometry(right, top, cards.width(), LabelHeight);
        top += LabelHeight;
        return l;
    };
    lblTable = label("lblTable");
    lblTime = label("lblTime");
    lblType = label("lblType");
    lblPlayer = label("lblPlayer");
    lblScore = label("lblScore");
    lblBet = label("lblBet");

    Frame1->setGeometry(right, top + Margin, cards.width(), cards.height());
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1.
    const int height = Frame1->geometry().bottom() + 1 + Margin;

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(platform::mappedFont(QStringLiteral("Courier New"), 8.25));
    List1->setGeometry(Margin, Margin, ListWidth, height - 2 * Margin);
    connect(List1, &QListWidget::currentRowChanged, this, &frmSpecial::List1_Click);

    setFixedSize(right + cards.width() + Margin, height);
}

frmSpecial* frmSpecial::showHands(const std::vector<SpecialHand>& hands, const std::string& tableNo,
                                  QWidget* lobbyWindow)
{
    // Only direct children are searched, so each lobby window has its own form. Without a lobby
    // nothing is found and a new form is made on every call.
    frmSpecial* form =
        lobbyWindow ? lobbyWindow->findChild<frmSpecial*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!form) {
        form = new frmSpecial(lobbyWindow);
        const QRect over =
            lobbyWindow ? lobbyWindow->frameGeometry()
                        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                            : QRect(0, 0, 1024, 768));
        form->move(over.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    // Load: the lobby waits until the window closes.
    if (lobbyWindow)
        lobbyWindow->setEnabled(false);
    form->setEnabled(true); // a window is disabled with its owner unless enabled on its own
    form->fill(hands, tableNo);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void frmSpecial::fill(const std::vector<SpecialHand>& hands, const std::string& tableNo)
{
    hands_ = hands;
    tableNo_ = tableNo;
    // The details are blanked first: with no records, nothing below would replace those of the
    // previous list.
    showLabels(special::emptyLabels(tableNo_));
    Frame1->showCards({});

    // Clearing and selecting can emit currentRowChanged; with signals held back, List1_Click runs
    // just once, by the direct call below.
    const QSignalBlocker quiet(List1);
    List1->clear();
    for (size_t r = 1; r < hands_.size(); ++r)
        List1->addItem(fromWire(hands_[r].ListLine));
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1_Click();
    }
}

void frmSpecial::showLabels(const special::Labels& l)
{
    lblTable->setText(l.table);
    lblTime->setText(l.time);
    lblType->setText(l.kind);
    lblPlayer->setText(l.player);
    lblScore->setText(l.score);
    lblBet->setText(l.bet);
}

void frmSpecial::List1_Click()
{
    const int index = List1->currentRow();
    // With no selection index is -1 and r wraps to 0, the unused entry, so the test on index is
    // what stops it. Three entries in hands_ give rows 0 and 1, which show records 1 and 2.
    const size_t r = static_cast<size_t>(index) + 1;
    if (index < 0 || r >= hands_.size())
        return;
    const SpecialHand& hand = hands_[r];
    showLabels(special::recordLabels(tableNo_, hand));
    std::array<int, 7> codes{};
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = hand.Cards[i];
    Frame1->showCards(codes);
}

void frmSpecial::closeEvent(QCloseEvent* event)
{
    // The QPointer is null once the lobby is destroyed. Enabling comes first, since a disabled
    // window cannot take the focus.
    if (lobby_) {
        lobby_->setEnabled(true);
        lobby_->activateWindow();
        lobby_->setFocus();
    }
    QWidget::closeEvent(event);
}
