#pragma once
// The program's entry: the application, the server address, the login window.

#include <functional>
#include <memory>

class ClientContext;
class frmLogin;

namespace mMain {

// Runs the client; returns the process exit code. makeContext builds the program's context once
// the application object stands; wireLogin, when given, sets the login form's hooks before it loads.
int Main(int argc, char** argv, const std::function<std::unique_ptr<ClientContext>()>& makeContext,
         const std::function<void(ClientContext&, frmLogin&)>& wireLogin = {});

} // namespace mMain
