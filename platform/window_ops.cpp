// Operations on windows and controls: lifetime, show state, place, text, focus.
#include "platform/elided_controls.h"
#include "platform/internal.h"
#include "platform/screen_fit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace platform::internal;

namespace {

// After this the handle is dead to Live and Find. The object itself lasts only as long as someone
// still holds a reference, as DestroyWindow does with Pin.
void Forget(HWND h) {
  State& s = S();
  KillTimersOf(h);
  s.windows.erase(h);
  if (s.focus == h) s.focus = nullptr;
  s.topLevels.erase(std::remove(s.topLevels.begin(), s.topLevels.end(), h), s.topLevels.end());
}

}  // namespace

// Returns false for an unknown handle, a control, or a window already on its way out. The
// destroying flag is set before any message goes out, so a handler that calls this again for the
// same window does not start a second teardown.
bool DestroyWindow(HWND hwnd) {
  State& s = S();
  std::shared_ptr<WindowObject> w = Pin(hwnd);  // its procedure may end other references
  if (!w || w->destroying) return false;
  if (w->isControl) return false;  // controls live and die with their window
  w->destroying = true;
  // Owned windows go first, as they would with their owner's destruction.
  std::vector<HWND> owned;
  // The owned windows are collected first because each DestroyWindow call takes entries out of
  // topLevels, which would upset a loop running over it.
  for (HWND t : s.topLevels)
    if (Find(t)->owner == hwnd) owned.push_back(t);
  for (HWND t : owned) DestroyWindow(t);
  if (!Live(hwnd)) return true;
  // The window hears WM_DESTROY before its controls do, so its handler can still read their text
  // and state.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  if (!Live(hwnd)) return true;
  for (HWND c : w->controls) {
    SendMessage(c, WM_DESTROY, 0, 0);
    Forget(c);
  }
  // The handle is gone from here on, but w stays valid through the reference taken at the top, and
  // the frame can still be hidden and freed.
  Forget(hwnd);
  w->dialogEnded = true;
  s.internalChange = true;
  w->frame->hide();
  w->frame.reset();  // its controls' widgets go with it
  s.internalChange = false;
  return true;
}

bool IsWindow(HWND hwnd) { return Live(hwnd); }

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Live(hwnd)) return 0;
  switch (msg) {
    // This is the default answer to closing. A procedure that wants to keep its window open has to
    // handle WM_CLOSE itself and not pass it on to here.
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are dropped before the comparison: 0xF063, for example, is compared as
      // 0xF060.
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
      // F4 counts only with the lowest bit of lParam set. The request goes to the top-level window
      // even when a control had the key, and comes back through SC_CLOSE and WM_CLOSE, so that
      // window's procedure has its say.
      if (wParam == VK_F4 && (lParam & 1)) SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_HELP:
      // Help climbs from an owned window to its owner, one step for each procedure that passes it
      // on, and ends at a window without a live owner. A control's request stops here.
      if (const WindowObject* w = Find(hwnd); !w->isControl && Live(w->owner))
        return SendMessage(w->owner, WM_HELP, wParam, lParam);
      return 0;
    default:
      (void)lParam;
      return 0;
  }
}

// The caller should keep the returned procedure and pass what it does not handle to it through
// CallWindowProc. Null means nothing was changed: the handle is unknown or proc is null.
WindowProc SetWindowProc(HWND control, WindowProc proc) {
  WindowObject* c = Find(control);
  if (!c || !proc) return nullptr;
  WindowProc previous = c->proc;
  c->proc = proc;
  return previous;
}

