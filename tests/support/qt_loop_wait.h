// Runs Qt's event loop in a test until a condition holds, for code woken by
// the loop (sockets, timers). Generous by default: the tests must pass on a
// slow, loaded machine.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

namespace test_support {

// False when timeoutMs passed first.
inline bool RunQtLoopUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

}  // namespace test_support
