// Modal dialogs and the dialog keyboard.
#include "platform/internal.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>

using namespace platform_internal;

namespace {

bool CanTakeFocus(HWND c) { return c->widget->isEnabled() && !c->widget->isHidden(); }

std::vector<HWND> TabStops(HWND dlg) {
  std::vector<HWND> stops;
  for (HWND c : dlg->controls)
    if ((c->style & WS_TABSTOP) && CanTakeFocus(c)) stops.push_back(c);
  return stops;
}

bool IsButton(HWND c) {
  return c && (c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
               c->kind == ControlKind::RadioButton);
}

int DefaultButtonId(HWND dlg) {
  for (HWND c : dlg->controls)
    if (c->kind == ControlKind::PushButton && (c->style & BS_DEFPUSHBUTTON)) return c->id;
  return IDOK;
}

void Command(HWND dlg, int id) { PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), BN_CLICKED); }

// What a click on a button does, done from the keyboard.
void PressButton(HWND c) {
  if (!CanTakeFocus(c)) return;
  auto* b = static_cast<QAbstractButton*>(c->widget);
  if (c->kind == ControlKind::CheckBox && (c->style & BS_AUTOCHECKBOX)) b->setChecked(!b->isChecked());
  if (c->kind == ControlKind::RadioButton && (c->style & BS_AUTORADIOBUTTON)) SetRadioChecked(c);
  if (c->kind != ControlKind::PushButton) SetFocus(c);
  PostNotify(c, BN_CLICKED);
}

void MoveInGroup(HWND focus, bool forward) {
  std::vector<HWND> group;
  for (HWND c : RadioGroupOf(focus))
    if (IsButton(c) && CanTakeFocus(c)) group.push_back(c);
  auto at = std::find(group.begin(), group.end(), focus);
  if (group.size() < 2 || at == group.end()) return;
  size_t i = static_cast<size_t>(at - group.begin());
  HWND next = group[(i + (forward ? 1 : group.size() - 1)) % group.size()];
  SetFocus(next);
  if (next->kind == ControlKind::RadioButton && (next->style & BS_AUTORADIOBUTTON)) {
    SetRadioChecked(next);
    PostNotify(next, BN_CLICKED);
  }
}

bool Mnemonic(HWND dlg, char letter) {
  const auto& all = dlg->controls;
  for (size_t i = 0; i < all.size(); ++i) {
    HWND c = all[i];
    if (MnemonicOf(c->rawText) != letter || !CanTakeFocus(c)) continue;
    if (IsButton(c)) {
      PressButton(c);
    } else {
      // A label's mnemonic leads to the control after it.
      for (size_t j = i + 1; j < all.size(); ++j) {
        if ((all[j]->style & WS_TABSTOP) && CanTakeFocus(all[j])) {
          SetFocus(all[j]);
          break;
        }
      }
    }
    return true;
  }
  return false;
}

}  // namespace

namespace platform_internal {

bool HandleDialogKey(const Msg& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  HWND dlg = TopLevelOf(msg.hwnd);
  if (!dlg || !dlg->isDialog) return false;
  const WPARAM vk = msg.wParam;
  const bool alt = msg.lParam & 1, shift = msg.lParam & 2;
  HWND focus = GetFocus();
  if (TopLevelOf(focus) != dlg) focus = nullptr;
  switch (vk) {
    case VK_TAB: {
      std::vector<HWND> stops = TabStops(dlg);
      if (stops.empty()) return true;
      auto at = std::find(stops.begin(), stops.end(), focus);
      size_t i = at == stops.end() ? (shift ? 0 : stops.size() - 1) : static_cast<size_t>(at - stops.begin());
      SetFocus(stops[(i + (shift ? stops.size() - 1 : 1)) % stops.size()]);
      return true;
    }
    case VK_RETURN:
      Command(dlg, focus && focus->kind == ControlKind::PushButton ? focus->id : DefaultButtonId(dlg));
      return true;
    case VK_ESCAPE:
      Command(dlg, IDCANCEL);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (!IsButton(focus)) return false;
      MoveInGroup(focus, vk == VK_DOWN || vk == VK_RIGHT);
      return true;
    default:
      break;
  }
  const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  if (letter && !(msg.lParam & 4) && (alt || IsButton(focus) || !focus)) return Mnemonic(dlg, static_cast<char>(vk)) || alt;
  return false;
}

LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = hwnd->dialogProc ? hwnd->dialogProc(hwnd, msg, wParam, lParam) : 0;
  if (handled || !Live(hwnd)) return handled;
  return DefDialogProc(hwnd, msg, wParam, lParam);
}

}  // namespace platform_internal

LRESULT DefDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:  // the close box, the system menu, Alt+F4
      SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_SYSCOMMAND:
    case WM_KEYDOWN:
      return DefWindowProc(hwnd, msg, wParam, lParam);
    default:
      return 0;
  }
}

LRESULT DialogBox(const char* templateName, HWND owner, DialogProc proc) {
  const DialogTemplate* tpl = FindDialogTemplate(templateName);
  if (!tpl) return -1;
  State& s = S();
  Script& script = TheScript();
  HWND dlg = BuildWindow(*tpl, owner, true, DialogWindowProc);
  if (!dlg) return -1;
  dlg->dialogProc = proc;
  script.dialogsOpened.push_back(templateName);
  const LRESULT focusFirst = proc ? proc(dlg, WM_INITDIALOG, 0, 0) : 1;
  if (!Live(dlg)) return 0;
  if (focusFirst) {
    std::vector<HWND> stops = TabStops(dlg);
    if (!stops.empty()) SetFocus(stops.front());
  }
  if (!dlg->dialogEnded) ShowWindow(dlg, SW_SHOWNORMAL);

  std::function<void(HWND)> action;
  auto it = script.onDialog.find(templateName);
  if (it != script.onDialog.end()) {
    action = std::move(it->second);
    script.onDialog.erase(it);
  }
  s.dialogStack.push_back(dlg);
  RunModalLoop(
      [&] {
        if (action && Live(dlg) && !dlg->dialogEnded) {
          auto run = std::move(action);
          action = nullptr;
          run(dlg);
        }
        return !Live(dlg) || dlg->dialogEnded;
      },
      owner);
  s.dialogStack.erase(std::remove(s.dialogStack.begin(), s.dialogStack.end(), dlg), s.dialogStack.end());
  // The object outlives its window. A stop ends the dialog as cancelled.
  const LRESULT result = dlg->dialogEnded || !s.stopRequested ? dlg->dialogResult : LRESULT{IDCANCEL};
  if (Live(dlg)) DestroyWindow(dlg);
  return result;
}

void EndDialog(HWND dlg, LRESULT result) {
  if (!Live(dlg) || !dlg->isDialog) return;
  dlg->dialogResult = result;
  dlg->dialogEnded = true;
  S().internalChange = true;
  dlg->widget->hide();
  S().internalChange = false;
}
