// The window program's entry: the front (main.cpp) loads the window program,
// a private shared module holding the window layer and everything above the
// serial port, once it has opened the caller-ID port, and calls this.
#pragma once

#include "app/command_line.h"
#include "serial/modem_control.h"

// Runs Vantu as main() did before the front: the window services, one Vantu
// per log, the main window and its loop; returns the exit status. early is
// the caller-ID port the front opened (or why it could not).
extern "C" int VantuWindowMain(int argc, char** argv, const app::CommandLine& line,
                               const serial::EarlyPrimaryPort& early);
namespace app {

using WindowMainFunction = decltype(&VantuWindowMain);
inline constexpr const char* kWindowMainSymbol = "VantuWindowMain";

}  // namespace app
