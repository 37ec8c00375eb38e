#include "serial/modem_control.h"

#include "serial/comm.h"
#include "serial/device_identity.h"
#include "serial/device_opener.h"
#include "serial/init_answer.h"
#include "serial/message_box_flags.h"
#include "serial/port_names.h"
#include "serial/port_presence.h"
#include "serial/serial_texts.h"
#include "serial/shared_line.h"
#include "settings/settings.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace serial;

int PrimaryPort = -1;
int SecondaryPort = -1;

namespace {

constexpr unsigned kQueueSize = 256;

void Show(serial::OwnerWindow owner, const std::string& text, const char* caption, unsigned icon) {
  const serial::Ui& ui = serial::GetUi();
  if (ui.messageBox != nullptr) ui.messageBox(owner, text, caption, serial::MbOk | icon);
}

// The first line says what failed; the lines after it, which port and why.
std::string OpenFailureText(const char* firstLine, const char* port, int failure) {
  return std::string(firstLine) + "\n\n" + serial::ExplainOpenFailure(port, failure);
}

// The modem's answer to the last init string sent on PrimaryPort.
struct InitWatch {
  InitAnswer answer = InitAnswer::NotSent;
  std::string sent;
  std::string answerLine;
  bool fromDefault = false;  // sent is the default or one of its fallbacks
  std::uint32_t deadline = 0;
  serial::InitAnswerReader reader;
};
InitWatch Watch;
// The fallback the modem took for the default, kept for this run.
std::string RunInitString;
std::string StatusText;

std::uint32_t Tick() {
  const serial::Ui& ui = serial::GetUi();
  return ui.tickCount != nullptr ? ui.tickCount() : 0;
}

// Starts the wait for the modem's answer to text, written waitedMs ago (or
// not written at all: no answer is awaited then).
void WatchInitAnswer(const std::string& text, bool fromDefault, bool written, std::uint32_t waitedMs) {
  Watch = InitWatch{};
  Watch.sent = text;
  Watch.fromDefault = fromDefault;
  if (!written) return;
  Watch.answer = InitAnswer::Waiting;
  Watch.deadline = Tick() + serial::kInitAnswerMs - std::min(waitedMs, serial::kInitAnswerMs);
  const serial::Ui& ui = serial::GetUi();
  if (ui.scheduleWakeAt != nullptr) ui.scheduleWakeAt(Watch.deadline);
}

bool WriteInitString(const std::string& text, bool fromDefault) {
  const std::string command = text + "\r";
  const int count = static_cast<int>(command.size());
  const bool written = WriteComm(PrimaryPort, command.data(), count) == count;
  WatchInitAnswer(text, fromDefault, written, 0);
  return written;
}

void ApplyLineSettings(const char* text) {
  DCB dcb;
  BuildCommDCB(text, &dcb);
  SetCommState(&dcb);
}

// The device the primary port last had open: once it has gone away, the
// look for it opens that device alone (MayReopenByItself). Not present
// before the first open, and after an open the user asked for failed.
serial::DeviceIdentity PrimaryDevice;
// The look for the modem will not open what the port's name leads to now:
// the user is to open it again from the Modem Settings dialog.
bool ReopenLeftToUser = false;

serial::DeviceIdentity IdentifyPort(const char* port) {
  const std::optional<std::string> path = serial::DevicePathFor(port);
  return path ? serial::GetDeviceOpener().identify(*path) : serial::DeviceIdentity{};
}

void NotePrimaryOpened(const char* port) {
  PrimaryDevice = IdentifyPort(port);
  ReopenLeftToUser = false;
}

void TellPrimaryOpened() {
  const serial::Ui& ui = serial::GetUi();
  if (ui.primaryOpened != nullptr) ui.primaryOpened();
}

// Opens PrimaryPort, sets it up and initialises the modem; OpenComm's failure
// code when it could not be opened (nothing is sent then), else 0, with
// *initWritten false when the init string could not be written.
int OpenAndInitPrimary(const char* port, const char* baud, int parity, int dataBits, int stopBits,
                       const char* initString, bool* initWritten) {
  *initWritten = true;
  if (serial::IsNoPort(port)) return 0;  // nothing to open, nothing to say
  // An unknown parity gives no letter: the zero byte ends the text after the
  // speed's comma, and the port keeps its other settings.
  const char letter = parity == 0 ? 'n' : parity == 1 ? 'o' : parity == 2 ? 'e' : '\0';
  char text[64];
  std::snprintf(text, sizeof text, "%s:%s,%c,%1d,%1d", port, baud, letter, dataBits, stopBits);

  PrimaryPort = OpenComm(port, kQueueSize, kQueueSize);
  if (PrimaryPort < 0) {
    const int failure = PrimaryPort;
    PrimaryPort = -1;
    return failure;
  }
  NotePrimaryOpened(port);
  WatchCommInput(PrimaryPort);
  FlushComm(PrimaryPort, COMM_TRANSMIT_QUEUE);
  FlushComm(PrimaryPort, COMM_RECEIVE_QUEUE);
  ApplyLineSettings(text);
  *initWritten = SendInitString(InitStringForRun(initString));
  TellPrimaryOpened();
  return 0;
}

// What an open of the primary port shows, owned by owner: the port's open
// failure (OpenComm's code, 0 for none) with the caption, then a failed
// init string.
void ReportPrimaryOpen(serial::OwnerWindow owner, const char* caption, const char* port, int failure,
                       bool initWritten) {
  if (failure != 0)
    Show(owner, OpenFailureText(serial::kCouldNotOpenPrimary, port, failure), caption, serial::MbIconStop);
  if (!initWritten) Show(owner, "Error initializing modem.", "Error", serial::MbIconStop);
}

// Opens PrimaryPort from Settings as start-up does, its messages captioned
// "Vantu"; a port that cannot be opened is reported only with
// reportMissingModem. OpenComm's failure code, or 0.
int OpenPrimaryFromSettings(serial::OwnerWindow owner, bool reportMissingModem) {
  bool initWritten = true;
  const int failure =
      OpenAndInitPrimary(Settings.ComPort, Settings.BaudRate, Settings.Parity, Settings.DataBits,
                         Settings.StopBits, Settings.InitString, &initWritten);
  ReportPrimaryOpen(owner, "Vantu", Settings.ComPort, reportMissingModem ? failure : 0, initWritten);
  return failure;
}

// The caller-ID port as OpenPrimaryPortEarly left it, for the next
// OpenModemPortsAtStartup to keep and report.
struct EarlyOpen {
  bool pending = false;
  int failure = 0;  // OpenComm's failure code, or 0
  bool initWritten = false;
  std::chrono::steady_clock::time_point initWrittenAt;
};
EarlyOpen Early;

// OpenModemPortsAtStartup's open of the primary port when it was opened
// early: the same messages as an open there, the answer's wait counting from
// the early write (the window layer's clock did not run then).
void KeepEarlyPrimary(serial::OwnerWindow owner, bool reportMissingModem) {
  const EarlyOpen early = Early;
  Early = EarlyOpen{};
  if (PrimaryPort < 0) {
    if (IsNoPort(Settings.ComPort)) return;
    ReportPrimaryOpen(owner, "Vantu", Settings.ComPort, reportMissingModem ? early.failure : 0, true);
    return;
  }
  NotePrimaryOpened(Settings.ComPort);
  WatchCommInput(PrimaryPort);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            early.initWrittenAt);
  const std::string sent = Watch.sent;  // the watch starts anew
  WatchInitAnswer(sent, Watch.fromDefault, early.initWritten,
                  static_cast<std::uint32_t>(std::max<std::int64_t>(0, waited.count())));
  TellPrimaryOpened();
  ReportPrimaryOpen(owner, "Vantu", Settings.ComPort, 0, early.initWritten);
}

}  // namespace

