// The Network Settings dialog ("NetworkSettingsBox"): whether Vantu serves its
// calls to NCID clients and on which address and port, and the NCID server it
// takes calls from. OK applies for this run, Save applies and writes the
// section "Network Settings". The dialog ends with 1 when the settings were
// applied (the caller then restarts the network), 0 when cancelled.
#pragma once

#include "platform/window.h"

LRESULT NETWORKSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
