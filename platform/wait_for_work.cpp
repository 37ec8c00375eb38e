// Sleeping until there is work: a Qt event, a due timer or wake, or a watched
// descriptor that turned readable; how the sleep goes is the clock's.
#include "platform/internal.h"

#include <QSocketNotifier>

#include <poll.h>

#include <memory>
#include <vector>

namespace platform::internal {

// A descriptor that hung up (a closed pseudo-terminal, an unplugged modem)
// is reported by poll forever, so watching it would spin.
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

void EnableNotifiers(bool on) {
  for (auto& [fd, notifier] : S().watched)
    if (notifier) notifier->setEnabled(on);
}

}  // namespace platform::internal

using namespace platform::internal;

void WaitForWork() {
  PumpQtEvents();
  if (!S().queue.empty()) return;
  S().clock->sleepUntilWork();
}

void WatchReadable(int fd) {
  State& s = S();
  if (fd < 0 || s.watched.count(fd)) return;
  std::unique_ptr<QSocketNotifier> notifier;
  if (s.clock->wakesOnDescriptors()) {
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
