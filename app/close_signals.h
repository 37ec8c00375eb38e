// SIGTERM and SIGINT stop the program: every open box and dialog ends as if
// cancelled, then the main window closes without asking, its unsaved rows
// saved first. The handler only writes to a pipe; the window services turn
// the pipe's readability into the stop (RequestStopWhenReadable), and the
// main loop's idle turn closes the window.
#pragma once

#include "platform/window.h"

namespace app {

// Installs the handlers and watches the pipe, then lets through the signals
// the front held (HoldCloseSignals). Call after the platform is up.
void InstallCloseSignals();

// The idle turn's part of a stop: once StopRequested holds, saves the rows
// that are not saved (SaveRowsBeforeStop) and destroys the main window, whose
// destruction step posts the quit. True when it did so.
bool CloseForStop(HWND mainWindow);

}  // namespace app
