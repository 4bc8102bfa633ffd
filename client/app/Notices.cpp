// Server notices that no other subsystem owns.

#include "account/frmPassword.h"
#include "app/AppContext.h"
#include "net/Connection.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"

namespace MessageHandler {

// "m": mode "1" ends the program after the box, "0" only shows it.
void OnNotice(AppContext& ctx, const msg::Notice& m)
{
    const std::string& mode = m.ends.text;
    const std::string& text = m.text;
    if (mode == "1") {
        if (ctx.closeMusicPlayer)
            ctx.closeMusicPlayer();
        MsgBoxKu::ShowBox(ctx, text, MsgBoxKu::Information, "Informasi");
        ctx.endProgram();
    } else if (mode == "0") {
        MsgBoxKu::ShowBox(ctx, text, MsgBoxKu::Critical, "Informasi");
    }
}
const Handles<&OnNotice> notice;

// "u": empty mode shows the text, "1" capitalised with the exclamation icon, "2" is a forced
// exit.
void OnUserNotice(AppContext& ctx, const msg::UserNotice& m)
{
    const std::string& text = m.text;
    const std::string& mode = m.mode;
    if (mode.empty()) {
        // A refused password change tells its reason this way before its answer, which may
        // arrive while this box is open.
        if (frmPassword* form = frmPassword::of(ctx))
            form->noticeWhileWaiting(fromWire(text));
        MsgBoxKu::ShowBox(ctx, text, MsgBoxKu::Information, "");
    } else if (mode == "1") {
        MsgBoxKu::ShowBox(ctx, msg::Capitalise(text), MsgBoxKu::Exclamation, "");
    } else if (mode == "2") {
        frmTemp& temp = ctx.temp();
        temp.Timer1.stop();
        temp.Timer_HB.stop();
        ctx.g.ConnectionClosing = true;
        temp.Winsock1.close();
        MsgBoxKu::ShowBox(ctx, msg::Capitalise(text), MsgBoxKu::Exclamation, "PERHATIAN");
        ctx.endProgram();
    }
}
const Handles<&OnUserNotice> userNotice;

} // namespace MessageHandler
