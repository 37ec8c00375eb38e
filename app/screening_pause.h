// "Pause Screening for 1 Hour": every call rings through until one timer of
// the main window ends the pause, and the status line's second part says
// until when.
#pragma once

#include "platform/window.h"

#include <string>

namespace app {

enum : UINT { IDT_SCREEN_PAUSE = 7 };

bool ScreeningPaused();
// Pauses screening for an hour, or ends the pause when it is on.
void ToggleScreeningPause(HWND mainWindow);
// Pauses screening for minutes (1 or more) from now, in place of any pause
// on; false, the status line saying why, when no timer was free.
bool PauseScreeningFor(HWND mainWindow, int minutes);
// The seconds left of the pause; 0 when screening is not paused.
long ScreeningPauseSecondsLeft();
// The main window's IDT_SCREEN_PAUSE: the pause is over.
void EndScreeningPause(HWND mainWindow);
// "Screening paused until 8:41 pm.", or "" when it is not paused.
std::string ScreeningPauseText();

// No pause, for a fresh start in tests.
void ResetScreeningPause();

}  // namespace app
