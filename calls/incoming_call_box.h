// The Incoming Call box: a small modal box that shows the call and closes
// itself after DisplayDelay seconds, opening where the user last left it.
#pragma once

#include "platform/window.h"

#include <cstdint>

// Seconds left before the open box closes itself.
extern std::uint16_t DisplayCountdown;

// Runs the box from templateName over the main window; returns once it closed.
void ShowIncomingCallBox(HWND mainWindow, const char* templateName);

LRESULT INCOMINGCALLDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

namespace calls {

// The template for a box size and a choice of fields.
const char* IncomingCallTemplateName(int boxSize, int boxIncludes);

// Closes the open Incoming Call box as its OK button does; nothing when none is open.
void CloseIncomingCallBox();

// Every global of the calls module as at start: no countdown under way.
void ResetCallsState();

}  // namespace calls
