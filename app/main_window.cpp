/*
 * Routes the main window's messages. WNDPROC deals with creation, closing, timers and the call
 * messages, and passes menu and control commands to OnCommand, which opens the matching dialog or
 * starts the action; F1 and a double-click in the log are turned into such commands too. OnCreate
 * restores the window's place before it opens the ports, and OnDestroy takes things down in an
 * order that later steps rely on. Commands and the window procedure share no state here beyond the
 * window handle and the settings.
 */
#include "app/main_window.h"

#include "app/call_arrival.h"
#include "app/desktop_link.h"
#include "app/hang_up_link.h"
#include "app/held_requests.h"
#include "app/modem_link.h"
#include "app/mqtt_link.h"
#include "app/network_link.h"
#include "app/phone_book_window.h"
#include "app/programs_link.h"
#include "app/screening_edit.h"
#include "app/screening_link.h"
#include "app/screening_pause.h"
#include "callerid/buffers.h"
#include "callerid/decoders.h"
#include "callerid/messages.h"
#include "callerid/test_call.h"
#include "calllog/call_log.h"
#include "calllog/export_calls.h"
#include "calllog/find_bar.h"
#include "calllog/recovery_file.h"
#include "calls/complete_call.h"
#include "calls/window_place.h"
#include "dialer/dial_command.h"
#include "dialogs/general_settings_dialog.h"
#include "dialogs/modem_settings_dialog.h"
#include "dialogs/mqtt_settings_dialog.h"
#include "dialogs/network_settings_dialog.h"
#include "dialogs/paging_settings_dialog.h"
#include "dialogs/programs_settings_dialog.h"
#include "dialogs/screening_settings_dialog.h"
#include "paging/paging_switch.h"
#include "paging/schedule_page.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "settings/settings.h"
#include "statistics/statistics_window.h"

using namespace app;

// OnCreate sets this and OnDestroy does not clear it, so code that may run after the window has
// gone has to check it with IsWindow.
HWND app::hMainWindow = nullptr;

