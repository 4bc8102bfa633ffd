/*
 * Ends the program once over a lost connection; ConnectionClosing is set before the report, so a
 * call arriving meanwhile returns at once.
 */
#include "net/ConnectionLoss.h"

#include "net/Connection.h"
#include "net/ConnectionContext.h"

namespace Global {

void reportConnectionLost(ConnectionContext& ctx)
{
    if (ctx.g.ConnectionClosing)
        return;
    ctx.enableTableWindow();
    ctx.temp().Timer_HB.stop();
    ctx.g.ConnectionClosing = true;
    ctx.reportTrouble(ConnectionTrouble::Lost);
    ctx.endProgram();
}

} // namespace Global
