#include "app/startup.h"

#include "app/call_arrival.h"
#include "app/close_signals.h"
#include "app/desktop_link.h"
#include "app/hang_up_link.h"
#include "app/held_requests.h"
#include "app/main_window.h"
#include "app/modem_link.h"
#include "app/mqtt_link.h"
#include "app/network_link.h"
#include "app/programs_link.h"
#include "app/screening_edit.h"
#include "app/screening_link.h"
#include "app/screening_pause.h"
#include "callerid/buffers.h"
#include "calllog/call_log.h"
#include "calllog/find_bar.h"
#include "calllog/log_list.h"
#include "calllog/log_view.h"
#include "calls/incoming_call_box.h"
#include "desktop/autostart.h"
#include "dialer/dial_number.h"
#include "dialogs/dialogs_state.h"
#include "paging/paging_switch.h"
#include "paging/schedule_page.h"
#include "resources/resource_ids.h"
#include "resources/resource_templates.h"
#include "resources/resources.h"
#include "serial/modem_control.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>

using namespace app;

namespace {

HACCEL Accelerators = nullptr;

void OpenFirstLog(HWND window) {
  if (LogPath.empty()) {
    AdoptDefaultLog(window);
    return;
  }
  LogTitle = GetFileTitle(LogPath);
  if (ReadLogFile(window, LogPath) == 0) ShowFileMessage(window, "File %s cannot be read.", LogTitle);
  SetMainTitle(window, LogTitle);
}

// The benchmark's mark that the window is up: printed on the first idle turn,
// once the window's first events have been handled.
bool AnnounceShown = false;

}  // namespace

bool app::VantuIdleTurn() {
  if (AnnounceShown) {
    AnnounceShown = false;
    std::fputs("vantu: main window shown\n", stdout);
    std::fflush(stdout);
  }
  if (IdleReadPrimaryPort()) return true;
  if (IdleNetworkTurn()) return true;
  // A stop closes the window only once the port has nothing more: what the
  // modem sent before it is framed and logged first.
  return CloseForStop(hMainWindow);
}

HWND app::StartVantu(const std::string& commandLine, int showState) {
  resources::RegisterVantuResources();
  LogPath = commandLine;
  desktop::RememberStartedLog(commandLine);  // for a start at login on the same log
  InstallHostServices();
  RegisterWindowClass({"Vantu", WNDPROC, "Vantu", "Vantu"});
  // At login no box may wait for an answer before the desktop is up.
  if (StartedAtLogin()) BeginQuietStart();
  HWND window = CreateWindowFromTemplate("MainWindow", nullptr);
  if (window == nullptr) return nullptr;
  showState = StartDesktopLink(window, showState);
  if (showState == SW_SHOWMAXIMIZED) showState = SW_SHOWNORMAL;
  // Closed maximized, it opens maximized, its saved place and size kept for a restore.
  if (showState == SW_SHOWNORMAL && MainWindowSavedMaximized()) showState = SW_SHOWMAXIMIZED;
  ShowWindow(window, showState);

  HWND list = GetDlgItem(window, IDC_LOG_LIST);
  calllog::ShowLogInList(window);
  ListBox_UseVariablePitchFont(list);
  SetAccessibleName(list, "Calls");
  ListBox_SetContextMenu(list, resources::kCallRowMenu);
  const int stops[3] = {Settings.TabStopValues[0], Settings.TabStopValues[1], Settings.TabStopValues[2]};
  ListBox_SetTabStops(list, stops);
  serial::SetIdleStatusNote("");
  SetDlgItemText(window, IDC_STATUS, serial::IdleStatusText());
  OpenFirstLog(window);
  StartScreening(window);  // a list's unreadable line is named after the log's word
  // Kept with the modem's state until the first call, which a modem's late
  // "Waiting for Call" would otherwise overwrite at once.
  NoteRecoveredCalls(window);
  StartNetwork(window);  // its clients get the log's rows
  StartMqtt(window);     // today's calls are counted from the log
  paging::ShowPagingState(window);
  calllog::SubclassLogList(list);
  calllog::SetUpFind(window);
  paging::SubclassPagingButton(GetDlgItem(window, IDC_PAGING_BUTTON));
  Accelerators = LoadAccelerators("Vantu");
  SetFocus(list);
  if (StartedAtLogin()) EndQuietStart(window);
  return window;
}

HACCEL app::VantuAccelerators() { return Accelerators; }

int app::RunVantu(const std::string& commandLine, int showState) {
  HWND window = StartVantu(commandLine, showState);
  if (window == nullptr) return 1;
  AnnounceShown = std::getenv("VANTU_ANNOUNCE_SHOWN") != nullptr;
  return RunMainLoop(window, Accelerators, VantuIdleTurn);
}

void app::ResetVantuState() {
  settings::ResetSettingsState();
  callerid::ResetCallerIdState();
  serial::ResetSerialState();
  calllog::ResetLogState();
  calls::ResetCallsState();
  ResetHeldRequests();
  ResetCallArrival();
  ResetScreeningEdits();
  ResetScreeningPause();
  paging::ResetPaging();
  dialogs::ResetDialogsState();
  dialer::ResetDialerState();
  EndHangUp();
  ResetModemLink();
  ResetNetworkLink();
  ResetProgramsLink();
  ResetMqttLink();
  StopScreening();
  ResetCloseSignals();
  ResetDesktopLink();
  hMainWindow = nullptr;
  Accelerators = nullptr;
  AnnounceShown = false;
}
