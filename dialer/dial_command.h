// The Dial command: the selected call of the log list, dialed back through
// the Dial box.
#pragma once

#include "platform/window.h"

namespace dialer {

// Reads the selected row of the main window's log list into DialNumber and
// runs the Dial box over the main window; refuses a row it cannot dial with
// the default beep (an empty row silently). Returns when the box has closed.
void DialSelectedCall(HWND mainWindow);

}  // namespace dialer
