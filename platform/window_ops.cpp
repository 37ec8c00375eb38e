// Operations on windows and controls: lifetime, show state, place, text, focus.
#include "platform/internal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>

using namespace platform_internal;

namespace {

void Forget(HWND h) {
  State& s = S();
  KillTimersOf(h);
  s.live.erase(h);
  if (s.focus == h) s.focus = nullptr;
  s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), h), s.topLevels.end());
}

}  // namespace

namespace platform_internal {

void FreeDestroyedWindows() {
  for (HWND h : S().graveyard) {
    for (HWND c : h->controls) delete c;
    delete h;
  }
  S().graveyard.clear();
}

}  // namespace platform_internal

bool DestroyWindow(HWND hwnd) {
  State& s = S();
  if (!Live(hwnd) || hwnd->destroying) return false;
  if (hwnd->isControl) return false;  // controls live and die with their window
  hwnd->destroying = true;
  // Owned windows go first, as they would with their owner's destruction.
  std::vector<HWND> owned;
  for (HWND t : s.topLevels)
    if (t->owner == hwnd) owned.push_back(t);
  for (HWND t : owned) DestroyWindow(t);
  if (!Live(hwnd)) return true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!Live(hwnd)) return true;
  for (HWND c : hwnd->controls) {
    SendMessage(c, WM_DESTROY, 0, 0);
    Forget(c);
  }
  Forget(hwnd);
  hwnd->dialogEnded = true;
  s.internalChange = true;
  hwnd->widget->hide();
  delete hwnd->widget;
  s.internalChange = false;
  // The objects outlive the window a little, so a handle kept by a loop or
  // by the program is never mistaken for a newer window.
  s.graveyard.push_back(hwnd);
  return true;
}

bool IsWindow(HWND hwnd) { return Live(hwnd); }

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd)) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_SHOWNORMAL);
          return 0;
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F4 && (lParam & 1)) SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      (void)lParam;
      return 0;
  }
}

WindowProc SetWindowProc(HWND control, WindowProc proc) {
  if (!Live(control) || !proc) return nullptr;
  WindowProc previous = control->proc;
  control->proc = proc;
  return previous;
}

LRESULT CallWindowProc(WindowProc proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc && Live(hwnd) ? proc(hwnd, msg, wParam, lParam) : 0;
}

bool ShowWindow(HWND hwnd, int cmd) {
  if (!Live(hwnd)) return false;
  QWidget* w = hwnd->widget;
  const bool wasVisible = w->isVisible() || (!hwnd->isControl && w->isMinimized());
  if (hwnd->isControl) {
    w->setVisible(cmd != SW_HIDE);
    return wasVisible;
  }
  State& s = S();
  s.internalChange = true;
  switch (cmd) {
    case SW_HIDE:
      w->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->showMinimized();
      break;
    default:  // normal, shown, and maximized: the frames are fixed, so normal
      if (w->isMinimized())
        w->showNormal();
      else
        w->show();
      if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
      w->activateWindow();
      break;
  }
  s.internalChange = false;
  return wasVisible;
}

bool IsIconic(HWND hwnd) { return Live(hwnd) && !hwnd->isControl && hwnd->widget->isMinimized(); }

bool IsWindowVisible(HWND hwnd) {
  if (!Live(hwnd)) return false;
  if (!hwnd->isControl) return hwnd->widget->isVisible() || hwnd->widget->isMinimized();
  return !hwnd->widget->isHidden() && IsWindowVisible(hwnd->parent);
}

bool IsWindowEnabled(HWND hwnd) {
  if (!Live(hwnd)) return false;
  return hwnd->isControl ? hwnd->widget->isEnabled() : hwnd->enabled;
}

bool EnableWindow(HWND hwnd, bool enable) {
  if (!Live(hwnd)) return false;
  const bool wasDisabled = !IsWindowEnabled(hwnd);
  if (hwnd->isControl)
    hwnd->widget->setEnabled(enable);
  else
    hwnd->enabled = enable;
  return wasDisabled;
}

