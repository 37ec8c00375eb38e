/*
 * Ties the main window to the tray icon and the desktop's notices, through state that
 * StartDesktopLink sets and StopDesktopLink clears. The tray's callbacks act on linkedWindow, and
 * calls and messages go out through the notifier while notifications are on. For a quiet start,
 * BeginQuietStart swaps the message box for one that stores its text, and EndQuietStart puts the
 * box back and tells what was stored.
 */
#include "app/desktop_link.h"

#include "app/held_requests.h"
#include "app/screening_pause.h"

#include "callerid/call_record.h"
#include "calllog/log_text.h"
#include "calls/complete_call.h"
#include "desktop/notifier.h"
#include "desktop/tray.h"
#include "dialer/dial_number.h"
#include "resources/resource_ids.h"
#include "serial/ui_seam.h"
#include "settings/settings.h"

#include <memory>
#include <string>
#include <vector>

using namespace app;

namespace {

bool startedAtLogin = false;
HWND linkedWindow = nullptr;
std::unique_ptr<desktop::Notifier> notifier;
std::unique_ptr<desktop::Tray> tray;

// The port messages of a quiet start, and the box they stand in for.
std::vector<std::string> heldMessages;
int (*heldMessageBox)(serial::OwnerWindow, const std::string&, const std::string&, unsigned) = nullptr;

// Answers OK at once, so the code that wanted a box goes on without a user. The caption and the
// flags are dropped.
int HoldMessage(serial::OwnerWindow, const std::string& text, const std::string&, unsigned) {
  heldMessages.push_back(text);
  return IDOK;
}

// One line for the status line: the lines of a message, blank separated.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  return line;
}

void DialRow(const std::string& row) { RequestDialBack(linkedWindow, row); }

void ToggleWindow() {
  if (!IsWindow(linkedWindow)) return;
  // A minimized window still counts as visible, so without the second test the toggle would hide
  // it instead of bringing it back.
  if (IsWindowVisible(linkedWindow) && !IsIconic(linkedWindow)) {
    ShowWindow(linkedWindow, SW_HIDE);
  } else {
    ShowWindow(linkedWindow, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(linkedWindow, IDC_LOG_LIST));
  }
}

// The main window's caption ("Vantu - DEFAULT.LOG"): the notices and the
// tray say which Vantu they come from.
std::string WindowCaption() { return IsWindow(linkedWindow) ? GetWindowText(linkedWindow) : "Vantu"; }

void ShowToolTip() {
  if (tray && IsWindow(linkedWindow))
    tray->setToolTip(WindowCaption() + "\n" + GetWindowText(GetDlgItem(linkedWindow, IDC_STATUS)));
}

bool PagingOn() { return Settings.FrwdLocal != 0 || Settings.FrwdOut != 0 || Settings.FrwdPrivate != 0; }

}  // namespace

void app::SetStartedAtLogin(bool atLogin) { startedAtLogin = atLogin; }
bool app::StartedAtLogin() { return startedAtLogin; }

void app::BeginQuietStart() {
  heldMessages.clear();
  serial::Ui ui = serial::GetUi();
  // Only the box is exchanged; the other members go back as they were. A second call before
  // EndQuietStart would save HoldMessage itself as the box to restore.
  heldMessageBox = ui.messageBox;
  ui.messageBox = HoldMessage;
  serial::SetUi(ui);
}

void app::EndQuietStart(HWND mainWindow) {
  serial::Ui ui = serial::GetUi();
  ui.messageBox = heldMessageBox;
  serial::SetUi(ui);
  for (const std::string& message : heldMessages) {
    // With several messages the status line ends up showing the last one, while the notices give
    // each in full. The notices need StartDesktopLink to have run, as there is no notifier before
    // it.
    SetDlgItemText(mainWindow, IDC_STATUS, OneLine(message));
    if (notifier && Settings.Notifications != 0) notifier->tell(WindowCaption(), "Vantu", message);
  }
  heldMessages.clear();
}

int app::StartDesktopLink(HWND mainWindow, int showState) {
  linkedWindow = mainWindow;
  notifier = std::make_unique<desktop::Notifier>(DialRow);
  // Connecting to the bus waits for nothing but the local daemon; turned on
  // later in General Settings, it connects with the first call.
  if (Settings.Notifications != 0) notifier->start();

  desktop::TrayActions actions;
  actions.toggleWindow = ToggleWindow;
  actions.dialRow = DialRow;
  actions.pagingOn = PagingOn;
  // Posted and not sent, so the command runs from the message loop after the tray's callback has
  // returned.
  actions.togglePaging = [] { PostMessage(linkedWindow, WM_COMMAND, IDC_PAGING_BUTTON, 0); };
  actions.screeningPaused = ScreeningPaused;
  actions.toggleScreeningPause = [] { PostMessage(linkedWindow, WM_COMMAND, IDM_PAUSE_SCREENING, 0); };
  actions.exit = [] { RequestExit(linkedWindow); };
  actions.recentCalls = [](int count) { return RecentCallRows(linkedWindow, count); };
  tray = std::make_unique<desktop::Tray>(actions);
  const bool trayShown = tray->show();
  // The caption names the log, so that two Vantus' icons tell themselves apart.
  ShowToolTip();
  WatchWindowText(GetDlgItem(mainWindow, IDC_STATUS), [](const std::string&) { ShowToolTip(); });
  WatchWindowText(mainWindow, [](const std::string&) { ShowToolTip(); });
  if (!startedAtLogin) return showState;
  // The window is hidden only when there is an icon to bring it back with; otherwise it starts
  // minimized.
  return trayShown ? SW_HIDE : SW_SHOWMINIMIZED;
}

void app::StopDesktopLink() {
  // The watches end before the tray does, so no change of text asks for a new tooltip during the
  // teardown.
  if (IsWindow(linkedWindow)) {
    WatchWindowText(GetDlgItem(linkedWindow, IDC_STATUS), nullptr);
    WatchWindowText(linkedWindow, nullptr);
  }
  tray.reset();
  notifier.reset();
  linkedWindow = nullptr;
}

void app::ResetDesktopLink() {
  StopDesktopLink();
  startedAtLogin = false;
  heldMessages.clear();
  heldMessageBox = nullptr;
}

void app::AnnounceCallOnDesktop() {
  const std::string row =
      calls::CallLogRow(CallRecord.date, CallRecord.time, CallRecord.number, CallRecord.name);
  if (!notifier || Settings.Notifications == 0) return;
  notifier->start();
  DialNumberFields fields{};
  // The notice carries the row only if the dialer would accept it, and an empty text otherwise.
  // The Latin-1 copy serves this check alone; the notice gets the row as it was built.
  const bool dialable =
      dialer::ReadDialRow(calllog::Utf8ToLatin1(row), &fields) == dialer::DialRowVerdict::Dial;
  notifier->announce(
      WindowCaption(),
      desktop::NoticeForCall(CallRecord.date, CallRecord.time, CallRecord.number, calls::ShownCallName()),
      dialable ? row : std::string());
}

void app::TellOnDesktop(const std::string& message) {
  if (!notifier || Settings.Notifications == 0) return;
  notifier->start();
  notifier->tell(WindowCaption(), "Vantu", message);
}

bool app::HideToTrayOnClose(HWND mainWindow) {
  // False leaves the closing to the caller. Without a visible icon a hidden window could not be
  // brought back from the tray.
  if (Settings.KeepInTray == 0 || !tray || !tray->visible()) return false;
  ShowWindow(mainWindow, SW_HIDE);
  return true;
}
