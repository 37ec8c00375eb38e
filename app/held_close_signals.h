// The stop signals (SIGTERM, SIGINT) held back, not obeyed outright, until
// the window program has installed its handlers (InstallCloseSignals lets
// them through then): the front has the caller-ID port open while the window
// program loads, and a stop in that time must still close the program as a
// stop does (the modem reset as the settings say, the port closed, exit 0).
// Threads started meanwhile keep them held, so they reach the main thread.
#pragma once

namespace app {

void HoldCloseSignals();
void LetCloseSignalsThrough();

}  // namespace app
