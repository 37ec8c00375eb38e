// Modal dialogs and the dialog keyboard.
#include "platform/internal.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

using namespace platform::internal;

namespace {

// The test is isHidden() and not !isVisible(): the controls of a dialog that is not shown yet are
// not visible but not hidden either, and DialogBox looks for the first focus before it shows the
// window.
bool CanTakeFocus(HWND hwnd) {
  const WindowObject* c = Find(hwnd);
  return c && c->widget->isEnabled() && !c->widget->isHidden();
}

bool IsTabStop(HWND c) { return (Find(c)->style & WS_TABSTOP) && CanTakeFocus(c); }

// The stops come in the order of the dialog's control list, so that order is the Tab order.
std::vector<HWND> TabStops(HWND dlg) {
  std::vector<HWND> stops;
  for (HWND c : Find(dlg)->controls)
    if (IsTabStop(c)) stops.push_back(c);
  return stops;
}

bool IsRadio(HWND hwnd) {
  const WindowObject* c = Find(hwnd);
  return c && c->kind == ControlKind::RadioButton;
}

// Where Tab into a group of radio buttons lands: on the one checked, as
// every desktop does, else on the group's tab stop.
HWND TabTarget(HWND stop) {
  if (!IsRadio(stop)) return stop;
  // The cast to QAbstractButton holds only for a control that has passed IsRadio, so the order of
  // the three tests matters. In SampleBox only Small of the three sizes has WS_TABSTOP; with
  // Medium checked, Tab onto Small ends on Medium.
  for (HWND c : RadioGroupOf(stop))
    if (IsRadio(c) && CanTakeFocus(c) && static_cast<QAbstractButton*>(Find(c)->widget.data())->isChecked())
      return c;
  return stop;
}

// The tab stop the focus counts as on: its own, or, for a radio button that
// is not one (a group's checked button), the stop its group starts with.
std::optional<size_t> StopIndexOf(const std::vector<HWND>& stops, HWND focus) {
  if (auto at = std::find(stops.begin(), stops.end(), focus); at != stops.end())
    return static_cast<size_t>(at - stops.begin());
  for (HWND c : RadioGroupOf(focus))
    if (auto at = std::find(stops.begin(), stops.end(), c); at != stops.end())
      return static_cast<size_t>(at - stops.begin());
  // No stop stands for this focus; HandleDialogKey then picks the index to start from by the
  // direction of the move.
  return std::nullopt;
}

bool HasHelpButton(HWND dlg) {
  const WindowObject* help = FindControl(dlg, IDHELP);
  return help && help->kind == ControlKind::PushButton && CanTakeFocus(help->handle);
}

bool IsButton(HWND hwnd) {
  const WindowObject* c = Find(hwnd);
  return c && (c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
               c->kind == ControlKind::RadioButton);
}

bool IsPushButton(HWND hwnd) {
  const WindowObject* c = Find(hwnd);
  return c && c->kind == ControlKind::PushButton;
}

// The first push button with BS_DEFPUSHBUTTON wins. Without one Enter still means IDOK, whether or
// not the dialog has a control of that id.
int DefaultButtonId(HWND dlg) {
  for (HWND h : Find(dlg)->controls)
    if (const WindowObject* c = Find(h); c->kind == ControlKind::PushButton && (c->style & BS_DEFPUSHBUTTON))
      return c->id;
  return IDOK;
}

// Posted and not sent, so the dialog's procedure, which may end the dialog, runs from the message
// loop after the key has been dealt with.
void Command(HWND dlg, int id) { PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), BN_CLICKED); }

// What a click on a button does, done from the keyboard.
void PressButton(HWND hwnd) {
  if (!CanTakeFocus(hwnd)) return;
  const WindowObject* c = Find(hwnd);
  auto* b = static_cast<QAbstractButton*>(c->widget.data());
  // The state changes before the click is reported, so a procedure that reads the button on
  // BN_CLICKED finds the new state.
  if (c->kind == ControlKind::CheckBox && (c->style & BS_AUTOCHECKBOX)) b->setChecked(!b->isChecked());
  if (c->kind == ControlKind::RadioButton && (c->style & BS_AUTORADIOBUTTON)) SetRadioChecked(hwnd);
  // Check boxes and radio buttons take the focus when pressed; a push button reached by its
  // mnemonic leaves it where it was.
  if (c->kind != ControlKind::PushButton) FocusByKeyboard(hwnd);
  PostNotify(hwnd, BN_CLICKED);
}

