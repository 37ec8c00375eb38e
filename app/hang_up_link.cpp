/*
 * Steps one blocked call at a time through a hang-up sequence that writes to the primary port.
 * StartHangUp fills the state below and starts the sequence; modem bytes then move it on through
 * TakeHangUpAnswer, and the clock through HangUpTurn. Each step ends in Report, which logs the row
 * once, asks for the next wake-up and shows the outcome when the sequence stops. EndHangUp cuts a
 * running sequence short.
 */
#include "app/hang_up_link.h"

#include "app/network_link.h"
#include "app/screening_link.h"
#include "callerid/call_record.h"
#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/hang_up.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/settings.h"

#include <algorithm>
#include <optional>

namespace {

// The longest hold: a caller is gone within seconds, and a larger
// HangUpDelay typed by mistake must not keep the line dead for hours.
constexpr std::uint32_t kMaxHoldSeconds = 60;

HWND Window = nullptr;
serial::HangUpSequence Sequence;
serial::HangUpMode Mode = serial::HangUpMode::MarkOnly;
std::string Number;       // the blocked call's, as logged (UTF-8)
bool RowWritten = false;  // its event row

// A short write counts as a failure, like a closed port, because the modem would have only part of
// the command.
bool WriteToModem(const std::string& text) {
  const int size = static_cast<int>(text.size());
  return PrimaryPort >= 0 && WriteComm(PrimaryPort, text.data(), size) == size;
}

void ScheduleNext() {
  hangUpInProgress = Sequence.running();
  if (const std::optional<std::uint32_t> due = Sequence.nextDue()) ScheduleWakeAt(*due);
}

// Report calls this after each step, so RowWritten keeps it to one row per call; until lineTaken
// has a value there is nothing to log yet.
void WriteRowOnceDecided() {
  if (RowWritten || !Sequence.lineTaken().has_value()) return;
  RowWritten = true;
  AppendLogRow(Window, app::BlockedCallRow(Number, *Sequence.lineTaken()));
}

std::string OutcomeText() {
  const std::string blocked = "Blocked " + Number;
  const std::string& trouble = Sequence.trouble();
  // Trouble before the hang-up means the call was not ended; trouble after it only adds a clause
  // to the success text.
  if (!trouble.empty() && !Sequence.troubleAfterHangUp())
    return blocked + " - could not hang up (" + trouble + ").";
  std::string text =
      blocked +
      (Mode == serial::HangUpMode::FaxTone ? " - answered with a fax tone and hung up" : " - hung up");
  if (!trouble.empty()) text += ", but caller ID could not be set again (" + trouble + ")";
  return text + ".";
}

void Report() {
  WriteRowOnceDecided();
  ScheduleNext();
  if (!Sequence.running()) SetDlgItemText(Window, IDC_STATUS, OutcomeText());
}

}  // namespace

bool app::StartHangUp(HWND mainWindow, std::string& whyNot) {
  whyNot.clear();
  const serial::HangUpMode mode = serial::HangUpModeOf(Settings.ScreenHangUp);
  if (mode == serial::HangUpMode::MarkOnly || LastCallWasTest()) return false;
  if (LastCallFromServer()) {
    whyNot = "the call came from the NCID server";
    return false;
  }
  if (PrimaryPort < 0) {
    whyNot = "no modem is open";
    return false;
  }
  // A dial-back or page stands in the way only when both ports are the same one.
  const bool sharedLine = SecondaryPort == PrimaryPort;
  if (Sequence.running() || (sharedLine && (dialInProgress || pageInProgress))) {
    whyNot = "the line is in use";
    return false;
  }
  Window = mainWindow;
  Mode = mode;
  Number = calllog::Latin1ToUtf8(CallRecord.number);
  RowWritten = false;
  // The cast makes a negative setting large and the limit then cuts it: -1 becomes 65535, then 60,
  // so 60000 ms, while 5 gives 5000 ms.
  const std::uint32_t holdMs =
      std::min<std::uint32_t>(static_cast<std::uint16_t>(Settings.ScreenHangUpDelay), kMaxHoldSeconds) *
      1000u;
  Sequence.start(mode, holdMs, serial::InitStringForRun(Settings.InitString), GetTickCount(), WriteToModem);
  Report();
  return true;
}

bool app::TakeHangUpAnswer(const char* bytes, std::size_t count) {
  if (!Sequence.running()) return false;
  Sequence.feed(std::string_view(bytes, count), GetTickCount());
  Report();
  return true;
}

void app::HangUpTurn() {
  if (!Sequence.running()) return;
  const std::optional<std::uint32_t> due = Sequence.nextDue();
  // The signed difference holds across the tick counter's wrap: due 0x10 at tick 0xFFFFFFF0 gives
  // -32, so it still waits.
  if (due && static_cast<std::int32_t>(GetTickCount() - *due) < 0) return;
  Sequence.advance(GetTickCount());
  Report();
}

void app::EndHangUp() {
  if (!Sequence.running()) return;
  // A line whose state is still unknown is hung up in case it was taken, yet logged below as not
  // taken.
  if (Sequence.lineTaken().value_or(true)) WriteToModem("ATH0\r");
  if (!RowWritten) {
    RowWritten = true;
    AppendLogRow(Window, BlockedCallRow(Number, Sequence.lineTaken().value_or(false)));
  }
  Sequence = serial::HangUpSequence();
  hangUpInProgress = false;
}
