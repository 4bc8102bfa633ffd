#pragma once
// The program's entry: the application, the server address, the login window.

#include <functional>

class AppContext;
class frmLogin;

namespace mMain {

// Runs the client; returns the process exit code.
// wireLogin, when given, sets the login form's hooks before it loads.
int Main(int argc, char** argv, const std::function<void(AppContext&, frmLogin&)>& wireLogin = {});

} // namespace mMain