namespace {

constexpr const char* kHelpFile = "vantu.hlp";

// The place and size it has restored, so a maximized window comes back
// maximized over them and restores to them.
void WriteMainPosition(HWND window) {
  calls::SaveWindowPlace(window, "MainLeft", "MainTop");
  calls::SaveWindowSize(window, "MainWidth", "MainHeight");
  settings::WriteProfileInt(settings::kPositionsSection, "MainMaximized", IsZoomed(window) ? 1 : 0);
}

// Runs before the window's controls exist.
void OnCreate(HWND window) {
  // Set before the steps below, so that whatever they call already finds the main window.
  hMainWindow = window;
  calls::RestoreWindowPlaceAndSize(window, "MainLeft", "MainTop", 366, 250, "MainWidth", "MainHeight");
  InitLogFileDialog(window);
  ShowScreeningUndo(window);
  // A Vantu that takes its calls from an NCID server may well have no modem.
  OpenPortsForMainWindow(window, Settings.ServerHost[0] == '\0');
}

// The order matters: sources of new calls stop first, the log's last row is written before
// recovery closes, and the ports close after EndHangUp, which may still have to send a command to
// the modem.
void OnDestroy(HWND window) {
  StopNetwork();        // no call comes in any more
  ResetProgramsLink();  // programs still running are stopped
  StopMqtt();
  StopDesktopLink();
  StopScreening();
  EndHangUp();  // the row logged while the log is still open
  statistics::CloseStatisticsWindow();
  // Unsaved rows that are still in no file stay for the next start.
  calllog::CloseRecovery();
  ClosePortsForMainWindow(window);
  WinHelp(window, kHelpFile, HELP_QUIT, 0);
  // A minimised window is skipped because its place was already saved when the minimise command
  // arrived in WNDPROC.
  if (!IsIconic(window)) WriteMainPosition(window);
  settings::WriteSettings(settings::kPagingSection, {"FrwdLocalTemp", "FrwdOutTemp", "FrwdPrivateTemp"});
  PostQuitMessage(0);
}

// The simulated call enters by the same message as a decoded one from the modem, so it runs
// through the normal path. The buffer is filled and the test mark set before the post, since the
// handler reads them later, after this function has returned.
void RunTestCall(HWND window) {
  const int answer =
      MessageBox(window, "Vantu will now simulate an incoming call - current settings will be used.",
                 "Message", MB_OKCANCEL | MB_ICONINFORMATION);
  if (answer != IDOK) return;
  callerid::LoadTestCallMessage();
  MarkNextCallAsTest();
  PostMessage(window, UM_MDMF_READY, 0, 0);
}

LRESULT OnCommand(HWND window, WPARAM command, LPARAM notification) {
  switch (static_cast<int>(command)) {
    case IDM_NEW:
      calllog::NewLog(window);
      // Needed after both New and Open, because the note on the status line belongs to the log
      // that was open before.
      NoteRecoveredCalls(window);
      return 0;
    case IDM_OPEN:
      calllog::OpenLog(window);
      NoteRecoveredCalls(window);
      return 0;
    case IDM_SAVE:
      return SaveLog(window);
    case IDM_SAVE_AS:
      return SaveLogAs(window);
    case IDM_EXIT:
      // File > Exit ends Vantu even where the close box only hides it.
      if (calllog::LogAllowsClose(window)) DestroyWindow(window);
      return 0;
    case IDM_GENERAL_SETTINGS:
      DialogBox("GeneralSettingsBox", window, GENERALSETTINGSDLGPROC);
      return 0;
    case IDM_MODEM_SETTINGS:
      DialogBox("ModemSettingsBox", window, MODEMSETTINGSDLGPROC);
      return 0;
    case IDM_PAGING_SETTINGS:
      DialogBox("PagingSettingsBox", window, PAGINGSETTINGSDLGPROC);
      paging::ShowPagingState(window);  // the dialog may have changed the forward flags
      return 0;
    case IDM_NETWORK_SETTINGS:
      // Only a dialog result of 1 starts the network again; after any other result the running
      // connections are left as they are. The MQTT case below works the same way.
      if (DialogBox("NetworkSettingsBox", window, NETWORKSETTINGSDLGPROC) == 1) StartNetwork(window);
      return 0;
    case IDM_MQTT_SETTINGS:
      if (DialogBox("MqttSettingsBox", window, MQTTSETTINGSDLGPROC) == 1) StartMqtt(window);
      return 0;
    case IDM_PROGRAMS_SETTINGS:
      // Read at each call: nothing to restart.
      DialogBox("ProgramsSettingsBox", window, PROGRAMSSETTINGSDLGPROC);
      return 0;
    case IDM_SCREENING_SETTINGS:
      // A changed Regex setting compiles the lists anew at the next call.
      DialogBox("ScreeningSettingsBox", window, SCREENINGSETTINGSDLGPROC);
      return 0;
    case IDC_PAGING_BUTTON:
      TogglePaging(window);
      return 0;
    case IDM_TOGGLE_PAGING:
      paging::PressPagingButton(window);
      return 0;
    case IDM_TEST_SETTINGS:
      RunTestCall(window);
      return 0;
    case IDM_DIAL:
      dialer::DialSelectedCall(window);
      return 0;
    case IDM_HELP_CONTENTS:
      WinHelp(window, kHelpFile, HELP_CONTEXT, 1);
      return 0;
    case IDM_HELP_SEARCH:
      WinHelp(window, kHelpFile, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(""));
      return 0;
    case IDM_HELP_ON_HELP:
      WinHelp(window, nullptr, HELP_HELPONHELP, 0);
      return 0;
    case IDM_ABOUT:
      DialogBox("AboutBox", window, ABOUTDLGPROC);
      return 0;
    case IDC_LOG_LIST:
      // Sent as the menu command, so that a double-click and the Dial item take one path. Other
      // list notifications, such as a changed selection, are swallowed.
      if (notification == LBN_DBLCLK) SendMessage(window, WM_COMMAND, IDM_DIAL, 0);
      return 0;
    case IDM_EXPORT:
      calllog::ExportLogCalls(window);
      return 0;
    case IDM_STATISTICS:
      statistics::ShowStatisticsWindow();
      return 0;
    case IDM_PAUSE_SCREENING:
      ToggleScreeningPause(window);
      return 0;
    case IDM_PHONE_BOOK:
      ShowPhoneBook(window);
      return 0;
    case IDM_FIND:
      calllog::FocusFind(window);
      return 0;
    case IDC_FIND_TEXT:
      // Only a change of the text filters the list; focus and other edit notifications must not
      // run the search again.
      if (notification == EN_CHANGE) calllog::ApplyFind(window);
      return 0;
    case IDC_FIND_QUICK:
      if (notification == CBN_SELCHANGE) calllog::ApplyFind(window);
      return 0;
    default:
      // Commands not listed above are offered to screening first, and reach the default handler
      // only when it declines them.
      if (OnScreeningCommand(window, static_cast<int>(command))) return 0;
      return DefWindowProc(window, WM_COMMAND, command, notification);
  }
}

}  // namespace