namespace platform_internal {

void PlaceFrameAt(QWidget* window, QPoint point) {
  window->move(point);
  // Once its native window exists, Qt places the client area at the point
  // until a window manager has framed the window (hidden, or only just shown);
  // asking for the frame's place as well holds in every state.
  if (QWindow* native = window->windowHandle()) native->setFramePosition(point);
}

}  // namespace platform_internal

bool MoveWindowTo(HWND hwnd, int left, int top) {
  if (!Live(hwnd)) return false;
  if (hwnd->isControl)
    hwnd->widget->move(left, top);  // its place in its window
  else
    PlaceFrameAt(hwnd->widget, QPoint(left, top));
  return true;
}

bool GetWindowRect(HWND hwnd, Rect* rect) {
  if (!Live(hwnd) || !rect) return false;
  QRect r;
  if (hwnd->isControl)
    r = QRect(hwnd->widget->mapToGlobal(QPoint(0, 0)), hwnd->widget->size());
  else
    r = hwnd->widget->frameGeometry();
  *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

void SetWindowText(HWND hwnd, const std::string& text) {
  if (!Live(hwnd)) return;
  if (hwnd->isControl)
    ApplyControlText(hwnd, text);
  else
    hwnd->widget->setWindowTitle(QString::fromStdString(text));
}

std::string GetWindowText(HWND hwnd) {
  if (!Live(hwnd)) return {};
  return hwnd->isControl ? ControlText(hwnd) : hwnd->widget->windowTitle().toStdString();
}

HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND previous = GetFocus();
  if (!Live(hwnd)) return previous;
  HWND top = TopLevelOf(hwnd);
  if (top->widget->isVisible() && !top->widget->isActiveWindow()) top->widget->activateWindow();
  hwnd->widget->setFocus(Qt::OtherFocusReason);
  s.focus = hwnd;
  if (hwnd != previous) SendMessage(hwnd, WM_SETFOCUS, 0, 0);
  return previous;
}

HWND GetFocus() { return Live(S().focus) ? S().focus : nullptr; }

HWND GetParent(HWND hwnd) {
  if (!Live(hwnd)) return nullptr;
  return hwnd->isControl ? hwnd->parent : hwnd->owner;
}

HWND GetDlgItem(HWND parent, int id) {
  if (!Live(parent)) return nullptr;
  for (HWND c : parent->controls)
    if (c->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return Live(control) && control->isControl ? control->id : 0; }

void MessageBeep() {
  ++S().beeps;
  QApplication::beep();
}

void SetDlgItemText(HWND dlg, int id, const std::string& text) {
  if (HWND c = GetDlgItem(dlg, id)) SetWindowText(c, text);
}

std::string GetDlgItemText(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? GetWindowText(c) : std::string();
}

unsigned GetDlgItemUInt(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return 0;
  const std::string text = GetWindowText(c);
  size_t b = text.find_first_not_of(' ');
  size_t e = text.find_last_not_of(' ');
  if (b == std::string::npos) return 0;
  unsigned long value = 0;
  for (size_t i = b; i <= e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > 65535) return 0;  // the program's integers are 16-bit
  }
  return static_cast<unsigned>(value);
}

void CheckDlgButton(HWND dlg, int id, bool checked) {
  HWND c = GetDlgItem(dlg, id);
  if (c && (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton))
    static_cast<QAbstractButton*>(c->widget)->setChecked(checked);
}

bool IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c && (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton) &&
         static_cast<QAbstractButton*>(c->widget)->isChecked();
}

void CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId) {
  if (!Live(dlg)) return;
  for (HWND c : dlg->controls)
    if (c->id >= firstId && c->id <= lastId && c->kind == ControlKind::RadioButton)
      static_cast<QAbstractButton*>(c->widget)->setChecked(c->id == checkId);
}
