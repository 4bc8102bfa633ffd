/*
 * Handles the server's login answer and brings the client into the state it calls for.
 * OnLoginResult passes the message to handle, which picks the path by the outcome field; any
 * standard exception on the way ends the program through orderlyEnd. Amounts go through
 * range-checked conversions that throw, so a bad figure stops the path at that point, with the
 * fields set before it already changed. Both admitting paths fill the globals, hide the login
 * form, load the settings and show the table window; the rejoining one then asks for its table.
 */
#include "table/LoginResult.h"

#include "model/GameState.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/HandlerRegistry.h"
#include "net/SendCommand.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"
#include "startup/frmLogin.h"
#include "table/Settings.h"
#include "table/TableContext.h"
#include "table/frmPlay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Whole numbers from fields, as the program's typed variables take them: rounded half to
// even, and out of the variable's range an error.
int64_t wholeNumber(double value, int64_t low, int64_t high)
{
    // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(r >= static_cast<double>(low) && r <= static_cast<double>(high)))
        throw std::out_of_range("amount out of range");
    return static_cast<int64_t>(r);
}

int32_t toLong(double value)
{
    return static_cast<int32_t>(
        wholeNumber(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t toInteger(double value)
{
    return static_cast<int16_t>(
        wholeNumber(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The connection is closed before the box is shown, and the form returns to input only after the
// box call. The form may be absent; the box is shown even then.
void refused(TableContext& ctx, const std::string& reason)
{
    ctx.temp().Winsock1.close();
    frmLogin* login = frmLogin::of(ctx);
    if (login)
        login->setStatusText(" " + reason);
    MsgBoxKu::ShowBox(ctx, reason, MsgBoxKu::Critical, "Error");
    if (login)
        login->returnToIdle();
}

void hideLogin(TableContext& ctx)
{
    if (ctx.loginWindow)
        ctx.loginWindow->hide();
}

void admitted(TableContext& ctx, const msg::LoginAnswer& m)
{
    Globals& g = ctx.g;
    g.Balance = toLong(m.balance.val());
    g.TableCredit = toLong(m.credit.val());
    frmPlay& play = frmPlay::get(ctx);
    const int64_t total = int64_t{g.Balance} + g.TableCredit;
    // Called only for its range check. A balance of 2,000,000,000 and a credit of 200,000,000 each
    // fit, but their sum is above 2,147,483,647 and throws before the label or the windows change.
    toLong(static_cast<double>(total)); // the sum is a 32-bit amount too
    play.lbluser->setText(Global::userLabelText(g.UserName, total));
    hideLogin(ctx);
    g.AnnouncementText = m.notice;
    Global::LoadSettings(ctx);
    play.show();
    play.mnPilihMeja->setEnabled(true);
    play.mnPengumuman->trigger();
}

void backAtTable(TableContext& ctx, const msg::LoginAnswer& m)
{
    Globals& g = ctx.g;
    GameState& s = ctx.game;
    frmPlay& play = frmPlay::get(ctx);
    play.lbluser->setText(QStringLiteral("Sedang mengambil data meja..."));
    g.Balance = toLong(m.balance.val());
    g.CurrentTableNo = toLong(m.tableNo.val());
    g.RoomValue = toLong(m.room.val());
    s.CoinValue = m.room.text;
    // The server's credit is divided by the divisor of the room's coin: with a divisor of 10, 500
    // would become 50. The balance stays as it was sent.
    g.TableCredit = toLong(m.credit.val() / Global::CreditDivisor(m.room.text));
    hideLogin(ctx);
    g.AnnouncementText = m.notice;
    s.Rejoining = true;
    Global::LoadSettings(ctx);
    play.show();
    const std::array<const msg::Number*, GameState::JackpotRows> figures{
        &m.royalFigure, &m.fiveKindFigure, &m.straightFlushFigure, &m.fourKindFigure};
    // Jackpot rows count from 1 and the figures array from 0. A figure that does not fit 16 bits,
    // such as 32768, throws here, so the join request below is not sent.
    for (int row = 1; row <= GameState::JackpotRows; ++row)
        s.Jackpot[static_cast<size_t>(row)] = toInteger(figures[static_cast<size_t>(row - 1)]->val());
    Global::SendCommand(ctx, msg::compose(msg::JoinTable{.tableNo = m.tableNo, .user = g.UserName}));
}

void handle(TableContext& ctx, const msg::LoginAnswer& m)
{
    const std::string& outcome = m.outcome.text;
    if (outcome == "0") {
        refused(ctx, m.notice);
        return;
    }
    // These outcomes return before the end of handle, so Timer1 is not stopped here for them, nor
    // for outcome "0".
    if (outcome == "1" || outcome == "3") {
        MsgBoxKu::showPlainBox(ctx, m.notice, MsgBoxKu::Critical);
        ctx.endProgram();
        return;
    }
    if (outcome == "2")
        admitted(ctx, m);
    else if (outcome == "4")
        backAtTable(ctx, m);

    // Every other outcome as well.
    if (QWidget* chat = ctx.chatWindow; chat && chat->isVisible()) {
        chat->raise();
        chat->activateWindow();
    }
    ctx.temp().Timer1.stop();
}

} // namespace

namespace MessageHandler {

void OnLoginResult(TableContext& ctx, const msg::LoginAnswer& m)
{
    // The conversions report a bad amount by throwing; catching it here keeps the exception from
    // leaving the handler.
    try {
        handle(ctx, m);
    } catch (const std::exception&) {
        qCWarning(lcDispatch, "handling an \"i\" message failed; the program ends");
        Global::orderlyEnd(ctx);
    }
}
const Handles<&OnLoginResult> loginAnswer;

} // namespace MessageHandler

namespace Global {

void orderlyEnd(TableContext& ctx)
{
    const QString windowsFolder = qEnvironmentVariable("windir");
    // Without "windir" there is no folder to look in, and the removal is skipped; the program ends
    // either way.
    if (!windowsFolder.isEmpty()) {
        const QString ini = QDir(windowsFolder).filePath(QStringLiteral("win32.ini"));
        if (QFileInfo(ini).isFile())
            QFile::remove(ini);
    }
    ctx.endProgram();
}

QString userLabelText(const std::string& userName, int64_t total)
{
    // Grouped by thousands with the system's separator, even where the system's number
    // format leaves the grouping out.
    QLocale locale;
    // Only the omit flag is cleared, the other number options stay. With comma grouping, a total
    // of 1234567 reads "[1,234,567¢]" after the name.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return fromWire(userName) + QStringLiteral(" [") + locale.toString(static_cast<qlonglong>(total)) +
           QChar(0x00A2) + QLatin1Char(']');
}

} // namespace Global
