// The General Settings dialog ("GeneralSettingsBox"): whether, how long and
// in which style the Incoming Call box shows, whether the log is saved after
// each row and whether paging outcomes are logged. OK applies for this run,
// Save applies and writes the section "General Settings".
#pragma once

#include "platform/window.h"

LRESULT GENERALSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace dialogs {

// What the dialog keeps while open, as at start.
void ResetGeneralSettingsDialog();

}  // namespace dialogs
