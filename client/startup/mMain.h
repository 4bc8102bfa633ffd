#pragma once
// The program's entry: the application, the server address, the login window.

namespace mMain {

// Runs the client; returns the process exit code.
int Main(int argc, char** argv);

} // namespace mMain
