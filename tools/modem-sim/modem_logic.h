// What a caller-ID modem does with the bytes it is sent: each command line
// (ended by a carriage return) beginning with "AT" is answered with "OK",
// except a dial command ("ATD...", "AT DT..."), which gets the chosen dial
// reply after the chosen delay, or nothing. Output is queued with the
// millisecond tick at which it is due; the caller supplies the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace modemsim {

class ModemLogic {
 public:
  // Reply to each dial command: "OK", "BUSY", "NO CARRIER", "NO DIALTONE",
  // or "" for none, after delayMs.
  void setDialReply(std::string reply, std::uint32_t delayMs);
  // Called with the due tick of each output as it is queued.
  void onQueued(std::function<void(std::uint32_t)> callback) { onQueued_ = std::move(callback); }

  // Bytes the modem received at tick now.
  void receive(const char* data, std::size_t count, std::uint32_t now);
  // Queues text to go out at tick due.
  void send(std::string text, std::uint32_t due);
  // Takes up to max bytes of the output due by now, in order.
  std::string takeDue(std::uint32_t now, std::size_t max);
  // Drops the output already due (what a flush of the receive queue loses).
  void discardDue(std::uint32_t now);
  std::optional<std::uint32_t> nextDue() const;
  std::size_t dueBytes(std::uint32_t now) const;

 private:
  void answer(const std::string& line, std::uint32_t now);

  struct Pending {
    std::uint32_t due;
    std::string text;
  };
  std::deque<Pending> pending_;  // ordered by due
  std::string line_;
  std::string dialReply_ = "OK";
  std::uint32_t dialDelayMs_ = 0;
  std::function<void(std::uint32_t)> onQueued_;
};

}  // namespace modemsim
