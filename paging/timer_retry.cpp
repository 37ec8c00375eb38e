/*
 * Starts a window timer, asking after each failure whether to try again, until it starts or the
 * user gives up.
 */
#include "paging/timer_retry.h"

namespace paging {

bool StartTimerOrAsk(HWND window, UINT id, UINT periodMs, HWND boxOwner) {
  while (SetTimer(window, id, periodMs) == 0) {
    const int answer = MessageBox(
        boxOwner, "No Timers Available.  Close another application that is using a timer and Retry.",
        "Warning", MB_RETRYCANCEL | MB_ICONSTOP);
    if (answer != IDRETRY) return false;
  }
  return true;
}

}  // namespace paging
