// The main window of class "Vantu": its window procedure with the creation
// and destruction steps, the command table and the About box.
#pragma once

#include "platform/window.h"

namespace app {

// The one main window, from its creation on; nullptr before.
extern HWND hMainWindow;

// Whether the main window was maximized when it last closed or was minimized.
bool MainWindowSavedMaximized();

// After the current log was opened: its recovered calls ("N unsaved calls
// recovered") stay on the status line after the modem's state until the
// first call.
void NoteRecoveredCalls(HWND window);

}  // namespace app

LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
