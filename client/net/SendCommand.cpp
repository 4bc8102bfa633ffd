#include "net/SendCommand.h"

#include "net/Connection.h"
#include "net/ConnectionContext.h"
#include "net/ConnectionLoss.h"
#include "proto/Frame.h"
#include "proto/VeskEncrypt.h"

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

// False when the connection is gone (the first time, the loss is reported).
bool connectionStands(ConnectionContext& ctx)
{
    if (ctx.temp().Winsock1.state() == platform::SocketControl::State::Connected || ctx.g.ConnectionClosing)
        return true;
    reportConnectionLost(ctx);
    return false;
}
} // namespace

void SendCommand(ConnectionContext& ctx, const std::string& text)
{
    if (guardedAgainstRepeat(text) && text == ctx.g.LastSentText)
        return;
    if (!ctx.commandSink && !connectionStands(ctx))
        return;
    ctx.g.LastSentText = text;
    const int key = m_VeskEncrypt::KeyFromUniform(ctx.rnd());
    if (ctx.commandSink) {
        // The key is drawn all the same: the random sequence does not depend on where texts go.
        ctx.commandSink->sendCommand(text);
        return;
    }
    const std::string frameText = frame::Encode(text, key);
    if (frameText.empty())
        return; // longer than a frame can carry; callers keep their texts shorter
    ctx.temp().Winsock1.send(QByteArray(frameText.data(), static_cast<qsizetype>(frameText.size())));
}

} // namespace Global
