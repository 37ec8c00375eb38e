// The millisecond clock: the real monotonic clock, or a virtual one for tests
// that moves only when the loop has nothing else to run.
#include "platform/internal.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace platform_internal {

std::uint64_t NowMs() {
  if (S().virtualClock) return S().virtualNow;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
}

void AdvanceVirtualTo(std::uint64_t ms) {
  if (S().virtualClock && ms > S().virtualNow) S().virtualNow = ms;
}

std::optional<std::uint64_t> NextDeadline() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : S().timers)
    if (!next || t.due < *next) next = t.due;
  // A wake that fell due is for the idle read, which no modal loop runs: there
  // it waits for the outermost loop instead of waking the modal one again.
  const std::uint64_t now = NowMs();
  const bool modal = S().modalDepth > 0;
  for (std::uint64_t w : S().wakes)
    if (!(modal && w <= now) && (!next || w < *next)) next = w;
  return next;
}

void DropDueWakes() {
  auto& wakes = S().wakes;
  std::uint64_t now = NowMs();
  wakes.erase(std::remove_if(wakes.begin(), wakes.end(), [now](std::uint64_t w) { return w <= now; }),
              wakes.end());
}

}  // namespace platform_internal

using namespace platform_internal;

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(NowMs()); }

void BlockingWait(std::uint32_t ms) {
  if (S().virtualClock) {
    S().virtualNow += ms;  // timers that fell due fire once, afterwards
    return;
  }
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void ScheduleWakeAt(std::uint32_t tickMs) {
  // The tick wraps at 32 bits; a wake is at most about 24 days ahead.
  std::uint64_t now = NowMs();
  auto delta = static_cast<std::int32_t>(tickMs - static_cast<std::uint32_t>(now));
  S().wakes.push_back(delta > 0 ? now + std::uint64_t(delta) : now);
}
