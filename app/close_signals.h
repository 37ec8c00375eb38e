// SIGTERM and SIGINT ask the main window to close, as its close box does. The
// handler only writes to a pipe that wakes the main loop; the loop's idle turn
// then posts the close request.
#pragma once

// Installs the handlers and watches the pipe. Call after the platform is up.
void InstallCloseSignals();
// True once for each batch of signals that arrived since the last call.
bool TakeCloseSignal();
