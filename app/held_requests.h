// What the tray and the notifications ask of the main window, which they do
// whatever box is open: a dial-back of a call still in its Incoming Call box
// (no row in the list yet), a dial-back while a page's countdown box is up,
// and Exit while a call is not logged yet. Such a request waits for that box
// and is carried out once it has closed.
#pragma once

#include "platform/window.h"

#include <string>
#include <vector>

namespace app {

// Dials the newest row of the list that reads row, as a double-click on it
// would. While a call's Incoming Call box is open, that box closes first so
// the call is logged; while a page's countdown box is up, the dial waits for
// the page (the box stays in sight and the page goes out first). A row that
// is no longer in the list is said on the status line.
void RequestDialBack(HWND mainWindow, const std::string& row);

// Exit from the tray. While a call's Incoming Call box is open the box closes
// first, so that the call is in the list when Exit asks whether to save it.
void RequestExit(HWND mainWindow);

// Whether a dial-back or Exit waits.
bool RequestHeld();

// After a call was completed or a page tick has ended: a request that waited
// is carried out, or waits on for the box still open.
void CarryOutHeldRequests(HWND mainWindow);

// The calls the tray offers, newest first: calls waiting for a box, the call
// in its Incoming Call box (neither logged yet), then the call rows of the
// current log.
std::vector<std::string> RecentCallRows(HWND mainWindow, int count);

// Nothing waits, as at start.
void ResetHeldRequests();

}  // namespace app
