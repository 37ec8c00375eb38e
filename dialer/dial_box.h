// The Dial box: offers the number of DialNumber in up to three dialing forms,
// dials the chosen one on SecondaryPort, and hangs up 15 seconds later (or on
// Cancel) so the call goes on over the handset.
#pragma once

#include "platform/window.h"

// Handles the box's opening, its buttons and its hang-up timer; reports every
// other message as not handled. The box always ends with the result 0, and
// never leaves the line off the hook once the modem accepted a dial.
LRESULT DIALDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
