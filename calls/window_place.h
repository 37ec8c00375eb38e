// Where the main window and the Incoming Call box are put from, and saved to,
// in section "Positions" of the settings file.
#pragma once

#include "platform/window.h"

namespace calls {

// Moves the window's top-left corner to the saved place (the defaults when a
// key is missing); a place that would leave it mostly off the screens there
// are puts it on the nearest one instead.
void RestoreWindowPlace(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                        int defaultTop);

// Writes where the window's top-left corner really is, each as "%d".
void SaveWindowPlace(HWND window, const char* leftKey, const char* topKey);

// Gives a resizable window its saved size in pixels; missing keys leave it
// at its template's size.
void RestoreWindowSize(HWND window, const char* widthKey, const char* heightKey);
// Writes its size as it is when neither minimized nor maximized, as "%d".
void SaveWindowSize(HWND window, const char* widthKey, const char* heightKey);

}  // namespace calls
