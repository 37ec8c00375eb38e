#include "tools/modem-sim/modem_logic.h"

#include <algorithm>
#include <cctype>

namespace modemsim {

namespace {
// Ticks wrap; a tick counts as reached when it is at most half the range ahead.
bool Reached(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(now - due) >= 0; }

// A command line whose first command after "AT" is D dials.
bool IsDialCommand(const std::string& command) {
  std::size_t i = 2;
  while (i < command.size() && command[i] == ' ') ++i;
  return i < command.size() && std::toupper(static_cast<unsigned char>(command[i])) == 'D';
}
}  // namespace

void ModemLogic::setDialReply(std::string reply, std::uint32_t delayMs) {
  dialReply_ = std::move(reply);
  dialDelayMs_ = delayMs;
}

void ModemLogic::receive(const char* data, std::size_t count, std::uint32_t now) {
  for (std::size_t i = 0; i < count; ++i) {
    const char c = data[i];
    if (c == '\r') {
      answer(line_, now);
      line_.clear();
    } else if (c != '\n' && line_.size() < 256) {
      line_ += c;
    }
  }
}

void ModemLogic::answer(const std::string& line, std::uint32_t now) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  const std::string command = line.substr(start);
  if (command.size() < 2 || std::toupper(static_cast<unsigned char>(command[0])) != 'A' ||
      std::toupper(static_cast<unsigned char>(command[1])) != 'T')
    return;
  if (!IsDialCommand(command)) {
    send("\r\nOK\r\n", now);
  } else if (!dialReply_.empty()) {
    send("\r\n" + dialReply_ + "\r\n", now + dialDelayMs_);
  }
}

void ModemLogic::send(std::string text, std::uint32_t due) {
  const auto later = std::find_if(pending_.begin(), pending_.end(),
                                  [due](const Pending& p) { return static_cast<std::int32_t>(p.due - due) > 0; });
  pending_.insert(later, Pending{due, std::move(text)});
  if (onQueued_) onQueued_(due);
}

std::string ModemLogic::takeDue(std::uint32_t now, std::size_t max) {
  std::string out;
  while (!pending_.empty() && out.size() < max && Reached(pending_.front().due, now)) {
    std::string& text = pending_.front().text;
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
