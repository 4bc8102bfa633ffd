/*
 * Shows the bonus credit and requests its transfer. The constructor sends the query and leaves
 * both buttons disabled; bonusArrived puts the figure into the label and enables them;
 * cmdTransfer_Click reads the figure back from that label, asks for consent, sends the request and
 * closes. The table window stays disabled from openWindow until closeEvent, so leaving the form
 * has to go through close().
 */
#include "account/frmPoin.h"

#include "account/BankFormat.h"
#include "account/DialogWindow.h"
#include "account/PromotionPage.h"
#include "context/ClientContext.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"
#include "startup/OpenDocument.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <cstdlib>

namespace {

// The constructor's layout, the centring in openWindow and the gradient share this size, so a
// change here moves them together.
constexpr int Width = 320;
constexpr int Height = 180;

} // namespace

frmPoin::frmPoin(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QStringLiteral("frmPoin"), QStringLiteral("Transfer Orbita Credit"),
                         QSize(Width, Height));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    lblWait = new QLabel(QStringLiteral("Sedang proses"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setGeometry(0, 0, 110, 20);
    QFont bold = tahoma;
    bold.setBold(true);
    lblWait->setFont(bold);
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(255, 0, 0); }"));

    auto* caption = new QLabel(QStringLiteral("Orbita Credit Anda"), this);
    caption->setGeometry(24, 44, Width - 48, 20);
    caption->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    caption->setFont(bold);

    lblBonusCredit = new QLabel(QStringLiteral("0"), this);
    lblBonusCredit->setObjectName(QStringLiteral("lblBonusCredit"));
    // The figure comes from the server; plain text keeps QLabel from reading it as markup.
    lblBonusCredit->setTextFormat(Qt::PlainText);
    lblBonusCredit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBonusCredit->setGeometry(24, 66, Width - 48, 40);
    QFont large(QStringLiteral("Tahoma"));
    large.setPointSizeF(18);
    lblBonusCredit->setFont(large);
    lblBonusCredit->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 255, 0); background: transparent; }"));

    cmdTransfer = new QPushButton(QStringLiteral("&Transfer"), this);
    cmdTransfer->setObjectName(QStringLiteral("cmdTransfer"));
    // Left edge 320 - 24 - 200 - 10 = 86, so this button ends at 186, the next runs from 196 to
    // 296, and 24 pixels remain as the right margin.
    cmdTransfer->setGeometry(Width - 24 - 200 - 10, 126, 100, 30);
    cmdTransfer->setDefault(true);
    connect(cmdTransfer, &QPushButton::clicked, this, &frmPoin::cmdTransfer_Click);
    cmdPetunjuk = new QPushButton(QStringLiteral("&Petunjuk"), this);
    cmdPetunjuk->setObjectName(QStringLiteral("cmdPetunjuk"));
    cmdPetunjuk->setGeometry(Width - 24 - 100, 126, 100, 30);
    connect(cmdPetunjuk, &QPushButton::clicked, this, &frmPoin::cmdPetunjuk_Click);

    // Until the answer comes, the "0" in the label is a placeholder, not a balance. The query goes
    // out last, once the widgets that bonusArrived changes exist.
    cmdTransfer->setEnabled(false);
    cmdPetunjuk->setEnabled(false);
    Global::SendCommand(connection_, msg::compose(msg::BonusQuery{}));
}

frmPoin* frmPoin::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    // An open window is only brought forward, without a new query. of() skips hidden forms, so
    // after a close the next call builds a new form that asks again.
    if (frmPoin* open = of(ctx)) {
        open->activateWindow();
        return open;
    }
    if (tableWindow)
        tableWindow->setEnabled(false);
    auto* form = new frmPoin(ctx, connection, tableWindow);
    if (tableWindow) {
        const QRect owner = tableWindow->geometry();
        // Centres over the table window: with left 100 and width 1000, x is 100 + (1000 - 320) / 2
        // = 440.
        form->move(owner.left() + (owner.width() - Width) / 2, owner.top() + (owner.height() - Height) / 2);
    }
    // A child of a disabled widget starts out disabled, but a window may be enabled on its own.
    // The two buttons stay disabled because the constructor disabled them explicitly.
    form->setEnabled(true);
    form->show();
    return form;
}

frmPoin* frmPoin::of(ClientContext& ctx)
{
    return ctx.find<frmPoin>([](const frmPoin& form) { return form.isVisible(); });
}

void frmPoin::bonusArrived(const std::string& credit)
{
    lblWait->hide();
    lblBonusCredit->setText(BankFormat::grouped(credit, BankFormat::Zero::Digit));
    cmdTransfer->setEnabled(true);
    cmdPetunjuk->setEnabled(true);
}

// The form keeps no number of its own, so the amount is parsed from the label after buangKoma.
// Zero or less ends in the error box, with nothing sent and the window still open.
void frmPoin::cmdTransfer_Click()
{
    if (BankFormat::leadingValue(BankFormat::buangKoma(lblBonusCredit->text())) <= 0) {
        MsgBoxKu::ShowBox(ctx_, "Orbita credit = 0", MsgBoxKu::Critical, "Error");
        return;
    }
    const QString question = QStringLiteral("Lakukan transfer sebesar ") + lblBonusCredit->text() +
                             QStringLiteral("c ke credit game ?");
    if (MsgBoxKu::ShowBox(ctx_, toWire(question), MsgBoxKu::QuestionYesNo, "Konfirmasi") ==
        MsgBoxKu::ResultYes) {
        // The request is composed without setting an amount; the figure in the question is for the
        // player only. Closing afterwards enables the table window again through closeEvent.
        Global::SendCommand(connection_, msg::compose(msg::BonusTransfer{}));
        close();
        return;
    }
    cmdTransfer->setEnabled(true);
}

void frmPoin::cmdPetunjuk_Click()
{
    // getenv gives null when the variable is not set, and that null is passed on to Address beside
    // the server's host.
    Global::OpenDocument(
        PromotionPage::Address(std::getenv("KELVIRA_PROMO_HOST"), fromWire(connection_.g.ServerHost)));
}

void frmPoin::paintEvent(QPaintEvent* /*event*/)
{
    // The background: a deep blue fading into violet, with a gold rule under the figure.
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, Height);
    fill.setColorAt(0, QColor(18, 30, 84));
    fill.setColorAt(1, QColor(70, 24, 96));
    p.fillRect(rect(), fill);
    p.setPen(QPen(QColor(212, 175, 55), 2));
    // The rule at y = 110 lies between the figure, which ends at 66 + 40 = 106, and the buttons,
    // which start at 126.
    p.drawLine(24, 110, Width - 24, 110);
}

// Undoes the disabling done in openWindow. Hiding the form without close() would skip this and
// leave the table window dead to input.
void frmPoin::closeEvent(QCloseEvent* event)
{
    if (QWidget* owner = parentWidget())
        owner->setEnabled(true);
    QWidget::closeEvent(event);
}
