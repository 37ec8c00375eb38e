#include "app/screening_pause.h"

#include "app/status_side.h"
#include "resources/resource_ids.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr UINT kPauseMs = 60 * 60 * 1000;
bool Paused = false;
std::string Until;  // "8:41 pm"

std::string ClockTimeIn(std::time_t seconds) {
  const std::time_t at = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&at, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d %s", hour, local.tm_min, local.tm_hour < 12 ? "am" : "pm");
  return text;
}

void ShowPauseItem(HWND mainWindow) {
  SetMenuItemText(mainWindow, IDM_PAUSE_SCREENING,
                  Paused ? "&Resume Screening" : "Pause &Screening for 1 Hour");
}

}  // namespace

bool app::ScreeningPaused() { return Paused; }

std::string app::ScreeningPauseText() { return Paused ? "Screening paused until " + Until + "." : ""; }

void app::ToggleScreeningPause(HWND mainWindow) {
  if (Paused) {
    EndScreeningPause(mainWindow);
    return;
  }
  // One timer of an hour: nothing runs while the pause lasts.
  if (SetTimer(mainWindow, IDT_SCREEN_PAUSE, kPauseMs) == 0) {
    SetDlgItemText(mainWindow, IDC_STATUS, "Could not pause screening: no timer was free.");
    return;
  }
  Paused = true;
  Until = ClockTimeIn(kPauseMs / 1000);
  ShowPauseItem(mainWindow);
  SetStatusSide(mainWindow, app::StatusSidePart::kScreeningPause, ScreeningPauseText());
}

void app::EndScreeningPause(HWND mainWindow) {
  KillTimer(mainWindow, IDT_SCREEN_PAUSE);
  Paused = false;
  ShowPauseItem(mainWindow);
  SetStatusSide(mainWindow, app::StatusSidePart::kScreeningPause, "");
  SetDlgItemText(mainWindow, IDC_STATUS, "Screening is on again.");
}

void app::ResetScreeningPause() {
  Paused = false;
  Until.clear();
}
