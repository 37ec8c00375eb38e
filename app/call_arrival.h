// A call as the decoders or an NCID server hand it on: told to the NCID
// clients and the desktop the moment it arrives, then completed (Incoming
// Call box, log row, page) once the calls ahead of it are, in the order they
// came (a blocked call is logged and hung up at once). The Incoming Call box
// lets input go on, so a call can arrive while another's box is open.
#pragma once

#include "platform/window.h"

#include <string>
#include <vector>

namespace app {

// The main window's handler of UM_CALL_READY, for the call in CallRecord.
void TakeReadyCall(HWND mainWindow);

// The log rows of the calls waiting for the box ahead of them, newest first.
std::vector<std::string> WaitingCallRows();

// No call waiting, none being completed, as at start.
void ResetCallArrival();

}  // namespace app
