/*
 * Holds screening off for a set time with one timer, and shows the pause in the menu and the
 * status area. The end is kept twice, as clock text to show and as a tick count to measure from.
 * The timer's message has to lead to EndScreeningPause, since the time running out does not clear
 * Paused by itself.
 */
#include "app/screening_pause.h"

#include "app/status_side.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kToggledPauseMinutes = 60;
bool Paused = false;
std::string Until;               // "8:41 pm"
std::uint32_t PauseEndTick = 0;  // on the program's clock, as the timer runs

std::string ClockTimeIn(std::time_t seconds) {
  const std::time_t at = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&at, &local);
  // Hours 0 and 12 both become 12: 0:05 is "12:05 am", 20:41 is "8:41 pm".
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
  PauseScreeningFor(mainWindow, kToggledPauseMinutes);
}

bool app::PauseScreeningFor(HWND mainWindow, int minutes) {
  // 60 minutes are 3600000 ms. minutes must be from 1 to 35791, the most whose milliseconds fit
  // the signed 32-bit difference taken in ScreeningPauseSecondsLeft.
  const UINT ms = static_cast<UINT>(minutes) * 60 * 1000;
  // One timer for the whole pause: nothing runs while it lasts.
  if (SetTimer(mainWindow, IDT_SCREEN_PAUSE, ms) == 0) {
    SetDlgItemText(mainWindow, IDC_STATUS, "Could not pause screening: no timer was free.");
    return false;
  }
  Paused = true;
  Until = ClockTimeIn(ms / 1000);
  PauseEndTick = GetTickCount() + ms;
  ShowPauseItem(mainWindow);
  SetStatusSide(mainWindow, app::StatusSidePart::kScreeningPause, ScreeningPauseText());
  return true;
}

long app::ScreeningPauseSecondsLeft() {
  // The unsigned difference stays right when the tick count wraps: an end at 1000 seen from
  // 4294966296 is 2000 ms, so 2 s. Past the end the signed value is negative and gives 0; 1999 ms
  // give 1.
  return Paused ? std::max(0L, static_cast<long>(static_cast<std::int32_t>(PauseEndTick - GetTickCount()))) /
                      1000
                : 0;
}

void app::EndScreeningPause(HWND mainWindow) {
  KillTimer(mainWindow, IDT_SCREEN_PAUSE);
  Paused = false;
  ShowPauseItem(mainWindow);
  SetStatusSide(mainWindow, app::StatusSidePart::kScreeningPause, "");
  SetDlgItemText(mainWindow, IDC_STATUS, "Screening is on again.");
}

void app::ResetScreeningPause() {
  // PauseEndTick may keep its value, as it is read only while Paused is true.
  Paused = false;
  Until.clear();
}
