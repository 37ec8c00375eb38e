// The status line's second part, seen whatever the first says: the NCID
// server's and the MQTT broker's state and a pause of screening, each kept
// while it lasts.
#pragma once

#include "platform/window.h"

#include <string>

namespace app {

enum class StatusSidePart { kScreeningPause, kServer };

// Sets one part ("" takes it away); the parts show side by side.
void SetStatusSide(HWND mainWindow, StatusSidePart part, const std::string& text);

}  // namespace app
