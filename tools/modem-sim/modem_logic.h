// What a caller-ID modem does with the bytes it is sent: each command line
// (ended by a carriage return) beginning with "AT" is answered with "OK",
// except a dial command ("ATD...", "AT DT..."), which gets the chosen dial
// reply after the chosen delay, or nothing. Output is queued with the
// millisecond tick at which it is due; the caller supplies the clock.
//
// As a pager line: successive dials can get successive replies ("BUSY,OK");
// a dial ending in ';' that is answered "OK" leaves the line held, and a dial
// on a held line (the touch tones of the page) is answered "OK" at once; a
// hang-up ("ATH...") frees the line and cancels a dial reply not yet sent.
//
// As the line a call rings on: "ATH1" takes it off hook, and so does "ATA"
// (answering, with a fax tone after "AT+FCLASS=1"); the rings still to come
// stop, and "ATH0" (or "ATH") puts it back on hook.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

// Which caller-ID commands the modem knows. Any: every AT command is
// answered "OK" (the modem of old). Vcid, Cid, Both: "+VCID=n" and "#CID=n"
// as named, "ERROR" to a line with the other; caller ID stays off until one
// is accepted. Silent: nothing is ever answered.
enum class CommandSet { Any, Vcid, Cid, Both, Silent };

class ModemLogic {
 public:
  void setCommandSet(CommandSet set) { commandSet_ = set; }
  // The caller-ID mode the last accepted command set: 0 off, 1 labelled
  // lines ("=1"), 2 hex messages ("=2"); in the Any set always 2.
  int callerIdMode() const { return commandSet_ == CommandSet::Any ? 2 : callerIdMode_; }
  // Reply to each dial command: "OK", "BUSY", "NO CARRIER", "NO DIALTONE",
  // or "" (or "none") for none, after delayMs. A list separated by commas
  // ("BUSY,OK") answers successive dials in turn; its last reply then stays.
  void setDialReply(const std::string& reply, std::uint32_t delayMs);
  // Echo: every byte received is sent straight back, as a modem does after ATE1.
  void setEcho(bool on) { echo_ = on; }
  // Called with the due tick of each output as it is queued.
  void onQueued(std::function<void(std::uint32_t)> callback) { onQueued_ = std::move(callback); }
  // Called with what happened to the line ("off hook (ATH1)", "on hook
  // (ATH0) after 2000 ms") as it happens.
  void onLineChange(std::function<void(const std::string&)> callback) { onLineChange_ = std::move(callback); }

  // The line off hook, and the tick it was taken at.
  bool offHook() const { return offHookSince_.has_value(); }
  std::optional<std::uint32_t> offHookSince() const { return offHookSince_; }
  // What the line is doing now, as the "line" command prints it.
  std::string lineState(std::uint32_t now) const;
  // A ring at each of the ticks given; those not yet sent stop when the line
  // is taken. False (nothing queued) while it is off hook.
  bool ringAt(const std::vector<std::uint32_t>& ticks);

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
  // False when the command set refuses a caller-ID command in the line;
  // notes the mode of one it takes.
  bool acceptCallerIdCommands(const std::string& line);

  void queue(std::string text, std::uint32_t due, bool dialReply, bool ring = false);
  void dial(const std::string& command, std::uint32_t now);
  void hangUp();
  void takeLine(const std::string& command, std::uint32_t now);
  void dropLine(const std::string& command, std::uint32_t now);

  struct Pending {
    std::uint32_t due;
    std::string text;
    bool dialReply;     // a hang-up cancels it while it waits
    bool ring = false;  // taking the line stops it
  };
  std::deque<Pending> pending_;  // ordered by due
  std::string line_;
  std::deque<std::string> dialReplies_{"OK"};  // the front answers the next dial
  std::uint32_t dialDelayMs_ = 0;
  bool lineHeld_ = false;
  bool echo_ = false;
  CommandSet commandSet_ = CommandSet::Any;
  int callerIdMode_ = 0;
  bool faxClass_ = false;  // after AT+FCLASS=1
  std::optional<std::uint32_t> offHookSince_;
  std::function<void(std::uint32_t)> onQueued_;
  std::function<void(const std::string&)> onLineChange_;
};

}  // namespace modemsim
