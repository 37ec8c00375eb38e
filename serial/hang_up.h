// Taking the line off hook to end an unwanted call on the caller-ID modem:
// the commands of the chosen way, each sent once the modem has answered the
// one before, the line held for a while, then the modem put back on hook and
// in caller-ID mode. Driven by the caller's clock and the bytes it reads from
// the port; no waiting of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

// How long the modem may take to answer one of the commands.
inline constexpr std::uint32_t kHangUpAnswerMs = 3000;

enum class HangUpMode {
  MarkOnly = 0,  // the line is left alone
  OffHook = 1,   // ATH1, the hold, ATH0
  FaxTone = 2,   // AT+FCLASS=1, ATA (the modem answers with a fax tone), the hold, ATH0
};
// The mode of a [Screening] HangUp value; unknown values hang up as the default does.
HangUpMode HangUpModeOf(int value);

class HangUpSequence {
 public:
  // Writes a command line (with its carriage return) to the port; false when
  // the port did not take it.
  using Writer = std::function<bool(const std::string&)>;

  // Sends the first command at now. After the hold the modem goes on hook;
  // after a fax answer its class is set back and initString sent again.
  void start(HangUpMode mode, std::uint32_t holdMs, const std::string& initString, std::uint32_t now,
             Writer write);
  bool running() const { return step_ < steps_.size(); }
  // What the port delivered while the sequence runs: the modem's answers.
  void feed(std::string_view bytes, std::uint32_t now);
  // Sends what is due by now and notes an answer that did not come.
  void advance(std::uint32_t now);
  // When advance has something to do, while running.
  std::optional<std::uint32_t> nextDue() const;

  // Once the modem took (or refused) the line: whether the call was cut off.
  std::optional<bool> lineTaken() const { return lineTaken_; }
  // After the end: what went wrong ("ERROR to ATH1", "no answer to ATH0"),
  // or "" when every command was answered.
  const std::string& trouble() const { return trouble_; }
  // True when the trouble came after the line was back on hook (the init
  // string), so the call was still ended.
  bool troubleAfterHangUp() const { return troubleAfterHangUp_; }

 private:
  struct Step {
    std::string command;
    bool awaitAnswer;
    std::uint32_t holdMs;  // from this command's write to the next one
    bool takesLine;        // its answer says whether the call was cut off
    bool restores;         // sent once the line is back on hook
  };
  void send(std::uint32_t now);
  void answered(bool ok, std::uint32_t now);
  void fail(std::string why);

  std::vector<Step> steps_;
  std::size_t step_ = 0;
  Writer write_;
  std::uint32_t sentAt_ = 0;
  bool waitingForAnswer_ = false;
  std::string line_;
  std::optional<bool> lineTaken_;
  std::string trouble_;
  bool troubleAfterHangUp_ = false;
};

}  // namespace serial
