// Window timers: one per (window, id); each due timer gives one WM_TIMER.
#include "platform/internal.h"

#include <algorithm>

namespace platform::internal {

bool TakeDueTimer(Msg* msg) {
  std::uint64_t now = NowMs();
  Timer* best = nullptr;
  for (Timer& t : S().timers)
    if (t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.order < best->order)))
      best = &t;
  if (!best) return false;
  // The next period counts from now, so a late timer does not pile up ticks.
  best->due = now + best->period;
  *msg = Msg{best->hwnd, WM_TIMER, best->id, 0};
  return true;
}

void KillTimersOf(HWND hwnd) {
  auto& timers = S().timers;
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
      timers.end());
}

}  // namespace platform::internal

using namespace platform::internal;

UINT SetTimer(HWND hwnd, UINT id, UINT periodMs) {
  State& s = S();
  if (Seam().TimerStartFails()) return 0;  // a test's "no timer left"
  if (!Live(hwnd) || id == 0) return 0;
  std::uint32_t period = std::max<UINT>(periodMs, 1);
  std::uint64_t due = NowMs() + period;
  for (Timer& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = period;
      t.due = due;
      t.order = ++s.timerOrder;
      return id;
    }
  }
  s.timers.push_back(Timer{hwnd, id, period, due, ++s.timerOrder});
  return id;
}

bool KillTimer(HWND hwnd, UINT id) {
  auto& timers = S().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}