LRESULT CallWindowProc(WindowProc proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc && Live(hwnd) ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Returns whether the window was visible before the call, not whether the call worked; a minimized
// window counts as visible. For a control, any command but SW_HIDE simply shows it.
bool ShowWindow(HWND hwnd, int cmd) {
  WindowObject* h = Find(hwnd);
  if (!h) return false;
  QWidget* w = h->widget;
  const bool wasVisible = w->isVisible() || (!h->isControl && w->isMinimized());
  if (h->isControl) {
    w->setVisible(cmd != SW_HIDE);
    return wasVisible;
  }
  const bool onScreen = QGuiApplication::platformName() != QLatin1String("offscreen");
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
    case SW_SHOWNOACTIVATE: {
      // On top of the other programs' windows, the keyboard left where it is.
      const QPointer<QWidget> had = QApplication::activeWindow();
      w->setAttribute(Qt::WA_ShowWithoutActivating);
      // Changing a window flag hides a widget that is on show, so this is done only while the
      // window is not visible, just before show().
      if (!w->isVisible()) w->setWindowFlag(Qt::WindowStaysOnTopHint);
      w->show();
      if (onScreen) w->raise();
      // Where the window system activates every new window anyway, the
      // keyboard goes back to the window that had it.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      // The focus goes back only if our window really took it and the earlier one still exists:
      // had turns null should that widget be deleted while events are processed. User input is
      // held back during both rounds, so no click or key is handled halfway.
      if (had && had != w && QApplication::activeWindow() == w) {
        had->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
      break;
    }
    case SW_SHOWMAXIMIZED:
      if (h->style & WS_THICKFRAME) {
        w->showMaximized();
        if (onScreen) w->raise();
        w->activateWindow();
        break;
      }
      [[fallthrough]];
    default:  // normal and shown; maximized on a fixed frame
      // SW_SHOWNOACTIVATE leaves this attribute set on the widget. Unless it is cleared, a later
      // normal show would not activate the window either.
      w->setAttribute(Qt::WA_ShowWithoutActivating, false);
      if (w->isMinimized())
        w->showNormal();
      else
        w->show();
      if (onScreen) w->raise();
      w->activateWindow();
      break;
  }
  s.internalChange = false;
  return wasVisible;
}

// Takes a control's handle as well, and works on its top-level window. The innermost open dialog
// is handled last, so that it ends up on top and active rather than behind the window it blocks.
void BringToFront(HWND hwnd) {
  WindowObject* h = Find(TopLevelOf(hwnd));
  if (!h) return;
  State& s = S();
  std::vector<QWidget*> windows = {h->widget};
  if (!s.dialogStack.empty())
    if (WindowObject* d = Find(s.dialogStack.back())) windows.push_back(d->widget);
  s.internalChange = true;
  for (QWidget* w : windows) {
    if (w->isMinimized())
      w->showNormal();
    else if (!w->isVisible())
      w->show();  // kept in the tray
    w->raise();
    w->activateWindow();
  }
  s.internalChange = false;
}

HWND GetActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  HWND h = active ? FromWidget(active) : nullptr;
  return h && !Find(h)->isControl ? h : nullptr;
}

bool IsIconic(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  return h && !h->isControl && h->widget->isMinimized();
}

bool IsWindowVisible(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  if (!h) return false;
  if (!h->isControl) return h->widget->isVisible() || h->widget->isMinimized();
  // isHidden() asks only whether the control itself is hidden, and the window is then asked in
  // turn. The control's own isVisible() would say no in a minimized window, which counts as
  // visible here.
  return !h->widget->isHidden() && IsWindowVisible(h->parent);
}

// A command missing from the menu is passed over in silence. An ampersand in the text marks the
// shortcut letter, as in any Qt menu text.
void SetMenuItemText(HWND window, int command, const std::string& text) {
  WindowObject* h = Find(window);
  if (!h) return;
  const auto it = h->menuCommands.find(command);
  if (it != h->menuCommands.end() && it->second) it->second->setText(QString::fromStdString(text));
}

void EnableMenuItem(HWND window, int command, bool enabled) {
  WindowObject* h = Find(window);
  if (!h) return;
  const auto it = h->menuCommands.find(command);
  if (it != h->menuCommands.end() && it->second) it->second->setEnabled(enabled);
}

bool IsWindowEnabled(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  if (!h) return false;
  return h->isControl ? h->widget->isEnabled() : h->enabled;
}

