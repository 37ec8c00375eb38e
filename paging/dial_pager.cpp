#include "paging/dial_pager.h"

#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial/modem_reply.h"
#include "serial/serial_texts.h"
#include "serial/shared_line.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

using namespace paging;

namespace {

constexpr std::uint32_t kAnswerWaitMs = 5000;
constexpr int kMaxAnswer = 128;
// Time enough for the modem to key in the longest digits as touch tones.
constexpr std::uint32_t kTonesMs = 3000;
// The modem's command buffer: the comma dialing's one command, carriage
// return included, must fit it.
constexpr std::size_t kMaxCommand = 81;

// A wait the settings give; a negative one (hand-edited file) is none. The
// whole count is served: nothing wraps at 16 bits.
std::uint32_t Millis(long count) { return count < 0 ? 0u : static_cast<std::uint32_t>(count); }

// PagingDelay as the unsigned number the dialog shows and writes, bounded.
std::uint32_t PagingDelaySeconds() {
  return std::min<std::uint32_t>(static_cast<std::uint16_t>(Settings.PagingDelay), kMaxPagingDelaySeconds);
}

// False (after the one error box) when the port refuses the command.
bool Send(HWND mainWindow, const std::string& command) {
  if (WriteComm(SecondaryPort, command.data(), static_cast<int>(command.size())) >= 0) return true;
  MessageBox(mainWindow, serial::kErrorWritingSecondary, "Error", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The one read of the modem's answer. A failed or empty read holds no
// failure code, so the page counts as sent.
bool AnswerIsFailure() {
  char answer[kMaxAnswer];
  const int got = serial::ReadSecondaryReply(answer, kMaxAnswer);
  if (got <= 0) return false;
  return serial::DialReplyFailed(std::string_view(answer, static_cast<std::size_t>(got)));
}

void LogPaged(HWND mainWindow, const std::string& number, const char* digits) {
  if (Settings.LogPagingEvents != 0)
    AppendLogRow(mainWindow, "     Paged " + number + " with " + digits + ".");
}

// After a refused write with the line possibly held: one quiet try to free it.
void HangUpQuietly() { WriteComm(SecondaryPort, "ATH0\r", 5); }

// A wait that a stop cut short leaves the dial unfinished: the line is
// freed and nothing more is dialed. False then.
bool WaitForTheLine(std::uint32_t ms) {
  BlockingWait(ms);
  if (!StopRequested()) return true;
  HangUpQuietly();
  return false;
}

// The digits are out: the page is sent whatever follows, and a refused
// hang-up is an error of its own. The modem keys in their tones meanwhile,
// which a hang-up would cut off: a stop still leaves it the time the tones
// take, but no longer.
PageDial FinishSentPage(HWND mainWindow, const std::string& number, const char* digits,
                        std::uint32_t hangUpAfterMs) {
  const std::uint32_t start = GetTickCount();
  BlockingWait(hangUpAfterMs);
  const std::uint32_t needed = StopRequested() ? std::min(hangUpAfterMs, kTonesMs) : hangUpAfterMs;
  const std::uint32_t waited = GetTickCount() - start;
  if (waited < needed) BlockingWaitThroughStop(needed - waited);
  Send(mainWindow, "ATH0\r");
  LogPaged(mainWindow, number, digits);
  return PageDial::Sent;
}

PageDial DialTwoStep(HWND mainWindow, const std::string& number, const char* digits) {
  SetDlgItemText(mainWindow, IDC_STATUS, "Paging " + number + " with " + digits + ".");
  if (!Send(mainWindow, "ATDT " + number + ";\r")) return PageDial::Failed;
  if (!WaitForTheLine(kAnswerWaitMs)) return PageDial::Stopped;
  if (AnswerIsFailure()) return PageDial::Failed;
  if (!WaitForTheLine(PagingDelaySeconds() * 1000u)) return PageDial::Stopped;
  if (!Send(mainWindow, std::string("ATDT ") + digits + "#;\r")) {
    HangUpQuietly();
    return PageDial::Failed;
  }
  return FinishSentPage(mainWindow, number, digits, Millis(Settings.HangUpDelay));
}

// One comma, a two-second dial pause, for every two seconds of PagingDelay,
// as many as fit the modem's command buffer.
std::string CommaCommand(const std::string& number, const char* digits) {
  const std::string head = "ATDT " + number;
  const std::string tail = std::string(digits) + "#\r";
  const std::size_t room =
      kMaxCommand > head.size() + tail.size() ? kMaxCommand - head.size() - tail.size() : 0;
  const std::size_t commas = std::min<std::size_t>(PagingDelaySeconds() / 2, room);
  return head + std::string(commas, ',') + tail;
}

// The one command holds the digits, but only the answer tells whether the
// service took them.
PageDial DialWithCommas(HWND mainWindow, const std::string& number, const char* digits) {
  if (!Send(mainWindow, CommaCommand(number, digits))) return PageDial::Failed;
  if (!WaitForTheLine(4u * Millis(Settings.HangUpDelay))) return PageDial::Stopped;
  if (AnswerIsFailure()) return PageDial::Failed;
  return FinishSentPage(mainWindow, number, digits, 0);
}

}  // namespace

std::string paging::PagerDialText(const char* pagerNo) {
  constexpr std::string_view kDialCharacters = "0123456789*#,WwPpTt@! -()";
  std::string kept;
  for (const char* c = pagerNo; *c != '\0'; ++c)
    if (kDialCharacters.find(*c) != std::string_view::npos) kept += *c;
  return kept;
}

bool paging::PagerNumberIsBlank(const char* pagerNo) {
  const std::string_view text(pagerNo);
  return text.find_first_of("0123456789") == std::string_view::npos;
}

PageDial DialPager(HWND mainWindow, const char* pagerNo, const char* digits) {
  if (StopRequested()) return PageDial::Stopped;
  serial::DiscardStaleSecondaryInput();
  const std::string number = PagerDialText(pagerNo);
  pageInProgress = true;
  const PageDial outcome = Settings.UseCommas == 0 ? DialTwoStep(mainWindow, number, digits)
                                                   : DialWithCommas(mainWindow, number, digits);
  pageInProgress = false;
  return outcome;
}
