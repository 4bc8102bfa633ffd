#include "net/SendCommand.h"

#include "app/AppContext.h"
#include "net/Connection.h"
#include "net/Frame.h"
#include "net/VeskEncrypt.h"
#include "startup/MsgBoxKu.h"

#include <QByteArray>

namespace Global {

namespace {
bool guardedAgainstRepeat(const std::string& text)
{
    if (text.empty())
        return false;
    const char c = text[0];
    return c == 'f' || c == 'g' || c == 'e' || c == 'x';
}
} // namespace

void SendCommand(AppContext& ctx, const std::string& text)
{
    if (guardedAgainstRepeat(text) && text == ctx.g.LastSentText)
        return;
    frmTemp& temp = ctx.temp();
    if (temp.Winsock1.state() != platform::SocketControl::State::Connected && !ctx.g.ConnectionClosing) {
        if (ctx.tableWindow)
            ctx.tableWindow->setEnabled(true);
        temp.Timer_HB.stop();
        ctx.g.ConnectionClosing = true;
        MsgBoxKu::ShowBox(ctx, "Koneksi terputus", MsgBoxKu::Critical, "Error");
        ctx.endProgram();
        return;
    }
    ctx.g.LastSentText = text;
    const int key = m_VeskEncrypt::KeyFromUniform(ctx.rnd());
    const std::string frameText = frame::Encode(text, key);
    if (frameText.empty())
        return; // longer than a frame can carry; callers keep their texts shorter
    temp.Winsock1.send(QByteArray(frameText.data(), static_cast<qsizetype>(frameText.size())));
}

} // namespace Global