// The return value tells the state before the call, and is true if the window was disabled. A
// top-level window only has its flag changed while its widget stays enabled, so code that delivers
// input must ask the flag, as the menu commands in BuildMenu do.
bool EnableWindow(HWND hwnd, bool enable) {
  WindowObject* h = Find(hwnd);
  if (!h) return false;
  const bool wasDisabled = !IsWindowEnabled(hwnd);
  if (h->isControl)
    h->widget->setEnabled(enable);
  else
    h->enabled = enable;
  return wasDisabled;
}

namespace platform::internal {

void PlaceFrameAt(QWidget* window, QPoint point) {
  window->move(point);
  // Once its native window exists, Qt places the client area at the point
  // until a window manager has framed the window (hidden, or only just shown);
  // asking for the frame's place as well holds in every state.
  if (QWindow* native = window->windowHandle()) native->setFramePosition(point);
}

}  // namespace platform::internal

bool MoveWindowTo(HWND hwnd, int left, int top) {
  WindowObject* h = Find(hwnd);
  if (!h) return false;
  if (h->isControl)
    SetPlaceInClient(h, QRect(QPoint(left, top), h->widget->size()));  // its place in its window
  else
    PlaceFrameAt(h->widget, QPoint(left, top));
  return true;
}

bool MoveWindowOntoScreen(HWND hwnd, int left, int top) {
  WindowObject* h = Find(hwnd);
  if (!h || h->isControl) return false;
  // The frame's size: the window system's margins count once it has them.
  h->widget->winId();
  const QMargins m = h->widget->windowHandle()->frameMargins();
  // The point given is the frame's corner, so the frame's size is what must fit: a 300 by 200
  // widget with margins of 1, 25, 1 and 1 counts as 302 by 226.
  const QSize size = h->widget->size().grownBy(m);
  const Rect r = PlaceOnScreens(Rect{left, top, left + size.width(), top + size.height()}, GetScreenRects());
  return MoveWindowTo(hwnd, r.left, r.top);
}

bool FitWindowOnScreen(HWND hwnd, int left, int top, int width, int height) {
  WindowObject* h = Find(hwnd);
  if (!h || h->isControl) return false;
  const bool sizable = (h->style & WS_THICKFRAME) != 0;
  // Sized before its native window exists, as a window that fits would be.
  if (sizable && width > 0 && height > 0) SizeWindowTo(hwnd, width, height);
  // Creates the native window, without which windowHandle() could be null in the next line.
  h->widget->winId();
  QMargins m = h->widget->windowHandle()->frameMargins();
  // Not framed yet (not shown): the frame the window manager will add is
  // guessed, a title bar and thin borders, so that a shrunk window's bottom
  // edge stays on the screen too.
  if (m.isNull() && !h->widget->isVisible()) {
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m = QMargins(border, title + border, border, border);
  }
  const QSize frame = h->widget->size().grownBy(m);
  const Rect wanted{left, top, left + frame.width(), top + frame.height()};
  const std::vector<Rect> screens = GetScreenRects();
  const Rect whole = FitWholeOnScreen(wanted, screens);
  // FitWholeOnScreen gives back a smaller rectangle when the frame does not fit at its full size.
  // If nothing was cut, the window is only moved.
  const bool tooLarge = whole.right - whole.left < frame.width() || whole.bottom - whole.top < frame.height();
  if (!tooLarge) return MoveWindowOntoScreen(hwnd, left, top);
  if (sizable) {
    const QSize least = h->widget->minimumSize();
    // The margins come off again because resize() takes the size without the frame: 800 pixels of
    // height with margins of 30 and 4 leave 766. The minimum size wins over the screen. A fixed
    // frame skips this and is only moved to the corner found.
    h->widget->resize(std::max(whole.right - whole.left - m.left() - m.right(), least.width()),
                      std::max(whole.bottom - whole.top - m.top() - m.bottom(), least.height()));
  }
  return MoveWindowTo(hwnd, whole.left, whole.top);
}

std::vector<Rect> GetScreenRects() {
  if (std::optional<std::vector<Rect>> given = Seam().Screens()) return *given;
  std::vector<Rect> rects;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->availableGeometry();
    // Right and bottom lie one past the last pixel, as they do in every Rect filled here.
    // QRect::right() would be one less: a screen 1920 wide at 0 gives 1920, not 1919.
    rects.push_back(Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  }
  return rects;
}

