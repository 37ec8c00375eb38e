#include "serial/modem_control.h"

#include "serial/comm.h"
#include "serial/message_box_flags.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstring>
#include <string>

int PrimaryPort = -1;
int SecondaryPort = -1;

namespace {

constexpr unsigned kQueueSize = 256;
constexpr const char* kSameAsPrimary = "Same as Primary";

void Show(serial::OwnerWindow owner, const char* text, const char* caption, unsigned icon) {
  const serial::Ui& ui = serial::GetUi();
  if (ui.messageBox != nullptr) ui.messageBox(owner, text, caption, serial::MbOk | icon);
}

void ApplyLineSettings(const char* text) {
  DCB dcb;
  BuildCommDCB(text, &dcb);
  SetCommState(&dcb);
}

// Opens PrimaryPort, sets it up and initialises the modem; false when it
// could not be opened (nothing is sent then).
bool OpenAndInitPrimary(serial::OwnerWindow owner, const char* port, const char* baud, int parity,
                        int dataBits, int stopBits, const char* initString) {
  // An unknown parity gives no letter: the zero byte ends the text after the
  // speed's comma, and the port keeps its other settings.
  const char letter = parity == 0 ? 'n' : parity == 1 ? 'o' : parity == 2 ? 'e' : '\0';
  char text[64];
  std::snprintf(text, sizeof text, "%s:%s,%c,%1d,%1d", port, baud, letter, dataBits, stopBits);

  PrimaryPort = OpenComm(port, kQueueSize, kQueueSize);
  if (PrimaryPort < 0) return false;
  WatchCommInput(PrimaryPort);
  FlushComm(PrimaryPort, COMM_TRANSMIT_QUEUE);
  FlushComm(PrimaryPort, COMM_RECEIVE_QUEUE);
  ApplyLineSettings(text);
  if (!SendInitString(initString)) Show(owner, "Error initializing modem.", "Error", serial::MbIconStop);
  return true;
}

}  // namespace

bool SharesPrimary(const char* secondName, const char* primaryName) {
  return std::strcmp(secondName, kSameAsPrimary) == 0 || std::strcmp(secondName, primaryName) == 0;
}

void OpenPrimaryPort(serial::OwnerWindow owner, const char* caption, const char* port,
                     const char* baud, int parity, int dataBits, int stopBits,
                     const char* initString) {
  if (!OpenAndInitPrimary(owner, port, baud, parity, dataBits, stopBits, initString))
    Show(owner, "Could not open COM Port - Be sure correct COM port is selected.", caption,
         serial::MbIconStop);
}

void DropLostPrimaryPort() {
  CloseComm(PrimaryPort);  // a hung-up port lets go of nothing more
  if (SecondaryPort == PrimaryPort) SecondaryPort = -1;
  PrimaryPort = -1;
}

bool ReopenPrimaryPort(serial::OwnerWindow owner) {
  if (!OpenAndInitPrimary(owner, Settings.ComPort, Settings.BaudRate, Settings.Parity,
                          Settings.DataBits, Settings.StopBits, Settings.InitString))
    return false;
  if (SharesPrimary(Settings.SecondComPort, Settings.ComPort)) SecondaryPort = PrimaryPort;
  return true;
}

void OpenSecondaryPort(const char* secondName, const char* primaryName) {
  if (SharesPrimary(secondName, primaryName)) {
    SecondaryPort = PrimaryPort;
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s:1200,n,8,1", secondName);
  SecondaryPort = OpenComm(secondName, kQueueSize, kQueueSize);
  if (SecondaryPort < 0) {
    Show(serial::GetUi().mainWindow,
         "Could not open Secondary COM Port - Be sure correct COM port is selected.", "Vantu",
         serial::MbIconStop);
    return;
  }
  FlushComm(SecondaryPort, COMM_TRANSMIT_QUEUE);
  FlushComm(SecondaryPort, COMM_RECEIVE_QUEUE);
  ApplyLineSettings(text);
}

bool SendInitString(const char* text) {
  const std::string command = std::string(text) + "\r";
  const int count = static_cast<int>(command.size());
  return WriteComm(PrimaryPort, command.data(), count) == count;
}

void CloseModemPorts(serial::OwnerWindow owner) {
  // The reset goes before the close, and the close sends what is queued, so
  // "ATZ\r" reaches the modem before the port is released.
  if (Settings.ModemResetOnExit == 1 || Settings.ModemResetOnExit == 2) {
    EscapeCommFunction(PrimaryPort, CLRDTR);
    if (Settings.ModemResetOnExit == 2) WriteComm(PrimaryPort, "ATZ\r", 4);
  }
  // A port that never opened (or whose modem went away) has nothing to close:
  // only a close of an open handle can fail.
  if (PrimaryPort >= 0 && CloseComm(PrimaryPort) < 0)
    Show(owner, "Error closing COM port.", "Error", serial::MbIconExclamation);
  if (!SharesPrimary(Settings.SecondComPort, Settings.ComPort) && SecondaryPort >= 0 &&
      CloseComm(SecondaryPort) < 0)
    Show(owner, "Error closing Secondary COM port.", "Error", serial::MbIconExclamation);
  PrimaryPort = -1;
  SecondaryPort = -1;
}

void OpenModemPortsAtStartup(serial::OwnerWindow mainWindow, bool reportMissingModem) {
  if (reportMissingModem)
    OpenPrimaryPort(mainWindow, "Vantu", Settings.ComPort, Settings.BaudRate, Settings.Parity,
                    Settings.DataBits, Settings.StopBits, Settings.InitString);
  else
    OpenAndInitPrimary(mainWindow, Settings.ComPort, Settings.BaudRate, Settings.Parity,
                       Settings.DataBits, Settings.StopBits, Settings.InitString);
  OpenSecondaryPort(Settings.SecondComPort, Settings.ComPort);
}

namespace {
std::string IdleStatusNote;
}

void SetIdleStatusNote(const std::string& note) { IdleStatusNote = note; }

const char* IdleStatusText() {
  static std::string text;
  if (IdleStatusNote.empty())
    text = PrimaryPort >= 0 ? "Waiting for Call" : "Modem disconnected - waiting for it";
  else
    text = PrimaryPort >= 0 ? "Waiting for Call - " + IdleStatusNote : IdleStatusNote;
  return text.c_str();
}
