/*
 * Remembers both texts, even while there is no window, and rejoins them in enum order at each
 * change, so the pause comes before the server.
 */
#include "app/status_side.h"

#include "resources/resource_ids.h"

#include <array>

namespace {

std::array<std::string, 2> Parts;

}  // namespace

void app::SetStatusSide(HWND mainWindow, StatusSidePart part, const std::string& text) {
  Parts[static_cast<std::size_t>(part)] = text;
  std::string shown;
  for (const std::string& p : Parts) {
    if (p.empty()) continue;
    if (!shown.empty()) shown += "  ";
    shown += p;
  }
  if (IsWindow(mainWindow)) SetDlgItemSideText(mainWindow, IDC_STATUS, shown);
}
