// The Screening Settings dialog ("ScreeningSettingsBox"): how the lists are
// matched, whether only known callers ring through, and what a blocked call
// on Vantu's own modem becomes. OK applies for this run, Save applies and
// writes the section "Screening".
#pragma once

#include "platform/window.h"

LRESULT SCREENINGSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
