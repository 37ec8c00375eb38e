// The Paging Settings dialog ("PagingSettingsBox"): the pager's number, the
// redials and delays, which calls are forwarded, the pager codes and the
// layout of the digits, with three live samples. The fields act on Settings
// as the user types, so a page falling due meanwhile uses them; OK keeps
// them for this run, Save also writes the section "Paging Settings", and
// Cancel or the close box puts back what the dialog opened with.
#pragma once

#include "platform/window.h"

LRESULT PAGINGSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace dialogs {

// What the dialog keeps while open, as at start.
void ResetPagingSettingsDialog();

}  // namespace dialogs
