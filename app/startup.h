// Start-up: the window class, the main window, the first log, and the loop.
#pragma once

#include "platform/window.h"

#include <string>

namespace app {

// Steps up to the loop, with the settings loaded (LoadSettings): builds and
// shows the main window, opens the first log (the file named by commandLine,
// else DEFAULT.LOG) and returns the main window. showState is one of the SW_*
// values.
HWND StartVantu(const std::string& commandLine, int showState);
// The accelerator table loaded by StartVantu.
HACCEL VantuAccelerators();

// One idle turn of the main loop: reads the primary port; after a stop, once
// the port has nothing more, closes the main window without asking. True
// when it found work.
bool VantuIdleTurn();

// Every global of the program, module by module, as before StartVantu: what
// a test's reset runs after the window services' own. The services the
// program installs (host, serial UI, device opener) stay as they are.
void ResetVantuState();

// StartVantu, then the message loop until the quit message; returns its code.
int RunVantu(const std::string& commandLine, int showState);

}  // namespace app
