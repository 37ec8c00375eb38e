// Saving the call log when the program is told to stop: no question can be
// asked, and no row may be lost.
#pragma once

#include "platform/window.h"

namespace app {

// When the log has unsaved rows: saves them to the current log when that is
// safe (SaveUnsavedRowsIfSafe: never over a file it could not read, one
// another Vantu holds, one changed since, or one that would grow too large);
// otherwise writes the unsaved rows alone to a new file in the data folder,
// "UNSAVED-YYYYMMDD-HHMMSS.LOG" (a number added when that name is taken), and
// prints its path on standard error. Should even that fail, the unsaved rows
// themselves go to standard error, and stay in the recovery file. Boxes shown
// on the way end at once, as every box does after a stop.
void SaveRowsBeforeStop(HWND window);

}  // namespace app
