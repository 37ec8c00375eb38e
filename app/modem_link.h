// The main window's side of the modem: the ports opened while the window is
// created and closed when it is destroyed, and the idle read of the loop. In
// between, a caller-ID modem that goes away (its port hangs up) or was
// missing at start-up is shown on the status line as "Modem disconnected -
// waiting for it" and looked for every few seconds; once it is back its port
// is opened as at start-up and the status line reads "Waiting for Call".
#pragma once

#include "platform/window.h"

namespace app {

// Points the caller-ID code and modem control at the window services and the
// main window (hMainWindow). Done once, before the main window is built.
void InstallHostServices();

// Without reportMissingModem a modem missing at start-up shows no box.
void OpenPortsForMainWindow(HWND window, bool reportMissingModem = true);
void ClosePortsForMainWindow(HWND window);
// The caller-ID port no longer kept open, no reopen due, no bytes or rings seen.
void ResetModemLink();

// One idle turn: reads at most 128 bytes that the primary port has already
// received and hands them to the framing, or looks for a missing modem when
// its time has come, or completes a labelled report the modem left
// unfinished once it has been quiet for a second. True when it got bytes or
// completed a report.
bool IdleReadPrimaryPort();

// The rings of the call on the caller-ID line so far, 0 between calls. A
// call that rings twice without caller ID is logged at its second ring as
// "NO CALLER ID"; three such calls in a row, after caller ID was seen, name
// the modem on the status line and the desktop and send it its init string
// again.
int RingsThisCall();

}  // namespace app
