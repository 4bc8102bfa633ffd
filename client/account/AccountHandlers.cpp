#include "account/AccountHandlers.h"

#include "account/frmPassword.h"

namespace MessageHandler {

void OnPasswordChanged(AppContext& ctx, const msg::Message& m)
{
    if (frmPassword* form = frmPassword::of(ctx))
        form->PasswordChanged(m.field(1));
}

} // namespace MessageHandler
