// The modem's answer to an init string, read from the text the port gives,
// and the order of the default init string's fallbacks.
#include "serial/init_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = serial::InitAnswerReader::Answer;

// Checks how the modem's text is judged when it comes in pieces, and which init string follows
// another. A reader is fed one read after another until its answer is no longer Undecided, and
// then also gives the line that decided. The second test follows NextInitString from the default
// until it returns an empty string.
TEST(InitAnswerReader, TheFirstOkOrErrorLineDecides) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    Answer answer;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"OK after the echo", {"AT X4 V1 #cid=2\r\r\nOK\r\n"}, Answer::Ok, "OK"},
      {"ERROR split over reads", {"\r\nER", "RO", "R\r"}, Answer::Error, "ERROR"},
      {"numeric answers after V0", {"4\r"}, Answer::Error, "4"},
      {"a RING and caller-ID text pass by", {"\r\nRING\r\nNMBR = 5551234\r\n", "ok \n"}, Answer::Ok, "ok"},
      {"an echo that holds OK decides nothing", {"AT OK\r", "ATERROR\r"}, Answer::Undecided, ""},
      {"a line without its end decides nothing yet", {"\r\nOK"}, Answer::Undecided, ""},
      {"OK inside other text decides nothing", {"NO OK\r\nOKAY\r\n"}, Answer::Undecided, ""},
  };
  for (const Case& c : cases) {
    serial::InitAnswerReader reader;
    Answer answer = Answer::Undecided;
    for (const std::string& read : c.reads) {
      // Feeding stops at the first decision, so a later read cannot overwrite it. ERROR split in
      // three stays undecided for two reads and is decided by the carriage return in the third.
      if (answer == Answer::Undecided) answer = reader.feed(read);
    }
    EXPECT_EQ(answer, c.answer) << c.what;
    EXPECT_EQ(reader.answerLine(), c.line) << c.what;
  }
}

TEST(InitAnswerReader, FallbacksComeInTheirOrderAndOnlyAfterTheDefault) {
  std::vector<std::string> order{serial::kDefaultInitString};
  while (!serial::NextInitString(order.back()).empty()) order.push_back(serial::NextInitString(order.back()));
  EXPECT_EQ(order, (std::vector<std::string>{"AT X4 V1 #cid=2", "AT X4 V1 +VCID=2", "AT X4 V1 #CID=1",
                                             "AT X4 V1 +VCID=1"}));
  // This differs from the default only in the capitals of CID, so the strings have to be compared
  // exactly.
  EXPECT_EQ(serial::NextInitString("AT X4 V1 #CID=2"), "") << "a typed look-alike is the user's own";
  EXPECT_EQ(serial::NextInitString("ATZ"), "");
}

}  // namespace
