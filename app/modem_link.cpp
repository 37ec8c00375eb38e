#include "app/modem_link.h"

#include "app/main_window.h"
#include "callerid/buffers.h"
#include "callerid/host.h"
#include "callerid/messages.h"
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "serial/ui_seam.h"

namespace {

void PostToMain(unsigned message) { PostMessage(hMainWindow, message, 0, 0); }
void SendCallReady() { SendMessage(hMainWindow, UM_CALL_READY, 0, 0); }
void SetStatusText(const char* text) { SetDlgItemText(hMainWindow, IDC_STATUS, text); }
void ShowOverflowBox() {
  MessageBox(hMainWindow, "Input buffer overflow - flushing.", "Warning",
             MB_OK | MB_ICONEXCLAMATION);
}

int SerialMessageBox(serial::OwnerWindow owner, const std::string& text,
                     const std::string& caption, unsigned flags) {
  return MessageBox(static_cast<HWND>(owner), text, caption, flags);
}

}  // namespace

void InstallHostServices() {
  callerid::Host host;
  host.postToMain = PostToMain;
  host.sendCallReady = SendCallReady;
  host.setStatusText = SetStatusText;
  host.showOverflowBox = ShowOverflowBox;
  host.currentYear = callerid::LocalYear;
  callerid::SetHost(host);

  serial::Ui ui = serial::GetUi();
  ui.messageBox = SerialMessageBox;
  ui.watchReadable = WatchReadable;
  ui.unwatchReadable = UnwatchReadable;
  ui.tickCount = GetTickCount;
  ui.scheduleWakeAt = ScheduleWakeAt;
  serial::SetUi(ui);
}

void OpenPortsForMainWindow(HWND window) {
  serial::Ui ui = serial::GetUi();
  ui.mainWindow = window;
  serial::SetUi(ui);
  OpenModemPortsAtStartup(window);
}

void ClosePortsForMainWindow(HWND window) { CloseModemPorts(window); }

bool IdleReadPrimaryPort() {
  char bytes[kMaxReadSize];
  // What a dial on the shared port read goes first, in the order it came.
  const std::size_t held = TakeHeldCallerIdText(bytes, kMaxReadSize);
  if (held > 0) {
    AppendReceivedText(bytes, static_cast<int>(held));
    return true;
  }
  if (PrimaryPort < 0) return false;
  const int count = ReadComm(PrimaryPort, bytes, kMaxReadSize);
  if (count <= 0) {
    // Bytes that came with an error are dropped; clearing the error state
    // lets reading go on.
    GetCommError(PrimaryPort, nullptr);
    return false;
  }
  AppendReceivedText(bytes, count);
  return true;
}
