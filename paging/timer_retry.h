// Starting a window timer when the system may have none left.
#pragma once

#include "platform/window.h"

namespace paging {

// Starts (or restarts) timer id of window. While no timer can be had, asks
// "No Timers Available..." with Retry and Cancel in a box owned by boxOwner.
// False when the user chose Cancel.
bool StartTimerOrAsk(HWND window, UINT id, UINT periodMs, HWND boxOwner);

}  // namespace paging