bool serial::IsNoPort(const char* name) { return strcasecmp(name, kNoPort) == 0; }

bool serial::SharesPrimary(const char* secondName, const char* primaryName) {
  return SamePortName(secondName, kSameAsPrimary) || SamePortName(secondName, primaryName);
}

void OpenPrimaryPort(serial::OwnerWindow owner, const char* caption, const char* port, const char* baud,
                     int parity, int dataBits, int stopBits, const char* initString) {
  bool initWritten = true;
  const int failure = OpenAndInitPrimary(port, baud, parity, dataBits, stopBits, initString, &initWritten);
  if (failure != 0) PrimaryDevice = {};  // the user's choice: looked for until it is there
  ReportPrimaryOpen(owner, caption, port, failure, initWritten);
}

void serial::DropLostPrimaryPort() {
  CloseComm(PrimaryPort);  // a hung-up port lets go of nothing more
  if (SecondaryPort == PrimaryPort) SecondaryPort = -1;
  PrimaryPort = -1;
  ReopenLeftToUser = PrimaryDevice.pseudoTerminal;
}

bool serial::ReopenPrimaryPort(serial::OwnerWindow owner) {
  if (IsNoPort(Settings.ComPort)) return false;
  const serial::DeviceIdentity now = IdentifyPort(Settings.ComPort);
  if (!serial::MayReopenByItself(PrimaryDevice, now)) {
    // A pseudo-terminal, or a device other than the one that went away, is
    // there: it is the user's to open.
    ReopenLeftToUser = now.present || PrimaryDevice.pseudoTerminal;
    return false;
  }
  if (OpenPrimaryFromSettings(owner, false) != 0) return false;
  if (SharesPrimary(Settings.SecondComPort, Settings.ComPort)) SecondaryPort = PrimaryPort;
  return true;
}

