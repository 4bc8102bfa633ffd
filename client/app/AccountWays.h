#pragma once
// The login form's ways into the account windows (registration, password reset).

class AppContext;
class frmLogin;

namespace app {

// Sets the login form's hooks that open the account windows, and the hook that connects the
// table window's bank menu once it is loaded.
void WireLoginForm(AppContext& ctx, frmLogin& login);

} // namespace app
