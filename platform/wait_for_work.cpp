// Sleeping until there is work: a Qt event, a due timer or wake, or a watched
// descriptor that turned readable. Under the virtual clock time jumps instead.
#include "platform/internal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace platform_internal;

namespace {

// Drops descriptors that hung up (a closed pseudo-terminal, an unplugged
// modem): poll reports them forever, so watching them would spin. Returns
// whether a descriptor still watched has bytes waiting.
bool CheckWatched() {
  std::vector<int> gone;
  bool readable = false;
  for (auto& [fd, notifier] : S().watched) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) < 0) continue;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
      gone.push_back(fd);
    else if (p.revents & POLLIN)
      readable = true;
  }
  for (int fd : gone) UnwatchReadable(fd);
  // The idle read still has to see the hang-up: give it a turn.
  if (!gone.empty()) ScheduleWakeAt(GetTickCount());
  return readable;
}

// Descriptors wake the loop only where the idle read can run.
void EnableNotifiers(bool on) {
  for (auto& [fd, notifier] : S().watched)
    if (notifier) notifier->setEnabled(on);
}

void WaitVirtual() {
  State& s = S();
  static int idleRounds = 0;
  static int stuckRounds = 0;
  if (!InModalLoop() && CheckWatched()) return;
  if (auto next = NextDeadline()) {
    // A deadline that never moves the clock while nothing runs is a spin.
    if (*next > NowMs())
      stuckRounds = 0;
    else if (++stuckRounds > 100000) {
      std::fprintf(stderr, "vantu platform: the loop spins on a deadline that is due and never taken\n");
      std::abort();
    }
    AdvanceVirtualTo(*next);
    idleRounds = 0;
    return;
  }
  // Nothing can ever fall due: only a descriptor or a real Qt event can help.
  std::vector<pollfd> fds;
  if (!InModalLoop())
    for (auto& w : s.watched) fds.push_back(pollfd{w.first, POLLIN, 0});
  poll(fds.data(), fds.size(), 10);
  PumpQtEvents();
  if (++idleRounds > 1000) {  // about ten seconds
    std::fprintf(stderr,
                 "vantu platform: the loop waits for nothing under the virtual clock "
                 "(a modal dialog without a scripted answer?)\n");
    std::abort();
  }
}

void WaitReal() {
  State& s = S();
  CheckWatched();
  std::uint64_t now = NowMs();
  auto next = NextDeadline();
  if (next && *next <= now) return;
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  if (next) wake.start(static_cast<int>(std::min<std::uint64_t>(*next - now, 24u * 3600 * 1000)));
  EnableNotifiers(!InModalLoop());
  s.fdActivity = false;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EnableNotifiers(false);
}

}  // namespace

void WaitForWork() {
  PumpQtEvents();
  if (!S().queue.empty()) return;
  if (S().virtualClock)
    WaitVirtual();
  else
    WaitReal();
}

void WatchReadable(int fd) {
  State& s = S();
  if (fd < 0 || s.watched.count(fd)) return;
  std::unique_ptr<QSocketNotifier> notifier;
  if (!s.virtualClock) {
    notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    notifier->setEnabled(false);
    QSocketNotifier* n = notifier.get();
    QObject::connect(n, &QSocketNotifier::activated, n, [n] {
      S().fdActivity = true;
      n->setEnabled(false);  // level-triggered: enabled again by the next wait
    });
  }
  s.watched[fd] = std::move(notifier);
}

void UnwatchReadable(int fd) {
  auto& watched = S().watched;
  watched.erase(fd);
}

bool IsWatchedReadable(int fd) { return S().watched.count(fd) != 0; }

void RequestStopWhenReadable(int fd) {
  State& s = S();
  if (fd < 0 || s.stopNotifier) return;
  // Always enabled, so the stop reaches modal loops too; once is enough.
  s.stopNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(s.stopNotifier.get(), &QSocketNotifier::activated, s.stopNotifier.get(), [] {
    S().stopNotifier->setEnabled(false);
    RequestStop();
  });
}
