// The millisecond clock: the real monotonic clock, or a virtual one for tests
// that moves only when the loop has nothing else to run.
#include "platform/internal.h"

#include <QCoreApplication>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform::internal {

namespace {

constexpr std::uint64_t kDayMs = 24ull * 3600 * 1000;

class RealClock final : public Clock {
 public:
  bool isVirtual() const override { return false; }

  std::uint64_t now() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
  }

  // Qt goes on drawing the windows and answering the window manager, so the
  // desktop does not take Vantu for hung; clicks and keys wait in Qt's queue
  // until the wait is over, and none of our messages is dispatched: our
  // queue and timers are served only by our own loops. The wait sleeps in
  // Qt's event wait until the deadline's timer or a window event wakes it.
  void wait(std::uint32_t ms, bool stopEndsIt) override {
    using std::chrono::steady_clock;
    const steady_clock::time_point end = steady_clock::now() + std::chrono::milliseconds(ms);
    for (steady_clock::time_point now = steady_clock::now(); now < end && !(stopEndsIt && S().stopRequested);
         now = steady_clock::now()) {
      QTimer deadline;
      deadline.setSingleShot(true);
      deadline.setTimerType(Qt::PreciseTimer);
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
      deadline.start(static_cast<int>(std::min<std::int64_t>(left, kDayMs)));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
  }

  void sleepUntilWork() override {
    State& s = S();
    CheckWatched();
    const std::uint64_t current = now();
    const std::optional<std::uint64_t> next = NextDeadline();
    if (next && *next <= current) return;
    // A timer only for a deadline: without one the descriptors and Qt's
    // events are what can wake the loop.
    std::optional<QTimer> wake;
    if (next) {
      wake.emplace();
      wake->setSingleShot(true);
      wake->setTimerType(Qt::PreciseTimer);
      wake->start(static_cast<int>(std::min<std::uint64_t>(*next - current, kDayMs)));
    }
    EnableNotifiers(!IdleTurnHeld());
    s.fdActivity = false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EnableNotifiers(false);
  }

  bool wakesOnDescriptors() const override { return true; }
};

class VirtualClock final : public Clock {
 public:
  bool isVirtual() const override { return true; }
  std::uint64_t now() const override { return now_; }
  void advanceTo(std::uint64_t ms) override { now_ = std::max(now_, ms); }
  void wait(std::uint32_t ms, bool /*stopEndsIt*/) override {
    now_ += ms;
  }  // timers that fell due fire once, afterwards

  void sleepUntilWork() override {
    if (!IdleTurnHeld() && CheckWatched()) return;
    if (const std::optional<std::uint64_t> next = NextDeadline()) {
      // A deadline that never moves the clock while nothing runs is a spin.
      if (*next > now_)
        stuckRounds_ = 0;
      else if (++stuckRounds_ > 100000)
        Fail("the loop spins on a deadline that is due and never taken");
      advanceTo(*next);
      idleRounds_ = 0;
      return;
    }
    // Nothing can ever fall due: only a descriptor or a real Qt event can help.
    std::vector<pollfd> fds;
    if (!IdleTurnHeld())
      for (auto& w : S().watched) fds.push_back(pollfd{w.first, POLLIN, 0});
    poll(fds.data(), fds.size(), 10);
    PumpQtEvents();
    if (++idleRounds_ > 1000)  // about ten seconds
      Fail("the loop waits for nothing under the virtual clock (a modal dialog without a scripted answer?)");
  }

  bool wakesOnDescriptors() const override { return false; }

  void checkModalLoop(std::uint64_t start) const override {
    if (now_ - start > kDayMs) Fail("a modal loop ran a whole virtual day without ending");
  }

  void reset() override { *this = VirtualClock(); }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "vantu platform: %s\n", what);
    std::abort();
  }

  std::uint64_t now_ = 1000000;
  int idleRounds_ = 0;
  int stuckRounds_ = 0;
};

}  // namespace

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }
std::unique_ptr<Clock> MakeVirtualClock() { return std::make_unique<VirtualClock>(); }

std::optional<std::uint64_t> NextDeadline() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : S().timers)
    if (!next || t.due < *next) next = t.due;
  // A wake that fell due is for the idle read, which a modal loop that holds
  // it back does not run: there it waits instead of waking that loop again.
  const std::uint64_t now = NowMs();
  const bool modal = IdleTurnHeld();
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

}  // namespace platform::internal

using namespace platform::internal;

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(NowMs()); }

// A stop (the program is told to end) cuts the wait short: a long dial wait
// must not hold up a logout.
void BlockingWait(std::uint32_t ms) {
  if (S().stopRequested) return;
  S().clock->wait(ms, true);
}

void BlockingWaitThroughStop(std::uint32_t ms) { S().clock->wait(ms, false); }

void ScheduleWakeAt(std::uint32_t tickMs) {
  // The tick wraps at 32 bits; a wake is at most about 24 days ahead.
  std::uint64_t now = NowMs();
  auto delta = static_cast<std::int32_t>(tickMs - static_cast<std::uint32_t>(now));
  S().wakes.push_back(delta > 0 ? now + std::uint64_t(delta) : now);
}