// A control's rectangle is in screen coordinates, though MoveWindowTo takes a control's place
// within its window. A window's includes its frame. On failure rect is left untouched.
bool GetWindowRect(HWND hwnd, Rect* rect) {
  WindowObject* h = Find(hwnd);
  if (!h || !rect) return false;
  QRect r;
  if (h->isControl)
    r = QRect(h->widget->mapToGlobal(QPoint(0, 0)), h->widget->size());
  else
    r = h->widget->frameGeometry();
  *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

bool GetNormalWindowRect(HWND hwnd, Rect* rect) {
  WindowObject* h = Find(hwnd);
  if (!h || h->isControl || !rect) return false;
  QWidget* w = h->widget;
  const bool normal =
      !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  // A window that is neither maximized, minimized nor full screen is measured as it stands; so is
  // one for which Qt has no normal geometry.
  if (normal || !w->normalGeometry().isValid()) return GetWindowRect(hwnd, rect);
  // The normal geometry is the client area's; the frame's margins are as now.
  const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
  const QRect r = w->normalGeometry().marginsAdded(m);
  *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

bool IsZoomed(HWND hwnd) {
  const WindowObject* h = Find(hwnd);
  return h && !h->isControl && (h->widget->windowState() & Qt::WindowMaximized);
}

void SetWindowText(HWND hwnd, const std::string& text) {
  WindowObject* h = Find(hwnd);
  if (!h) return;
  // A label told the text it shows already changes nothing and tells no
  // watcher (the status line is told the same text on call after call).
  if (h->isControl && h->kind == ControlKind::Static && h->rawText == text) return;
  if (h->isControl)
    ApplyControlText(h, text);
  else
    h->widget->setWindowTitle(QString::fromStdString(text));
  // Called after the change, with the text as it was passed in. Apart from labels, a window or
  // control is reported even when its text is the same as before.
  if (h->textWatcher) h->textWatcher(text);
}

// There is one watcher for each window or control: a new one replaces the old, and an empty
// function ends the watching. It runs inside SetWindowText.
void WatchWindowText(HWND hwnd, std::function<void(const std::string&)> onChange) {
  if (WindowObject* h = Find(hwnd)) h->textWatcher = std::move(onChange);
}

std::string GetWindowText(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  if (!h) return {};
  return h->isControl ? ControlText(h) : h->widget->windowTitle().toStdString();
}

// Returns the handle that had the focus before. With an unknown handle nothing moves, and the
// current focus is returned.
HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND previous = GetFocus();
  WindowObject* h = Find(hwnd);
  if (!h) return previous;
  QWidget* top = Find(TopLevelOf(hwnd))->widget;
  if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
  h->widget->setFocus(Qt::OtherFocusReason);
  // Recorded before WM_SETFOCUS goes out, so a handler that calls GetFocus already sees the new
  // holder. The message is not repeated when the focus was here before.
  s.focus = hwnd;
  if (hwnd != previous) SendMessage(hwnd, WM_SETFOCUS, 0, 0);
  return previous;
}

namespace platform::internal {

// The attribute on the top-level window tells styles that the focus moved by keyboard, which lets
// them draw the focus frame. It is set before the focus moves so that the first repaint has it.
void FocusByKeyboard(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  if (!h) return;
  Find(TopLevelOf(hwnd))->widget->setAttribute(Qt::WA_KeyboardFocusChange);
  SetFocus(hwnd);
  h->widget->update();  // a control that had the focus already draws its frame now
}

}  // namespace platform::internal

HWND GetFocus() { return Live(S().focus) ? S().focus : nullptr; }

// For a top-level window this is its owner, null if it has none.
HWND GetParent(HWND hwnd) {
  WindowObject* h = Find(hwnd);
  if (!h) return nullptr;
  return h->isControl ? h->parent : h->owner;
}

namespace platform::internal {

// If two controls share an id, the first in template order is found. A missing control gives null
// without complaint; ItemOf is the variant that reports it.
WindowObject* FindControl(HWND parent, int id) {
  WindowObject* p = Find(parent);
  if (!p) return nullptr;
  for (HWND c : p->controls)
    if (Find(c)->id == id) return Find(c);
  return nullptr;
}

}  // namespace platform::internal

HWND GetDlgItem(HWND parent, int id) {
  WindowObject* c = FindControl(parent, id);
  return c ? c->handle : nullptr;
}

namespace {

// The control an item helper acts on; a live window without it is a
// programmer's mistake.
HWND ItemOf(HWND dlg, int id) {
  WindowObject* c = FindControl(dlg, id);
  if (!c && Live(dlg))
    ProgrammerError("no control " + std::to_string(id) + " in \"" + Find(dlg)->templateName + "\"");
  return c ? c->handle : nullptr;
}

}  // namespace

int GetDlgCtrlID(HWND control) {
  WindowObject* c = Find(control);
  return c && c->isControl ? c->id : 0;
}

void MessageBeep() {
  Seam().Beeped();
  QApplication::beep();
}

// A missing control is ignored here, while GetDlgItemText reports it through ItemOf.
void SetDlgItemText(HWND dlg, int id, const std::string& text) {
  if (WindowObject* c = FindControl(dlg, id)) SetWindowText(c->handle, text);
}

namespace {

ElidedLabel* ElidedLabelOf(HWND dlg, int id) {
  WindowObject* c = FindControl(dlg, id);
  if (!c || c->kind != ControlKind::Static || !(c->style & SS_ENDELLIPSIS)) return nullptr;
  // The cast is unchecked. It depends on MakeControl giving an ElidedLabel to exactly those static
  // controls that carry SS_ENDELLIPSIS, so the test above and MakeControl must change together.
  return static_cast<ElidedLabel*>(c->widget.data());
}

}  // namespace

void SetDlgItemSideText(HWND dlg, int id, const std::string& text) {
  if (ElidedLabel* label = ElidedLabelOf(dlg, id)) label->setSideText(QString::fromStdString(text));
}

std::string GetDlgItemSideText(HWND dlg, int id) {
  const ElidedLabel* label = ElidedLabelOf(dlg, id);
  return label ? label->sideText().toStdString() : std::string();
}

std::string GetDlgItemText(HWND dlg, int id) {
  HWND c = ItemOf(dlg, id);
  return c ? GetWindowText(c) : std::string();
}

// Spaces around the number are ignored: " 42 " is read from index 1 to 2 and gives 4, then 42.
// Blank text, a sign, or a space between digits gives 0, so a caller cannot tell these from a
// typed 0.
unsigned GetDlgItemUInt(HWND dlg, int id) {
  HWND c = ItemOf(dlg, id);
  if (!c) return 0;
  const std::string text = GetWindowText(c);
  size_t b = text.find_first_not_of(' ');
  size_t e = text.find_last_not_of(' ');
  if (b == std::string::npos) return 0;
  unsigned long value = 0;
  for (size_t i = b; i <= e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Tested after each digit, so value never passes 655359 and cannot overflow however long the
    // text is. "65536" reaches 6553, then 65536, and gives 0.
    if (value > 65535) return 0;  // the program's integers are 16-bit
  }
  return static_cast<unsigned>(value);
}

namespace {

// The kind is checked before the cast, since an id may belong to a control that is no button. Both
// a missing control and one of the wrong kind are reported as programmer's errors.
QAbstractButton* CheckableButton(HWND dlg, int id) {
  WindowObject* c = Find(ItemOf(dlg, id));
  if (!c) return nullptr;
  if (c->kind == ControlKind::CheckBox || c->kind == ControlKind::RadioButton)
    return static_cast<QAbstractButton*>(c->widget.data());
  ProgrammerError("control " + std::to_string(id) + " is no check box or radio button");
  return nullptr;
}

}  // namespace

void CheckDlgButton(HWND dlg, int id, bool checked) {
  if (QAbstractButton* b = CheckableButton(dlg, id)) b->setChecked(checked);
}

bool IsDlgButtonChecked(HWND dlg, int id) {
  QAbstractButton* b = CheckableButton(dlg, id);
  return b && b->isChecked();
}

// Both ends of the id range count, and controls of other kinds within it are skipped. Nothing is
// reported if no radio button matches.
void CheckRadioButton(HWND dlg, int firstId, int lastId, int checkId) {
  WindowObject* d = Find(dlg);
  if (!d) return;
  for (HWND h : d->controls) {
    WindowObject* c = Find(h);
    if (c->id >= firstId && c->id <= lastId && c->kind == ControlKind::RadioButton)
      static_cast<QAbstractButton*>(c->widget.data())->setChecked(c->id == checkId);
  }
}

// Takes a horizontal band, given in dialog units, out of the window and closes the gap. At 2
// pixels a unit, top 50 and height 10 make a band from 100 to 120 and a shift of 20.
void CloseUpBand(HWND window, int top, int height) {
  WindowObject* w = Find(window);
  if (!w || w->isControl || height <= 0) return;
  const int bandTop = DialogUnitsToPixels(top, w->unitY);
  const int bandBottom = DialogUnitsToPixels(top + height, w->unitY);
  // The shift is the distance between the rounded edges, not the rounded height. At 1.625 pixels a
  // unit, a band at 1 of height 1 runs from 2 to 3 and shifts by 1, where the height alone would
  // round to 2.
  const int shift = bandBottom - bandTop;
  // Every place is taken before any moves: a group box carries its controls.
  std::vector<QRect> places;
  for (HWND c : w->controls) places.push_back(PlaceInClient(Find(c)));
  for (std::size_t i = 0; i < places.size(); ++i) {
    QRect g = places[i];
    // With a band from 100 to 120, a control at 130 moves up to 110, and a group box from 80 to
    // 140 spans the band and loses 20 of its height. A control that starts within the band keeps
    // its place; hiding it is left to the caller.
    if (g.top() >= bandBottom)
      g.translate(0, -shift);
    else if (g.top() < bandTop && g.top() + g.height() >= bandBottom)
      g.setHeight(g.height() - shift);
    SetPlaceInClient(Find(w->controls[i]), g);  // in template order: a group box before its controls
  }
  w->client->resize(w->client->width(), w->client->height() - shift);
  const QSize frame = w->widget->size();
  // A fixed frame needs both its limits changed, because a plain resize() would be held at the old
  // size.
  if (w->widget->minimumSize() == w->widget->maximumSize())
    w->widget->setFixedSize(frame.width(), frame.height() - shift);
  else
    w->widget->resize(frame.width(), frame.height() - shift);
}

// The size is without the frame, unlike GetNormalWindowRect, and so can be handed back to
// SizeWindowTo. Either pointer may be null if that measure is not wanted.
bool GetNormalWindowSize(HWND hwnd, int* width, int* height) {
  WindowObject* h = Find(hwnd);
  if (!h || h->isControl) return false;
  const bool normal =
      !(h->widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  const QSize size = normal || !h->widget->normalGeometry().isValid() ? h->widget->size()
                                                                      : h->widget->normalGeometry().size();
  if (width) *width = size.width();
  if (height) *height = size.height();
  return true;
}

// Only sizable windows are resized. Smaller values are raised to the minimum, which BuildWindow
// sets from the template.
bool SizeWindowTo(HWND hwnd, int width, int height) {
  WindowObject* h = Find(hwnd);
  if (!h || h->isControl || !(h->style & WS_THICKFRAME)) return false;
  const QSize least = h->widget->minimumSize();
  h->widget->resize(std::max(width, least.width()), std::max(height, least.height()));
  return true;
}

// A name set here takes precedence over the text that RadioAccessible and ComboAccessible fall
// back on; setting an empty one brings that text back.
void SetAccessibleName(HWND control, const std::string& name) {
  if (WindowObject* c = Find(control); c && c->isControl)
    c->widget->setAccessibleName(QString::fromStdString(name));
}