void MoveInGroup(HWND focus, bool forward) {
  std::vector<HWND> group;
  for (HWND c : RadioGroupOf(focus))
    if (IsButton(c) && CanTakeFocus(c)) group.push_back(c);
  auto at = std::find(group.begin(), group.end(), focus);
  // A button alone in its group has nowhere to go: the focus stays and no click is reported.
  if (group.size() < 2 || at == group.end()) return;
  size_t i = static_cast<size_t>(at - group.begin());
  // One step back is size - 1 steps forward, which keeps the unsigned index from going below zero.
  // In a group of 3, back from 0 gives (0 + 2) % 3 = 2, forward from 2 gives (2 + 1) % 3 = 0.
  HWND next = group[(i + (forward ? 1 : group.size() - 1)) % group.size()];
  FocusByKeyboard(next);
  const WindowObject* n = Find(next);
  // An automatic radio button is chosen just by being reached, and reports it as a click; other
  // buttons only get the focus.
  if (n && n->kind == ControlKind::RadioButton && (n->style & BS_AUTORADIOBUTTON)) {
    SetRadioChecked(next);
    PostNotify(next, BN_CLICKED);
  }
}

bool Mnemonic(HWND dlg, char letter) {
  const std::vector<HWND> all = Find(dlg)->controls;
  for (size_t i = 0; i < all.size(); ++i) {
    HWND c = all[i];
    // The first control that matches and can take the focus gets the letter, so a disabled one
    // leaves it to a later control with the same mnemonic.
    if (MnemonicOf(Find(c)->rawText) != letter || !CanTakeFocus(c)) continue;
    if (IsButton(c)) {
      PressButton(c);
    } else {
      // A label's mnemonic leads to the control after it.
      for (size_t j = i + 1; j < all.size(); ++j) {
        // In SampleBox, F belongs to the label "Display &For", and the focus goes to the edit
        // field that follows it in the list. Moving the label away from its field would change
        // where the letter leads.
        if (IsTabStop(all[j])) {
          FocusByKeyboard(all[j]);
          break;
        }
      }
    }
    return true;
  }
  return false;
}

}  // namespace

namespace platform::internal {

// True means the key is used up; false leaves it to the control that has the focus.
bool HandleDialogKey(const Msg& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  HWND dlg = TopLevelOf(msg.hwnd);
  if (!dlg || !Find(dlg)->isDialog) return false;
  const WPARAM vk = msg.wParam;
  const bool alt = msg.lParam & 1, shift = msg.lParam & 2;
  HWND focus = GetFocus();
  // A focus outside this dialog counts as none: Enter then goes to the default button, and plain
  // letters work as mnemonics.
  if (TopLevelOf(focus) != dlg) focus = nullptr;
  switch (vk) {
    case VK_TAB: {
      std::vector<HWND> stops = TabStops(dlg);
      if (stops.empty()) return true;
      // Without a stop to start from, the index is chosen so that the step wraps to the near end.
      // With 4 stops, Tab starts at 3 and lands on (3 + 1) % 4 = 0, Shift+Tab starts at 0 and
      // lands on (0 + 3) % 4 = 3.
      const size_t i = StopIndexOf(stops, focus).value_or(shift ? 0 : stops.size() - 1);
      FocusByKeyboard(TabTarget(stops[(i + (shift ? stops.size() - 1 : 1)) % stops.size()]));
      return true;
    }
    case VK_RETURN:
      Command(dlg, IsPushButton(focus) ? Find(focus)->id : DefaultButtonId(dlg));
      return true;
    case VK_ESCAPE:
      Command(dlg, IDCANCEL);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      // Edit fields and lists need the arrows for themselves, so only buttons give them up.
      if (!IsButton(focus)) return false;
      MoveInGroup(focus, vk == VK_DOWN || vk == VK_RIGHT);
      return true;
    default:
      break;
  }
  const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  // A plain letter is a mnemonic only while a button or nothing has the focus; elsewhere it is
  // typing. With Alt the key is used up even if no control matches.
  if (letter && !(msg.lParam & 4) && (alt || IsButton(focus) || !focus))
    return Mnemonic(dlg, static_cast<char>(vk)) || alt;
  return false;
}

LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const DialogProc proc = Find(hwnd)->dialogProc;
  LRESULT handled = proc ? proc(hwnd, msg, wParam, lParam) : 0;
  // The procedure may have destroyed the dialog while handling the message, so the default
  // handling needs a window that is still live.
  if (handled || !Live(hwnd)) return handled;
  return DefDialogProc(hwnd, msg, wParam, lParam);
}

}  // namespace platform::internal

