// The millisecond clock: the real monotonic clock, or a virtual one for tests
// that moves only when the loop has nothing else to run.
#include "platform/internal.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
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

namespace {

void Wait(std::uint32_t ms, bool stopEndsIt) {
  if (stopEndsIt && S().stopRequested) return;
  if (S().virtualClock) {
    S().virtualNow += ms;  // timers that fell due fire once, afterwards
    return;
  }
  // Qt goes on drawing the windows and answering the window manager, so the
  // desktop does not take Vantu for hung; clicks and keys wait in Qt's queue
  // until the wait is over, and none of our messages is dispatched: our
  // queue and timers are served only by our own loops. The wait sleeps in
  // Qt's event wait until the deadline's timer or a window event wakes it.
  using std::chrono::steady_clock;
  const steady_clock::time_point end = steady_clock::now() + std::chrono::milliseconds(ms);
  for (steady_clock::time_point now = steady_clock::now(); now < end && !(stopEndsIt && S().stopRequested);
       now = steady_clock::now()) {
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
    deadline.start(static_cast<int>(std::min<std::int64_t>(left, 24 * 3600 * 1000)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

// A stop (the program is told to end) cuts the wait short: a long dial wait
// must not hold up a logout.
void BlockingWait(std::uint32_t ms) { Wait(ms, true); }

void BlockingWaitThroughStop(std::uint32_t ms) { Wait(ms, false); }

void ScheduleWakeAt(std::uint32_t tickMs) {
  // The tick wraps at 32 bits; a wake is at most about 24 days ahead.
  std::uint64_t now = NowMs();
  auto delta = static_cast<std::int32_t>(tickMs - static_cast<std::uint32_t>(now));
  S().wakes.push_back(delta > 0 ? now + std::uint64_t(delta) : now);
}
