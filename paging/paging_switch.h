// The paging switch: the main window's ON/OFF button, Alt+P, and the Tab key
// on the button.
#pragma once

#include "platform/window.h"

// Switches all forwarding off (remembering which kinds were on, and offering
// to drop the pages already queued) or brings the remembered kinds back, then
// writes the three forward flags.
void TogglePaging(HWND mainWindow);

LRESULT BUTTONPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

namespace paging {

// Alt+P: the button looks pressed for 125 ms, then TogglePaging.
void PressPagingButton(HWND mainWindow);
// "ON" when any forward flag is set, else "OFF".
void ShowPagingState(HWND mainWindow);
// Installs BUTTONPROC on the button, keeping its own procedure to pass on to.
void SubclassPagingButton(HWND button);

}  // namespace paging
