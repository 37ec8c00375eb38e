/*
 * Runs a list of modem commands as a state machine over steps_ and step_. send writes a command,
 * feed or a step that awaits no answer leads to answered, and advance moves on once the hold is
 * over, which may send the next command within the same call. A refusal, a timeout or a failed
 * write goes to fail, which ends the sequence by moving step_ past the last step.
 */
#include "serial/hang_up.h"

#include "serial/modem_reply.h"

namespace serial {

HangUpMode HangUpModeOf(int value) {
  if (value == 0) return HangUpMode::MarkOnly;
  if (value == 2) return HangUpMode::FaxTone;
  return HangUpMode::OffHook;
}

// MarkOnly leaves steps_ empty, so running() is false from the outset and lineTaken() is already
// false.
void HangUpSequence::start(HangUpMode mode, std::uint32_t holdMs, const std::string& initString,
                           std::uint32_t now, Writer write) {
  *this = HangUpSequence();
  write_ = std::move(write);
  switch (mode) {
    case HangUpMode::MarkOnly:
      lineTaken_ = false;
      return;
    case HangUpMode::OffHook:
      steps_ = {{"ATH1", true, holdMs, true, false}, {"ATH0", true, 0, false, false}};
      break;
    case HangUpMode::FaxTone:
      // The answer to ATA is a connection that never comes: the hold ends it.
      steps_ = {{"AT+FCLASS=1", true, 0, false, false},
                {"ATA", false, holdMs, true, false},
                {"ATH0", true, 0, false, false},
                {"AT+FCLASS=0", true, 0, false, true}};
      // A change of class clears the caller-ID mode on many modems.
      if (!initString.empty()) steps_.push_back({initString, true, 0, false, true});
      break;
  }
  send(now);
}

void HangUpSequence::send(std::uint32_t now) {
  const Step& step = steps_[step_];
  sentAt_ = now;
  if (!write_(step.command + "\r")) {
    fail("the port did not take " + step.command);
    return;
  }
  waitingForAnswer_ = step.awaitAnswer;
  // ATA counts as answered once written, so it marks the line as taken and its hold begins.
  if (!step.awaitAnswer) answered(true, now);
}

void HangUpSequence::answered(bool ok, std::uint32_t now) {
  const Step& step = steps_[step_];
  waitingForAnswer_ = false;
  if (!ok) {
    fail("ERROR to " + step.command);
    return;
  }
  if (step.takesLine) lineTaken_ = true;
  advance(now);
}

void HangUpSequence::fail(std::string why) {
  const Step& step = steps_[step_];
  // A value already set stays: if ATH1 was answered and ATH0 then fails, the call still counts as
  // cut off.
  if (!lineTaken_.has_value()) lineTaken_ = false;
  // A modem that said nothing to going off hook may be holding the line.
  if (step.takesLine && why.starts_with("no answer")) write_("ATH0\r");
  trouble_ = std::move(why);
  troubleAfterHangUp_ = step.restores;
  step_ = steps_.size();
  waitingForAnswer_ = false;
}

void HangUpSequence::feed(std::string_view bytes, std::uint32_t now) {
  for (const char c : bytes) {
    if (!running()) return;
    if (c != '\r' && c != '\n') {
      if (line_.size() < 80) line_ += c;
      continue;
    }
    const std::string_view line = TrimmedReplyLine(line_);
    const bool ok = IsResultCode(line, "OK") || IsResultCode(line, "0");
    const bool error = IsResultCode(line, "ERROR") || IsResultCode(line, "4");
    // An on-hook command that ends the fax answer is met by NO CARRIER.
    const bool dropped =
        (IsResultCode(line, "NO CARRIER") || IsResultCode(line, "3")) && steps_[step_].command == "ATH0";
    line_.clear();
    // A result code that arrives during a hold is dropped, since no command is waiting for it.
    if (waitingForAnswer_ && (ok || error || dropped)) answered(!error, now);
  }
}

void HangUpSequence::advance(std::uint32_t now) {
  if (!running()) return;
  if (waitingForAnswer_) {
    // Unsigned subtraction stays right when the clock wraps: sent at 4294967000 and now 200 gives
    // 496 ms.
    if (now - sentAt_ >= kHangUpAnswerMs) fail("no answer to " + steps_[step_].command);
    return;
  }
  // The hold runs from the write, not the answer: ATH1 written at 1000 with a hold of 5000 and
  // answered at 1300 lets ATH0 go at 6000.
  if (now - sentAt_ < steps_[step_].holdMs) return;
  ++step_;
  if (running()) send(now);
}

std::optional<std::uint32_t> HangUpSequence::nextDue() const {
  if (!running()) return std::nullopt;
  return sentAt_ + (waitingForAnswer_ ? kHangUpAnswerMs : steps_[step_].holdMs);
}

}  // namespace serial
