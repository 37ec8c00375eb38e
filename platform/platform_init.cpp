// Platform lifetime: the Qt application, the shared state and the table of
// live windows.
#include "platform/internal.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <vector>

namespace platform::internal {

void CloseHelp();

State& S() {
  static State state;
  return state;
}

HWND AddWindow(std::shared_ptr<WindowObject> obj) {
  State& s = S();
  HWND h = reinterpret_cast<HWND>(++s.lastHandle);
  obj->handle = h;
  s.windows.emplace(h, std::move(obj));
  return h;
}

WindowObject* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<WindowObject> Pin(HWND hwnd) {
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? nullptr : it->second;
}

HWND FromWidget(QWidget* widget) {
  // Walk up within one window only: a drop-down's popup is a window of its
  // own and keeps its native keyboard.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property("vantu_hwnd");
    if (v.isValid()) {
      auto hwnd = static_cast<HWND>(v.value<void*>());
      return Live(hwnd) ? hwnd : nullptr;
    }
    if (w->isWindow()) break;
  }
  return nullptr;
}

HWND TopLevelOf(HWND hwnd) {
  WindowObject* w = Find(hwnd);
  while (w && w->isControl) w = Find(w->parent);
  return w ? w->handle : nullptr;
}

void ResetPlatformState() {
  State& s = S();
  std::vector<HWND> tops = s.topLevels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
  s.watched.clear();
  s.stopNotifier.reset();
  s.stopRequested = false;
  CloseHelp();  // its widgets cannot outlive the application
  s.windows.clear();
  s.topLevels.clear();
  s.queue.clear();
  s.timers.clear();
  s.wakes.clear();
  s.dialogStack.clear();
  s.focus = nullptr;
  s.recentKeys.clear();
  s.accelTarget = nullptr;
  s.accel = nullptr;
  s.idleRead = nullptr;
  s.clock->reset();
}

}  // namespace platform::internal

using namespace platform::internal;

namespace {

std::unique_ptr<QApplication> g_app;

// Qt's own event loop rather than GLib's, in every thread Qt starts: the
// program waits on a handful of descriptors and timers, and GLib's loop adds
// its sources' prepare, check and dispatch rounds to every wake-up. Nothing
// here needs GLib's loop: the file dialogs are Qt's own, and so is D-Bus. A
// user's own QT_NO_GLIB is left as it is.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
  setenv("QT_NO_GLIB", "1", 0);
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

void InitPlatform(int& argc, char** argv, ClockKind clock) {
  State& s = S();
  s.clock = clock == ClockKind::Virtual ? MakeVirtualClock() : MakeRealClock();
  if (s.initialized) return;
  if (!QApplication::instance()) g_app = MakeApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallInputFilter();
  InstallAccessibility();
  s.initialized = true;
}

void ShutdownPlatform() {
  ResetPlatformState();
  g_app.reset();
  S().initialized = false;
}

bool UsingVirtualClock() { return S().clock->isVirtual(); }
