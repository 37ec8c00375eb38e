/*
 * Incoming bytes gather in line_ until a carriage return, when answer() picks a reply and updates
 * the state of the line. Replies, echo and rings go through queue() into pending_, which is kept
 * in order of due tick so that the reading methods can work from its front. Two states are kept
 * apart: lineHeld_ belongs to a dial ending in ';', offHookSince_ to a ringing line that was
 * taken. Nothing here reads a clock or waits; time passes only through the ticks the caller hands
 * in.
 */
#include "tools/modem-sim/modem_logic.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace modemsim {

namespace {
// Ticks wrap; a tick counts as reached when it is at most half the range ahead.
bool Reached(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(now - due) >= 0; }

// The first command letter after "AT".
char FirstCommand(const std::string& command) {
  // Starts past "AT", so the caller must have checked for those two characters. "AT DT5" gives 'D'
  // from index 3; a bare "AT" gives '\0', which matches no command test.
  std::size_t i = 2;
  while (i < command.size() && command[i] == ' ') ++i;
  return i < command.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(command[i]))) : '\0';
}
bool IsDialCommand(const std::string& command) { return FirstCommand(command) == 'D'; }
bool IsHangUpCommand(const std::string& command) { return FirstCommand(command) == 'H'; }
std::string Upper(const std::string& text) {
  std::string upper;
  for (const char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}
// "ATH1" and "AT H1" take the line; "ATH", "ATH0" give it back.
bool IsOffHookCommand(const std::string& command) {
  const std::string upper = Upper(command);
  const std::size_t h = upper.find('H', 2);
  // The hang-up test comes first: it proves that an H was found, so h is a real index here. In "AT
  // H1" h is 3 and the character at 4 decides.
  return IsHangUpCommand(command) && h + 1 < upper.size() && upper[h + 1] == '1';
}
bool IsAnswerCommand(const std::string& command) { return FirstCommand(command) == 'A'; }
}  // namespace

// Splits the list at commas, so "BUSY,none,OK" becomes "BUSY", "" and "OK". At least one entry is
// stored even for an empty reply, and dial() relies on that when it takes the front.
void ModemLogic::setDialReply(const std::string& reply, std::uint32_t delayMs) {
  dialReplies_.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = reply.find(',', start);
    std::string one = reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    dialReplies_.push_back(one == "none" ? "" : one);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  dialDelayMs_ = delayMs;
}

void ModemLogic::dial(const std::string& command, std::uint32_t now) {
  if (lineHeld_) {  // touch tones on the line already held: done at once
    queue("\r\nOK\r\n", now, false);
    return;
  }
  const std::string reply = dialReplies_.front();
  if (dialReplies_.size() > 1) dialReplies_.pop_front();
  // The line counts as held from the dial itself, not from the moment the reply falls due. A
  // further dial during the delay is therefore already treated as touch tones.
  lineHeld_ = reply == "OK" && !command.empty() && command.back() == ';';
  if (!reply.empty()) queue("\r\n" + reply + "\r\n", now + dialDelayMs_, true);
}

void ModemLogic::hangUp() {
  lineHeld_ = false;
  // Only replies flagged by dial() go, even one that is due but not yet read; rings and plain
  // "OK"s keep their places.
  std::erase_if(pending_, [](const Pending& p) { return p.dialReply; });
}

void ModemLogic::takeLine(const std::string& command, std::uint32_t now) {
  // Taking a line already off hook keeps the first tick, so the time reported later counts from
  // there.
  if (!offHookSince_) offHookSince_ = now;
  std::erase_if(pending_, [](const Pending& p) { return p.ring; });
  if (onLineChange_) {
    const bool fax = faxClass_ && IsAnswerCommand(command);
    onLineChange_((fax ? "answered with a fax tone (" : "off hook (") + command + ")");
  }
}

void ModemLogic::dropLine(const std::string& command, std::uint32_t now) {
  if (!offHookSince_) return;
  // Unsigned subtraction stays right when the tick wraps: taken at 0xFFFFFF00 and dropped at 0x100
  // gives 512 ms.
  const std::uint32_t held = now - *offHookSince_;
  offHookSince_.reset();
  if (onLineChange_) onLineChange_("on hook (" + command + ") after " + std::to_string(held) + " ms");
}

std::string ModemLogic::lineState(std::uint32_t now) const {
  if (!offHookSince_) return "on hook";
  return "off hook for " + std::to_string(now - *offHookSince_) + " ms";
}

bool ModemLogic::ringAt(const std::vector<std::uint32_t>& ticks) {
  if (offHookSince_) return false;
  for (const std::uint32_t tick : ticks) queue("\r\nRING\r\n", tick, false, true);
  return true;
}

