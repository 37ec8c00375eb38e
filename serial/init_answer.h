// The modem's answer to an init string, read from the text the caller-ID
// port delivers (the main loop reads it without waiting), and the init
// strings tried in turn when a modem refuses the default one.
#pragma once

#include <string>
#include <string_view>

namespace serial {

// How long a modem may take to answer an init string.
inline constexpr unsigned kInitAnswerMs = 5000;

// The default init string asks for hex caller ID with "#cid=2"; most modems
// sold today know only "+VCID", and many give labelled reports only. Tried
// after it, in this order: +VCID=2, #CID=1, +VCID=1.
inline constexpr const char* kDefaultInitString = "AT X4 V1 #cid=2";
inline constexpr const char* kFallbackInitStrings[] = {"AT X4 V1 +VCID=2", "AT X4 V1 #CID=1",
                                                       "AT X4 V1 +VCID=1"};
// The string tried after sent when the modem refuses it: the next in the
// order above, or "" after the last and for strings not in it.
std::string NextInitString(std::string_view sent);

// Reads the modem's lines for its answer: "OK" (or "0" after V0) and
// "ERROR" ("4") decide; the echo of the command ("AT..."), blank lines and
// any other text (a RING, caller-ID data) are passed over.
class InitAnswerReader {
 public:
  enum class Answer { Undecided, Ok, Error };
  // Bytes from the port; the answer once a line decides it, else Undecided.
  Answer feed(std::string_view bytes);
  // The line that decided, as the modem sent it.
  const std::string& answerLine() const { return answerLine_; }

 private:
  std::string line_;
  std::string answerLine_;
};

}  // namespace serial