// The idle note is set even when empty, which clears the one left by the previous log. The status
// line is rewritten only when there is a note, so otherwise its present text stays.
void app::NoteRecoveredCalls(HWND window) {
  const std::string& note = calllog::RecoveredCallsNote();
  serial::SetIdleStatusNote(note);
  if (!note.empty()) SetDlgItemText(window, IDC_STATUS, serial::IdleStatusText());
}

// Reads the value stored by WriteMainPosition; with no such entry the default 0 means not
// maximized.
bool app::MainWindowSavedMaximized() {
  return settings::ProfileFile(settings::kIniFile).getInt(settings::kPositionsSection, "MainMaximized", 0) !=
         0;
}

// Messages handled here return 0 or the decoder's result; the rest go on to DefWindowProc, as do
// system commands and timers with an unknown id.
LRESULT WNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(window, IDC_LOG_LIST));
      return 0;
    case WM_CLOSE:
      // Hiding comes before the question about unsaved rows, since a window that only goes to the
      // tray keeps its log open.
      if (HideToTrayOnClose(window)) return 0;
      if (calllog::LogAllowsClose(window)) DestroyWindow(window);
      return 0;
    case WM_COMMAND:
      return OnCommand(window, wParam, lParam);
    case WM_HELP:  // F1 here, or in a box of its own that has no help of its own
      return OnCommand(window, IDM_HELP_CONTENTS, 0);
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved in Win32 and must be masked off: 0xF023
      // still matches SC_MINIMIZE, 0xF020. The place is saved before DefWindowProc minimises the
      // window, because OnDestroy skips a minimised one.
      if ((wParam & ~WPARAM{0xF}) == SC_MINIMIZE) WriteMainPosition(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == IDT_SCREEN_PAUSE) {
        EndScreeningPause(window);
        return 0;
      }
      // The pause timer has returned by now, so an id other than the page queue's is not ours to
      // handle.
      if (wParam != IDT_PAGE_QUEUE) return DefWindowProc(window, message, wParam, lParam);
      OnPageTimer(window);
      CarryOutHeldRequests(window);  // a dial-back waited for the page's countdown box
      return 0;
    case UM_MDMF_READY:
      return DecodeMdmf();
    case UM_SDMF_READY:
      return DecodeSdmf();
    case UM_CALL_READY:
      TakeReadyCall(window);
      return 0;
    case UM_FORMATTED_READY:
      return DecodeFormatted();
    case UM_LABELLED_READY:
      return callerid::DecodeLabelled();
    case UM_RING_HEARD:
      AnnounceRingToClients(static_cast<int>(wParam));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