LRESULT DefDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:  // the close box, the system menu, Alt+F4
      // The close box takes the same IDCANCEL way as Escape, so a procedure has one place to
      // handle cancelling.
      SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_HELP:
      if (!HasHelpButton(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
      Command(hwnd, IDHELP);
      return 0;
    case WM_SYSCOMMAND:
    case WM_KEYDOWN:
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      // A WM_COMMAND that the procedure did not handle ends here too, so a dialog whose procedure
      // ignores IDCANCEL stays open.
      return 0;
  }
}

// Returns what EndDialog was given, -1 if the template is unknown or the window could not be
// built, and 0 if the procedure destroyed the dialog in WM_INITDIALOG.
LRESULT DialogBox(const char* templateName, HWND owner, DialogProc proc) {
  const DialogTemplate* tpl = FindTemplateOrComplain(templateName);
  if (!tpl) return -1;
  State& s = S();
  HWND dlg = BuildWindow(*tpl, owner, true, DialogWindowProc);
  if (!dlg) return -1;
  std::shared_ptr<WindowObject> pinned = Pin(dlg);  // its result outlives its window
  pinned->dialogProc = proc;
  std::function<void(HWND)> action = Seam().DialogShown(templateName);
  // A procedure returns 0 here when it has set the focus itself; otherwise, and without a
  // procedure, the first tab stop gets it.
  const LRESULT focusFirst = proc ? proc(dlg, WM_INITDIALOG, 0, 0) : 1;
  if (!Live(dlg)) return 0;
  if (focusFirst) {
    std::vector<HWND> stops = TabStops(dlg);
    if (!stops.empty()) SetFocus(TabTarget(stops.front()));
  }
  // A procedure that showed its dialog itself (SW_SHOWNOACTIVATE) keeps that.
  if (!pinned->dialogEnded && !IsWindowVisible(dlg)) ShowWindow(dlg, SW_SHOWNORMAL);
  // The control that has the focus as the dialog opens shows it (showing a
  // window forgets how its focus came).
  if (HWND focus = GetFocus(); Live(dlg) && TopLevelOf(focus) == dlg) {
    pinned->widget->setAttribute(Qt::WA_KeyboardFocusChange);
    Find(focus)->widget->update();
  }

  RunModalLoop(
      [&] {
        // The action is emptied before it runs, so it runs once however often the loop asks this
        // condition.
        if (action && Live(dlg) && !pinned->dialogEnded) {
          auto run = std::move(action);
          action = nullptr;
          run(dlg);
        }
        return !Live(dlg) || pinned->dialogEnded;
      },
      owner, dlg);
  // A stop ends a dialog not yet ended as cancelled.
  const LRESULT result = pinned->dialogEnded || !s.stopRequested ? pinned->dialogResult : LRESULT{IDCANCEL};
  if (Live(dlg)) DestroyWindow(dlg);
  return result;
}

void LetIdleTurnRunUnder(HWND dlg) {
  if (WindowObject* d = Find(dlg); d && d->isDialog) d->letsIdleRun = true;
}

// Only notes the result and hides the window; DialogBox destroys it after its loop has seen
// dialogEnded. The procedure can therefore still read its controls after this call. If it ends the
// dialog in WM_INITDIALOG, DialogBox does not show it.
void EndDialog(HWND dlg, LRESULT result) {
  WindowObject* d = Find(dlg);
  if (!d || !d->isDialog) return;
  d->dialogResult = result;
  d->dialogEnded = true;
  S().internalChange = true;
  d->widget->hide();
  S().internalChange = false;
}
