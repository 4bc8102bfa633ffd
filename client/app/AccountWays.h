#pragma once
// The login form's ways into the account windows (registration, password reset).

class ClientContext;
class frmLogin;

namespace app {

// Sets the login form's hooks that open the account windows.
void wireLoginForm(ClientContext& ctx, frmLogin& login);

} // namespace app
