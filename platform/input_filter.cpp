// Turns Qt input on our windows into messages of our own queue. Nothing here
// runs a window procedure: a Qt handler on the stack would stop Qt's timers.
#include "platform/internal.h"
#include "platform/keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindowStateChangeEvent>

using namespace platform::internal;

namespace {

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

bool InputBlocked(HWND hwnd) {
  const WindowObject* top = Find(TopLevelOf(hwnd));
  return !top || !top->enabled;
}

// The top-level window whose frame widget is, or nullptr.
WindowObject* FrameOf(QWidget* widget) {
  WindowObject* w = Find(FromWidget(widget));
  return w && !w->isControl && w->widget == widget ? w : nullptr;
}

class InputFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget) return false;
    State& s = S();
    switch (ev->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (s.replayingKey) return false;
        // An open menu hands Left and Right to its bar, which opens the
        // menu beside it: the bar keeps its native keyboard.
        if (qobject_cast<QMenuBar*>(widget)) return false;
        HWND hwnd = FromWidget(widget);
        if (!hwnd) return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        if (IsModifierKey(key->key())) return false;
        if (ev->type() == QEvent::KeyRelease || InputBlocked(hwnd)) return true;
        const Qt::KeyboardModifiers mods = key->modifiers();
        const std::uint32_t serial = ++s.keySerial & 0xFFFFFF;
        s.recentKeys.push_back(KeyRecord{serial, key->key(), static_cast<unsigned>(mods), key->text()});
        if (s.recentKeys.size() > 64) s.recentKeys.pop_front();
        LPARAM lp = (mods & Qt::AltModifier ? 1 : 0) | (mods & Qt::ShiftModifier ? 2 : 0) |
                    (mods & Qt::ControlModifier ? 4 : 0) | (LPARAM(serial) << 8);
        PostMessage(hwnd, WM_KEYDOWN, VirtualKeyOf(key->key()), lp);
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        HWND hwnd = FromWidget(widget);
        if (!hwnd) return false;
        if (InputBlocked(hwnd)) return true;
        // Focus frames are for the keyboard: a click hides them until it is used again.
        if (ev->type() == QEvent::MouseButtonPress)
          widget->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        return false;
      }
      case QEvent::Close: {
        WindowObject* w = FrameOf(widget);
        if (!w || s.internalChange) return false;
        ev->ignore();  // the window procedure decides
        if (w->enabled) PostMessage(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
      }
      case QEvent::WindowStateChange: {
        WindowObject* w = FrameOf(widget);
        if (!w || s.internalChange) return false;
        auto* change = static_cast<QWindowStateChangeEvent*>(ev);
        if ((widget->windowState() & Qt::WindowMinimized) && !(change->oldState() & Qt::WindowMinimized))
          PostMessage(w->handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);  // the window manager's minimize box
        return false;
      }
      case QEvent::WindowActivate: {
        WindowObject* w = FrameOf(widget);
        if (w && !w->isDialog && w->enabled) PostMessage(w->handle, WM_SETFOCUS, 0, 0);
        return false;
      }
      case QEvent::FocusIn: {
        if (HWND hwnd = FromWidget(widget)) s.focus = hwnd;
        return false;
      }
      default:
        return false;
    }
  }
};

}  // namespace

namespace platform::internal {

void InstallInputFilter() {
  // The application owns the filter and deletes it with itself; a later
  // application gets a filter of its own.
  static QPointer<InputFilter> filter;
  if (!filter) filter = new InputFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform::internal
