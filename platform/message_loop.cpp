// The message queue and the loops that empty it.
#include "platform/internal.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace platform::internal {

// PeekMessage calls this before it reads the queue, so a message posted by a Qt handler is found
// in the same call.
void PumpQtEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Returns false only for WM_QUIT, which is left to the calling loop. The others are offered in
// turn to the accelerators, F1 help, the dialog keys and the window's procedure, and the first
// taker ends it. RunModalLoop passes outermost as false, so the main window's accelerators do not
// fire under a dialog.
bool DeliverMessage(const Msg& msg, bool outermost) {
  State& s = S();
  if (msg.message == WM_QUIT) return false;
  if (outermost && s.accel && TranslateAccelerator(s.accelTarget, s.accel, msg)) return true;
  // The low bits of lParam hold key modifiers (1 is Alt, 4 is Control, as in
  // TranslateAccelerator); F1 with any of the three set is not help.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1 && (msg.lParam & 7) == 0) {
    SendMessage(TopLevelOf(msg.hwnd), WM_HELP, 0, 0);
    return true;
  }
  if (HandleDialogKey(msg)) return true;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

ModalScope::ModalScope(HWND disabledOwner, HWND dialog)
    : ownerTop_(TopLevelOf(disabledOwner)),
      dialog_(dialog),
      holdsIdle_(!(Find(dialog) && Find(dialog)->letsIdleRun)),
      programWasActive_(GetActiveWindow() != nullptr) {
  State& s = S();
  // A count, not a flag, because modal loops nest: idle turns resume when the last holder is gone.
  // A null dialog, as from MessageBox, holds them too.
  if (holdsIdle_) ++s.idleHolds;
  if (WindowObject* top = Find(ownerTop_)) {
    // The earlier state is kept for nesting: a second scope on the same owner saves false and
    // restores false, and only the first one enables it again.
    ownerWasEnabled_ = top->enabled;
    top->enabled = false;
  }
  if (dialog_ != nullptr) s.dialogStack.push_back(dialog_);
  ++s.modalDepth;
}

ModalScope::~ModalScope() {
  State& s = S();
  --s.modalDepth;
  if (holdsIdle_) --s.idleHolds;
  if (WindowObject* top = Find(ownerTop_)) {
    top->enabled = ownerWasEnabled_;
    // The owner takes the keyboard back only if the program had it.
    if (top->widget->isVisible() && programWasActive_) top->widget->activateWindow();
  }
  if (dialog_ != nullptr)
    s.dialogStack.erase(std::remove(s.dialogStack.begin(), s.dialogStack.end(), dialog_),
                        s.dialogStack.end());
}

// Returns true only when done() ended the loop and no stop was requested. done() is asked before
// each message, so at most one is delivered after it could have turned true.
bool RunModalLoop(const std::function<bool()>& done, HWND disabledOwner, HWND dialog) {
  State& s = S();
  bool quit = false;
  WPARAM quitCode = 0;
  {
    const ModalScope scope(disabledOwner, dialog);
    const std::uint64_t start = NowMs();
    while (!s.stopRequested && !done()) {
      Msg msg;
      if (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
          quit = true;
          quitCode = msg.wParam;
          break;
        }
        DeliverMessage(msg, false);
        continue;
      }
      // After a stop the idle turn would close the window under the dialog.
      if (!IdleTurnHeld() && s.idleRead && !s.stopRequested) {
        // Due wakes go before the idle call, not after, so one that idleRead schedules is not
        // dropped with them.
        DropDueWakes();
        if (s.idleRead()) continue;
      }
      s.clock->checkModalLoop(start);
      WaitForWork();
    }
  }
  // The loop took WM_QUIT off the queue, so it is posted again for the loop outside. Each nested
  // loop does the same until RunMainLoop gets the code. By now the scope has ended and the owner
  // has its enabled state back.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return !quit && !s.stopRequested;
}

bool IdleTurnHeld() { return S().idleHolds > 0; }

}  // namespace platform::internal

using namespace platform::internal;

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd)) return false;
  S().queue.push_back(Msg{hwnd, msg, wParam, lParam});
  return true;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WindowObject* w = Find(hwnd);
  // A dead window and one without a procedure both give 0, which the caller cannot tell from a
  // procedure's own 0.
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  // Queued at the end, so messages posted earlier are delivered first.
  S().queue.push_back(Msg{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

// Takes the message off the queue. Timers come last: one is taken only when no live message is
// queued.
bool PeekMessage(Msg* msg) {
  State& s = S();
  PumpQtEvents();
  while (!s.queue.empty()) {
    Msg m = s.queue.front();
    s.queue.pop_front();
    if (m.message == WM_QUIT || Live(m.hwnd)) {  // messages of destroyed windows are dropped
      *msg = m;
      return true;
    }
  }
  return TakeDueTimer(msg);
}

bool TranslateAccelerator(HWND target, HACCEL accel, const Msg& msg) {
  if (!accel || !Live(target) || msg.message != WM_KEYDOWN) return false;
  // Keys pressed in another top-level window, such as a dialog, do not trigger the target's
  // commands.
  if (TopLevelOf(msg.hwnd) != TopLevelOf(target)) return false;
  const bool alt = (msg.lParam & 1) != 0;
  const bool control = (msg.lParam & 4) != 0;
  for (const AcceleratorEntry& e : accel->entries) {
    // Modifiers must match exactly: lParam 5 is Alt and Control together, so an entry with Control
    // alone does not fire.
    if (e.key == msg.wParam && e.alt == alt && e.control == control) {
      SendMessage(target, WM_COMMAND, static_cast<WPARAM>(e.command), 1);
      return true;
    }
  }
  return false;
}

void TranslateMessage(const Msg&) {
  // Characters need no message of their own here: a key-down that reaches a
  // control's own procedure replays the whole key, text included.
}

LRESULT DispatchMessage(const Msg& msg) { return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam); }

bool InModalLoop() { return S().modalDepth > 0; }

// Stays set until ResetPlatformState clears it; meanwhile a new RunModalLoop returns false without
// delivering anything.
void RequestStop() { S().stopRequested = true; }
bool StopRequested() { return S().stopRequested; }

int RunMainLoop(HWND accelTarget, HACCEL accel, bool (*idleRead)()) {
  State& s = S();
  // Saved and put back at the end, so a main loop run inside another leaves the outer one's
  // accelerators and idle call in place.
  const HWND savedTarget = s.accelTarget;
  const HACCEL savedAccel = s.accel;
  bool (*const savedIdle)() = s.idleRead;
  s.accelTarget = accelTarget;
  s.accel = accel;
  s.idleRead = idleRead;
  int code = 0;
  for (;;) {
    Msg msg;
    if (PeekMessage(&msg)) {
      if (!DeliverMessage(msg, true)) {
        code = static_cast<int>(msg.wParam);
        break;
      }
      continue;
    }
    if (!IdleTurnHeld()) {
      DropDueWakes();  // each due wake has this idle turn
      // True from idleRead means go round again without waiting; queued messages still get their
      // turn between calls.
      if (idleRead && idleRead()) continue;
    }
    // Only here is no Qt handler on the stack: objects Qt deletes later go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WaitForWork();
  }
  s.accelTarget = savedTarget;
  s.accel = savedAccel;
  s.idleRead = savedIdle;
  return code;
}
