// SIGTERM, SIGINT and SIGHUP (a closed terminal, a logout) stop the program:
// every open box and dialog ends as if cancelled (a dial-back in progress is
// hung up), then the main window closes without asking, its unsaved rows
// saved first. The handler only writes to a pipe; the window services turn
// the pipe's readability into the stop (RequestStopWhenReadable), and the
// main loop's idle turn closes the window.
#pragma once

#include "platform/window.h"

namespace app {

// Installs the handlers: called first thing, before the caller-ID port is
// opened, so that no stop ends the program outright with the port open. A
// signal that comes before WatchCloseSignals waits in the pipe.
void InstallCloseSignals();
// Turns the pipe's readability into the stop; call once the platform is up.
void WatchCloseSignals();
// Empties the pipe of the stops a test sent (a test's reset); the handlers
// stay installed.
void ResetCloseSignals();

// The idle turn's part of a stop: once StopRequested holds, saves the rows
// that are not saved (SaveRowsBeforeStop) and destroys the main window, whose
// destruction step posts the quit. True when it did so.
bool CloseForStop(HWND mainWindow);

}  // namespace app
