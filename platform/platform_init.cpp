// Platform lifetime: the Qt application and the shared state.
#include "platform/internal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform_internal {

void CloseHelp();

State& S() {
  static State state;
  return state;
}

bool Live(HWND hwnd) { return hwnd && S().live.count(hwnd) != 0; }

HWND FromWidget(QWidget* widget) {
  // Walk up within one window only: a drop-down's popup is a window of its
  // own and keeps its native keyboard.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property("vantu_hwnd");
    if (v.isValid()) {
      auto* hwnd = static_cast<HWND>(v.value<void*>());
      return Live(hwnd) ? hwnd : nullptr;
    }
    if (w->isWindow()) break;
  }
  return nullptr;
}

HWND TopLevelOf(HWND hwnd) {
  while (Live(hwnd) && hwnd->isControl) hwnd = hwnd->parent;
  return Live(hwnd) ? hwnd : nullptr;
}

}  // namespace platform_internal

using namespace platform_internal;

namespace {
QApplication* g_app = nullptr;
}

void InitPlatform(int& argc, char** argv, ClockKind clock) {
  State& s = S();
  s.virtualClock = clock == ClockKind::Virtual;
  if (s.initialized) return;
  if (!QApplication::instance()) g_app = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallInputFilter();
  s.initialized = true;
}

void ShutdownPlatform() {
  State& s = S();
  std::vector<HWND> tops = s.topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
  FreeDestroyedWindows();  // no loop is left to hold them
  for (int fd : [&] { std::vector<int> fds; for (auto& w : s.watched) fds.push_back(w.first); return fds; }())
    UnwatchReadable(fd);
  delete s.stopNotifier;
  s.stopNotifier = nullptr;
  CloseHelp();  // its widgets cannot outlive the application
  s.queue.clear();
  s.timers.clear();
  s.wakes.clear();
  delete g_app;
  g_app = nullptr;
  s.initialized = false;
}

bool UsingVirtualClock() { return S().virtualClock; }