void OpenSecondaryPort(const char* secondName, const char* primaryName) {
  if (serial::IsNoPort(secondName)) {
    SecondaryPort = -1;
    return;
  }
  if (SharesPrimary(secondName, primaryName)) {
    SecondaryPort = PrimaryPort;
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s:1200,n,8,1", secondName);
  SecondaryPort = OpenComm(secondName, kQueueSize, kQueueSize);
  if (SecondaryPort < 0) {
    const int failure = SecondaryPort;
    SecondaryPort = -1;
    Show(serial::GetUi().mainWindow, OpenFailureText(serial::kCouldNotOpenSecondary, secondName, failure),
         "Vantu", serial::MbIconStop);
    return;
  }
  FlushComm(SecondaryPort, COMM_TRANSMIT_QUEUE);
  FlushComm(SecondaryPort, COMM_RECEIVE_QUEUE);
  ApplyLineSettings(text);
}

bool SendInitString(const char* text) {
  const bool fromDefault =
      std::strcmp(text, serial::kDefaultInitString) == 0 || (!RunInitString.empty() && text == RunInitString);
  return WriteInitString(text, fromDefault);
}

InitAnswer serial::LastInitAnswer() { return Watch.answer; }

std::string serial::LastInitAnswerText() {
  switch (Watch.answer) {
    case InitAnswer::NotSent:
      return Watch.sent.empty() ? "none yet" : "not sent: " + Watch.sent;
    case InitAnswer::Waiting:
      return "waiting for the answer to " + Watch.sent;
    case InitAnswer::Accepted:
    case InitAnswer::Refused:
      return Watch.answerLine + " to " + Watch.sent;
    case InitAnswer::Silent:
      return "none to " + Watch.sent + " within " + std::to_string(serial::kInitAnswerMs / 1000) + " seconds";
  }
  return "";
}

const char* serial::InitStringForRun(const char* configured) {
  const bool isDefault = std::strcmp(configured, serial::kDefaultInitString) == 0;
  return isDefault && !RunInitString.empty() ? RunInitString.c_str() : configured;
}

bool serial::NoteCallerIdPortText(const char* bytes, std::size_t count) {
  if (Watch.answer != InitAnswer::Waiting) return false;
  const auto answer = Watch.reader.feed(std::string_view(bytes, count));
  if (answer == serial::InitAnswerReader::Answer::Undecided) return false;
  Watch.answerLine = Watch.reader.answerLine();
  if (answer == serial::InitAnswerReader::Answer::Ok) {
    Watch.answer = InitAnswer::Accepted;
    if (Watch.fromDefault && Watch.sent != serial::kDefaultInitString) RunInitString = Watch.sent;
    return true;
  }
  Watch.answer = InitAnswer::Refused;
  const std::string next = Watch.fromDefault ? serial::NextInitString(Watch.sent) : "";
  if (next.empty()) {
    if (Watch.fromDefault) RunInitString.clear();  // the next opening starts again
    return true;
  }
  const InitWatch refused = Watch;
  if (!WriteInitString(next, true)) Watch = refused;
  return true;
}

bool serial::CheckInitAnswerTime() {
  if (Watch.answer != InitAnswer::Waiting) return false;
  if (static_cast<std::int32_t>(Tick() - Watch.deadline) < 0) return false;
  Watch.answer = InitAnswer::Silent;
  return true;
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
    Show(owner, serial::kErrorClosingPrimary, "Error", serial::MbIconExclamation);
  if (!SharesPrimary(Settings.SecondComPort, Settings.ComPort) && SecondaryPort >= 0 &&
      CloseComm(SecondaryPort) < 0)
    Show(owner, serial::kErrorClosingSecondary, "Error", serial::MbIconExclamation);
  PrimaryPort = -1;
  SecondaryPort = -1;
}

void serial::OpenModemPortsAtStartup(serial::OwnerWindow mainWindow, bool reportMissingModem) {
  if (Early.pending) {
    KeepEarlyPrimary(mainWindow, reportMissingModem);
  } else {
    // A run begins: nothing sent yet, no fallback taken.
    Watch = InitWatch{};
    RunInitString.clear();
    OpenPrimaryFromSettings(mainWindow, reportMissingModem);
  }
  OpenSecondaryPort(Settings.SecondComPort, Settings.ComPort);
}

void serial::OpenPrimaryPortEarly() {
  Watch = InitWatch{};
  RunInitString.clear();
  Early = EarlyOpen{};
  Early.pending = true;
  Early.failure = OpenAndInitPrimary(Settings.ComPort, Settings.BaudRate, Settings.Parity, Settings.DataBits,
                                     Settings.StopBits, Settings.InitString, &Early.initWritten);
  Early.initWrittenAt = std::chrono::steady_clock::now();
}

void serial::CloseEarlyPrimaryPort() {
  if (!Early.pending) return;
  if (PrimaryPort >= 0) CloseComm(PrimaryPort);
  PrimaryPort = -1;
  Early = EarlyOpen{};
}

namespace {

std::string IdleStatusNote;
bool CallerIdLost = false;

std::string ModemStatusText() {
  if (serial::IsNoPort(Settings.ComPort)) return "";
  if (PrimaryPort < 0)
    return ReopenLeftToUser ? "Modem disconnected - OK in Modem Settings opens it again"
                            : "Modem disconnected - waiting for it";
  const std::string port = Settings.ComPort;
  if (CallerIdLost && Watch.answer != InitAnswer::Refused && Watch.answer != InitAnswer::Silent)
    return port + " rings but no longer reports caller ID";
  switch (Watch.answer) {
    case InitAnswer::Refused:
      return "The modem on " + port + " refused the init string";
    case InitAnswer::Silent:
      return "The modem on " + port + " does not answer";
    case InitAnswer::Accepted:
      return Watch.fromDefault && Watch.sent != serial::kDefaultInitString
                 ? "Waiting for Call (" + Watch.sent + ")"
                 : "Waiting for Call";
    default:
      return "Waiting for Call";
  }
}

}  // namespace

void serial::SetIdleStatusNote(const std::string& note) { IdleStatusNote = note; }

void serial::SetCallerIdLost(bool lost) { CallerIdLost = lost; }

const char* serial::IdleStatusText() {
  StatusText = ModemStatusText();
  if (!IdleStatusNote.empty()) StatusText += (StatusText.empty() ? "" : " - ") + IdleStatusNote;
  return StatusText.c_str();
}

void serial::ResetSerialState() {
  CloseEveryComm();
  PrimaryPort = SecondaryPort = -1;
  Watch = InitWatch{};
  RunInitString.clear();
  StatusText.clear();
  IdleStatusNote.clear();
  CallerIdLost = false;
  ResetSharedLine();
  Early = EarlyOpen{};  // its port was closed with every other
  PrimaryDevice = {};
  ReopenLeftToUser = false;
}
