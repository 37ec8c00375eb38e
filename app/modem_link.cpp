#include "app/modem_link.h"

#include "app/desktop_link.h"
#include "app/hang_up_link.h"
#include "app/main_window.h"
#include "app/network_link.h"
#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decode_fields.h"
#include "callerid/host.h"
#include "callerid/messages.h"
#include "callerid/ring_watch.h"
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/message_box_flags.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "serial/ui_seam.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

using namespace app;

// serial/ and callerid/ stand below the window services and keep their own
// copies of these numbers; here, where both sides are seen, they must agree.
static_assert(serial::MbOk == MB_OK && serial::MbIconStop == MB_ICONSTOP &&
              serial::MbIconExclamation == MB_ICONEXCLAMATION);
static_assert(UM_MDMF_READY == WM_USER + 1 && UM_SDMF_READY == WM_USER + 2 && UM_CALL_READY == WM_USER + 3 &&
              UM_FORMATTED_READY == WM_USER + 4 && UM_LABELLED_READY == WM_USER + 5);

namespace {

// How often a missing caller-ID modem is looked for: one open attempt, which
// an idle program can afford, and soon enough after it is plugged in.
constexpr std::uint32_t kReopenEveryMs = 3000;

// While the main window lives the caller-ID port is kept open: when it hung
// up or could not be opened it is tried again every kReopenEveryMs.
bool KeepPrimaryOpen = false;
std::uint32_t NextReopenTick = 0;

// The rings of the calls on the caller-ID port, and a second ring without
// caller ID waiting to be judged once what came before it is decoded.
callerid::RingWatch Rings;
bool SecondRingToJudge = false;

void SetStatusText(const char* text) { SetDlgItemText(hMainWindow, IDC_STATUS, text); }

// Every message the framing posts is a caller-ID report, even one the
// decoder will refuse: the call brought caller ID.
void PostToMain(unsigned message) {
  if (Rings.onCallerId(GetTickCount())) {
    serial::SetCallerIdLost(false);
    SetStatusText(serial::IdleStatusText());
  }
  PostMessage(hMainWindow, message, 0, 0);
}
void SendCallReady() { SendMessage(hMainWindow, UM_CALL_READY, 0, 0); }
void ShowOverflowBox() {
  MessageBox(hMainWindow, "Input buffer overflow - flushing.", "Warning", MB_OK | MB_ICONEXCLAMATION);
}

int SerialMessageBox(serial::OwnerWindow owner, const std::string& text, const std::string& caption,
                     unsigned flags) {
  return MessageBox(static_cast<HWND>(owner), text, caption, flags);
}

// When the modem last sent bytes: what waits on the modem's falling quiet (a
// labelled report left unfinished, a frame cut short) is settled once it has
// been quiet for kQuietGapMs.
std::uint32_t LastBytesTick = 0;

void NoteBytesReceived() {
  LastBytesTick = GetTickCount();
  if (callerid::QuietGapAwaited()) ScheduleWakeAt(LastBytesTick + callerid::kQuietGapMs);
}

// True when the gap had come (a completed report has posted its message).
bool SettleQuietGap() {
  if (!callerid::QuietGapAwaited()) return false;
  if (GetTickCount() - LastBytesTick < callerid::kQuietGapMs) {
    ScheduleWakeAt(LastBytesTick + callerid::kQuietGapMs);
    return false;
  }
  callerid::NoteQuietGap();
  return true;
}

void NoteRings(const char* bytes, int count) {
  const std::uint32_t now = GetTickCount();
  const int before = Rings.ringsThisCall(now);
  const bool judge =
      Rings.onText(std::string_view(bytes, static_cast<std::size_t>(count)), now).secondRingWithoutCallerId;
  // Posted behind any report the text before the ring completed, so that
  // the call is announced before the ring that followed it.
  for (int ring = before + 1; ring <= Rings.ringsThisCall(now); ++ring)
    PostMessage(hMainWindow, UM_RING_HEARD, static_cast<WPARAM>(ring), 0);
  if (!judge) return;
  // Posted caller ID is decoded before the next idle turn judges the ring.
  SecondRingToJudge = true;
  ScheduleWakeAt(GetTickCount());
}

// The text is taken a line at a time, so that a read holding caller ID and
// the ring after it announces them in the order the modem sent them.
void TakeModemText(const char* bytes, std::size_t count) {
  std::size_t start = 0;
  while (start < count) {
    std::size_t end = start;
    while (end < count && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    end = std::min(end + 1, count);
    AppendReceivedText(bytes + start, static_cast<int>(end - start));
    NoteRings(bytes + start, static_cast<int>(end - start));
    start = end;
  }
  NoteBytesReceived();
}

// The modem most likely lost its caller-ID setting: it is named on the
// status line and the desktop, and given its init string again.
void WarnCallerIdLost() {
  serial::SetCallerIdLost(true);
  const std::string warning = std::string(Settings.ComPort) + " rings but no longer reports caller ID";
  SetStatusText(serial::IdleStatusText());
  TellOnDesktop(warning);
  if (PrimaryPort >= 0) SendInitString(serial::InitStringForRun(Settings.InitString));
}

// A call that rang twice and brought no caller ID is logged as such, like
// any call (box, log, notification; paged as a withheld one).
bool JudgeSecondRing() {
  if (!SecondRingToJudge) return false;
  SecondRingToJudge = false;
  if (Rings.callerIdThisCall(GetTickCount())) return false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CallRecord = callerid::NoCallerIdRecord(
      callerid::Today(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour, local.tm_min);
  SendMessage(hMainWindow, UM_CALL_READY, 0, 0);
  if (Rings.onLoggedWithout()) WarnCallerIdLost();
  return true;
}

// The port opened anew starts on an empty receive buffer; once the window is
// up (the look for the modem, the Modem Settings dialog) the status line
// no longer says that the modem is away.
void OnPrimaryOpened() {
  callerid::EndReceivedText();
  if (KeepPrimaryOpen) SetStatusText(serial::IdleStatusText());
}

void ScheduleReopen() {
  NextReopenTick = GetTickCount() + kReopenEveryMs;
  ScheduleWakeAt(NextReopenTick);
}

void OnPrimaryHungUp() {
  serial::DropLostPrimaryPort();
  callerid::EndReceivedText();
  SetStatusText(serial::IdleStatusText());
  ScheduleReopen();
}

// The idle turn's look for the missing modem, when its time has come. A stop
// ends the looking: the program is closing.
void LookForPrimaryPort() {
  // A Vantu without a modem (port None) looks for none.
  if (!KeepPrimaryOpen || StopRequested() || serial::IsNoPort(Settings.ComPort)) return;
  if (static_cast<std::int32_t>(GetTickCount() - NextReopenTick) < 0) return;
  const std::string before = serial::IdleStatusText();
  if (serial::ReopenPrimaryPort(hMainWindow)) {
    SetStatusText(serial::IdleStatusText());
    return;
  }
  // Said once when the device there is left to the user, not at every look.
  if (before != serial::IdleStatusText()) SetStatusText(serial::IdleStatusText());
  ScheduleReopen();
}

}  // namespace

void app::InstallHostServices() {
  callerid::Host host;
  host.postToMain = PostToMain;
  host.sendCallReady = SendCallReady;
  host.setStatusText = SetStatusText;
  host.showOverflowBox = ShowOverflowBox;
  host.currentYear = callerid::LocalYear;
  host.today = callerid::LocalToday;
  callerid::SetHost(host);

  serial::Ui ui = serial::GetUi();
  ui.messageBox = SerialMessageBox;
  ui.watchReadable = WatchReadable;
  ui.unwatchReadable = UnwatchReadable;
  ui.tickCount = GetTickCount;
  ui.scheduleWakeAt = ScheduleWakeAt;
  ui.primaryOpened = OnPrimaryOpened;
  serial::SetUi(ui);
}

void app::OpenPortsForMainWindow(HWND window, bool reportMissingModem) {
  serial::Ui ui = serial::GetUi();
  ui.mainWindow = window;
  serial::SetUi(ui);
  serial::OpenModemPortsAtStartup(window, reportMissingModem);
  KeepPrimaryOpen = true;
  if (PrimaryPort < 0 && !serial::IsNoPort(Settings.ComPort)) ScheduleReopen();
}

void app::ClosePortsForMainWindow(HWND window) {
  KeepPrimaryOpen = false;
  CloseModemPorts(window);
}

bool app::IdleReadPrimaryPort() {
  HangUpTurn();
  if (JudgeSecondRing()) return true;
  char bytes[callerid::kMaxReadSize];
  // What a dial on the shared port read goes first, in the order it came.
  const std::size_t held = serial::TakeHeldCallerIdText(bytes, callerid::kMaxReadSize);
  if (held > 0) {
    TakeModemText(bytes, held);
    return true;
  }
  if (PrimaryPort < 0) {
    if (SettleQuietGap()) return true;
    LookForPrimaryPort();
    return false;
  }
  const int count = ReadComm(PrimaryPort, bytes, callerid::kMaxReadSize);
  if (count <= 0) {
    if (serial::CheckInitAnswerTime()) SetStatusText(serial::IdleStatusText());
    if (SettleQuietGap()) return true;
    // Bytes that came with an error are dropped; clearing the error state
    // lets reading go on. A hang-up may have been met by a dial's read.
    GetCommError(PrimaryPort, nullptr);
    if (serial::CommHungUp(PrimaryPort)) OnPrimaryHungUp();
    return false;
  }
  // While a blocked call is hung up, what the modem says answers the commands.
  if (TakeHangUpAnswer(bytes, static_cast<std::size_t>(count))) return true;
  // The modem's answer to the init string is caller-ID text like any other.
  if (serial::NoteCallerIdPortText(bytes, static_cast<std::size_t>(count)))
    SetStatusText(serial::IdleStatusText());
  TakeModemText(bytes, static_cast<std::size_t>(count));
  return true;
}

int app::RingsThisCall() { return Rings.ringsThisCall(GetTickCount()); }

void app::ResetModemLink() {
  KeepPrimaryOpen = false;
  NextReopenTick = 0;
  LastBytesTick = 0;
  Rings = callerid::RingWatch{};
  SecondRingToJudge = false;
}