void ModemLogic::receive(const char* data, std::size_t count, std::uint32_t now) {
  // The echo is queued before the bytes are interpreted, so it precedes an answer due at the same
  // tick.
  if (echo_) send(std::string(data, count), now);
  for (std::size_t i = 0; i < count; ++i) {
    const char c = data[i];
    if (c == '\r') {
      // line_ outlives the call, so a command may arrive in pieces, and one call may complete
      // several commands.
      answer(line_, now);
      line_.clear();
    } else if (c != '\n' && line_.size() < 256) {
      line_ += c;
    }
  }
}

bool ModemLogic::acceptCallerIdCommands(const std::string& line) {
  std::string upper;
  for (const char c : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int mode = -1;
  for (const auto& [command, known] :
       {std::pair<const char*, bool>{"+VCID=", commandSet_ != CommandSet::Cid},
        std::pair<const char*, bool>{"#CID=", commandSet_ != CommandSet::Vcid}}) {
    const std::size_t at = upper.find(command);
    if (at == std::string::npos) continue;
    const char value = at + std::strlen(command) < upper.size() ? upper[at + std::strlen(command)] : '\0';
    // Leaving here keeps the old callerIdMode_. "AT+VCID=1" yields mode 1, while "AT+VCID=" has
    // '\0' as its value and is refused.
    if (!known || value < '0' || value > '2') return false;
    mode = value - '0';
  }
  if (mode >= 0) callerIdMode_ = mode;
  return true;
}

void ModemLogic::answer(const std::string& line, std::uint32_t now) {
  // A silent modem also ignores what the command asks, so "ATH1" does not take the line.
  if (commandSet_ == CommandSet::Silent) return;
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  const std::string command = line.substr(start);
  if (command.size() < 2 || std::toupper(static_cast<unsigned char>(command[0])) != 'A' ||
      std::toupper(static_cast<unsigned char>(command[1])) != 'T')
    return;
  if (IsDialCommand(command)) {
    dial(command, now);
    return;
  }
  if (IsAnswerCommand(command)) {
    // Answering: the fax tone goes out and no connection ever comes.
    takeLine(command, now);
    return;
  }
  // Must be tested before the plain hang-up, because "ATH1" satisfies both tests.
  if (IsOffHookCommand(command)) {
    takeLine(command, now);
  } else if (IsHangUpCommand(command)) {
    hangUp();
    dropLine(command, now);
  }
  const std::string upper = Upper(command);
  if (upper.find("+FCLASS=") != std::string::npos) faxClass_ = upper.find("+FCLASS=1") != std::string::npos;
  if (commandSet_ != CommandSet::Any && !acceptCallerIdCommands(command)) {
    send("\r\nERROR\r\n", now);
    return;
  }
  send("\r\nOK\r\n", now);
}

void ModemLogic::send(std::string text, std::uint32_t due) { queue(std::move(text), due, false); }

void ModemLogic::queue(std::string text, std::uint32_t due, bool dialReply, bool ring) {
  // Finds the first entry strictly later than due, so outputs with equal ticks leave in the order
  // they were queued. With 100 and 300 waiting, a new 100 goes between them. The signed difference
  // keeps this true across a wrap.
  const auto later = std::find_if(pending_.begin(), pending_.end(), [due](const Pending& p) {
    return static_cast<std::int32_t>(p.due - due) > 0;
  });
  pending_.insert(later, Pending{due, std::move(text), dialReply, ring});
  if (onQueued_) onQueued_(due);
}

std::string ModemLogic::takeDue(std::uint32_t now, std::size_t max) {
  std::string out;
  while (!pending_.empty() && out.size() < max && Reached(pending_.front().due, now)) {
    std::string& text = pending_.front().text;
    // A text longer than the space left is split: with max 4, "\r\nOK\r\n" gives its first four
    // bytes, and the other two stay in front under the same tick.
    const std::size_t take = std::min(max - out.size(), text.size());
    out.append(text, 0, take);
    text.erase(0, take);
    if (text.empty()) pending_.pop_front();
  }
  return out;
}

void ModemLogic::discardDue(std::uint32_t now) {
  while (!pending_.empty() && Reached(pending_.front().due, now)) pending_.pop_front();
}

std::size_t ModemLogic::dueBytes(std::uint32_t now) const {
  std::size_t count = 0;
  for (const Pending& p : pending_)
    if (Reached(p.due, now)) count += p.text.size();
  return count;
}

std::optional<std::uint32_t> ModemLogic::nextDue() const {
  if (pending_.empty()) return std::nullopt;
  return pending_.front().due;
}

}  // namespace modemsim
