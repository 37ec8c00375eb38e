// The Modem Settings dialog ("ModemSettingsBox"): the two ports, the primary
// port's line settings and the modem's init string. OK reopens the ports the
// choices change and writes the section "Modem Settings"; there is no Save.
#pragma once

#include "platform/window.h"

LRESULT MODEMSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace dialogs {

// What the dialog keeps while open, as at start.
void ResetModemSettingsDialog();

}  // namespace dialogs
