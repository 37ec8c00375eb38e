// Where the main window and the Incoming Call box are put from, and saved to,
// in section "Positions" of the settings file.
#pragma once

#include "platform/window.h"

namespace calls {

// Moves the window's top-left corner to the saved place (the defaults when a
// key is missing), fitted to the screens there are (FitWindowOnScreen): a
// place that would leave it mostly off them puts it on the nearest one, and
// a window larger than that screen's usable area comes wholly onto it.
void RestoreWindowPlace(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                        int defaultTop);
// As RestoreWindowPlace, and a resizable window also takes its saved size in
// pixels (missing keys: its template's size), shrunk to the screen's usable
// area when larger.
void RestoreWindowPlaceAndSize(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                               int defaultTop, const char* widthKey, const char* heightKey);

// Writes where the window's top-left corner is when neither minimized nor
// maximized, each as "%d".
void SaveWindowPlace(HWND window, const char* leftKey, const char* topKey);

// Writes its size as it is when neither minimized nor maximized, as "%d".
void SaveWindowSize(HWND window, const char* widthKey, const char* heightKey);

}  // namespace calls
