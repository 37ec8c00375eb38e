/*
 * Turns forwarding on and off through three flags in Settings, while their Temp twins hold the
 * user's choice for the time it is off. Both a toggle and its keyboard form end in the same
 * switch, which changes the flags, then the button's text, and last saves the flags. The button's
 * window procedure is replaced so that Tab moves the focus to the log list.
 */
#include "paging/paging_switch.h"

#include "paging/page_queue.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

using namespace paging;

namespace {

constexpr std::uint32_t kPressedLookMs = 125;
WindowProc ButtonOwnProc = nullptr;

bool PagingOn() { return Settings.FrwdLocal != 0 || Settings.FrwdOut != 0 || Settings.FrwdPrivate != 0; }

void OfferToCancelPending(HWND mainWindow) {
  if (pendingPages == 0) return;
  const int answer = MessageBox(mainWindow, "There are pages pending. Cancel them?", "Warning",
                                MB_YESNO | MB_ICONINFORMATION);
  if (answer != IDYES) return;  // they are still sent: the queue ignores the switch
  ClearPageQueue();
  SetDlgItemText(mainWindow, IDC_STATUS, serial::IdleStatusText());
}

}  // namespace

void paging::ShowPagingState(HWND mainWindow) {
  SetDlgItemText(mainWindow, IDC_PAGING_BUTTON, PagingOn() ? "ON" : "OFF");
}

void TogglePaging(HWND mainWindow) {
  SettingsRecord& s = Settings;
  if (PagingOn()) {
    s.FrwdLocalTemp = s.FrwdLocal;
    s.FrwdOutTemp = s.FrwdOut;
    s.FrwdPrivateTemp = s.FrwdPrivate;
    // The flags must be copied to their twins before they are cleared here, or the choice to bring
    // back would be lost.
    s.FrwdLocal = s.FrwdOut = s.FrwdPrivate = 0;
    SetDlgItemText(mainWindow, IDC_PAGING_BUTTON, "OFF");
    OfferToCancelPending(mainWindow);
  } else {
    s.FrwdLocal = s.FrwdLocalTemp;
    s.FrwdOut = s.FrwdOutTemp;
    s.FrwdPrivate = s.FrwdPrivateTemp;
    // Says "ON" even when every remembered kind was off.
    SetDlgItemText(mainWindow, IDC_PAGING_BUTTON, "ON");
  }
  settings::WriteSettings(settings::kPagingSection, {"FrwdLocal", "FrwdOut", "FrwdPrivate"});
}

void paging::PressPagingButton(HWND mainWindow) {
  HWND button = GetDlgItem(mainWindow, IDC_PAGING_BUTTON);
  Button_SetPressedLook(button, true);
  // The wait dispatches none of the program's messages, so no second toggle can start during it.
  BlockingWait(kPressedLookMs);
  Button_SetPressedLook(button, false);
  TogglePaging(mainWindow);
}

LRESULT BUTTONPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  // Tab moves the focus here and is still passed on to the button's own procedure afterwards, like
  // any other message.
  if (message == WM_KEYDOWN && wParam == VK_TAB) SetFocus(GetDlgItem(GetParent(button), IDC_LOG_LIST));
  return CallWindowProc(ButtonOwnProc, button, message, wParam, lParam);
}

void paging::SubclassPagingButton(HWND button) {
  WindowProc previous = SetWindowProc(button, BUTTONPROC);
  // A second subclassing must not make the button pass messages to itself.
  if (previous != BUTTONPROC) ButtonOwnProc = previous;
}
