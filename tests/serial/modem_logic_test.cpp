// How the simulated modem answers what it is sent.
#include "tools/modem-sim/modem_logic.h"

#include <gtest/gtest.h>

#include "tests/support/readable_name.h"

namespace {

struct ReplyCase {
  std::vector<std::string> writes;  // delivered one after another at tick 1000
  std::string dialReply;
  std::uint32_t dialDelay;
  std::string atOnce;  // due at tick 1000
  std::string later;   // due at tick 1000 + dialDelay only
};

std::string Writes(const ReplyCase& c) {
  std::string all;
  for (const std::string& w : c.writes) all += w;
  return all + " dial reply " + c.dialReply;
}

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << testing::PrintToString(Writes(c)); }

class ModemLogicTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ModemLogicTest, AnswersEachCommandLine) {
  const ReplyCase& c = GetParam();
  modemsim::ModemLogic modem;
  modem.setDialReply(c.dialReply, c.dialDelay);
  for (const std::string& w : c.writes) modem.receive(w.data(), w.size(), 1000);
  EXPECT_EQ(modem.takeDue(1000, 4096), c.atOnce);
  if (c.dialDelay > 0) {
    EXPECT_EQ(modem.takeDue(1000 + c.dialDelay - 1, 4096), "");
  }
  EXPECT_EQ(modem.takeDue(1000 + c.dialDelay, 4096), c.later);
  EXPECT_FALSE(modem.nextDue());
}

const std::string kOk = "\r\nOK\r\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, ModemLogicTest,
    ::testing::Values(ReplyCase{{"AT X4 V1 #cid=2\r"}, "OK", 0, kOk, ""},
                      ReplyCase{{"ATZ\r", "ath0\r"}, "OK", 0, kOk + kOk, ""},
                      ReplyCase{{"AT", "Z", "\r"}, "OK", 0, kOk, ""},
                      ReplyCase{{"AT&D2\r"}, "BUSY", 3000, kOk, ""},
                      ReplyCase{{"ATDT 5551234;\r"}, "BUSY", 3000, "", "\r\nBUSY\r\n"},
                      ReplyCase{{"AT DT 5551234,,000*555#\r"}, "NO DIALTONE", 500, "", "\r\nNO DIALTONE\r\n"},
                      ReplyCase{{"ATDT 5551234;\r"}, "", 3000, "", ""},
                      ReplyCase{{"hello\r", "\r", "\n"}, "OK", 0, "", ""}),
    [](const auto& info) { return test_support::Readable(info.index, Writes(info.param)); });

TEST(ModemLogic, OutputLeavesInDueOrderAndInPiecesOfAtMostTheAskedSize) {
  modemsim::ModemLogic modem;
  modem.send("late", 2000);
  modem.send("early", 1000);
  EXPECT_EQ(modem.nextDue(), 1000u);
  EXPECT_EQ(modem.takeDue(999, 100), "");
  EXPECT_EQ(modem.takeDue(1000, 3), "ear");
  EXPECT_EQ(modem.takeDue(5000, 100), "lylate");
}

// As a pager line: successive replies, the held line, and the hang-up that
// cancels a reply still pending.
TEST(ModemLogic, PagerLineAnswersSuccessiveDialsInTurn) {
  modemsim::ModemLogic modem;
  modem.setDialReply("BUSY,OK", 2000);
  auto dial = [&](const std::string& command, std::uint32_t at) {
    modem.receive(command.data(), command.size(), at);
  };
  dial("ATDT 5550100;\r", 1000);
  EXPECT_EQ(modem.takeDue(2999, 100), "");
  EXPECT_EQ(modem.takeDue(3000, 100), "\r\nBUSY\r\n");
  dial("ATDT 5550100;\r", 4000);
  EXPECT_EQ(modem.takeDue(6000, 100), "\r\nOK\r\n");
  // The line is held: the touch tones are done at once.
  dial("ATDT 000*555*0142#;\r", 7000);
  EXPECT_EQ(modem.takeDue(7000, 100), "\r\nOK\r\n");
  dial("ATH0\r", 8000);
  EXPECT_EQ(modem.takeDue(8000, 100), "\r\nOK\r\n");
  // The last reply stays for further dials; a hang-up cancels one pending.
  dial("ATDT 5550100,,000#\r", 9000);
  dial("ATH0\r", 10000);
  EXPECT_EQ(modem.takeDue(20000, 100), "\r\nOK\r\n");
  EXPECT_FALSE(modem.nextDue());
}

TEST(ModemLogic, EchoSendsEveryCommandBackBeforeItsAnswer) {
  modemsim::ModemLogic modem;
  modem.setEcho(true);
  modem.setDialReply("none", 0);
  modem.receive("ATZ\r", 4, 1000);
  modem.receive("ATDT 5;\r", 8, 1000);
  EXPECT_EQ(modem.takeDue(1000, 100), "ATZ\r\r\nOK\r\nATDT 5;\r");
}

}  // namespace

// A modem that knows some caller-ID commands: ERROR to the others, OK to
// everything else; caller ID is on once one is taken, in its mode.
TEST(ModemLogic, CommandSetsAnswerTheCallerIdCommandsTheyKnow) {
  using modemsim::CommandSet;
  struct Case {
    CommandSet set;
    std::string command;
    std::string answer;
    int mode;
  };
  const std::string kError = "\r\nERROR\r\n";
  const std::vector<Case> cases = {
      {CommandSet::Vcid, "AT X4 V1 #cid=2\r", kError, 0}, {CommandSet::Vcid, "AT X4 V1 +VCID=2\r", kOk, 2},
      {CommandSet::Vcid, "at+vcid=1\r", kOk, 1},          {CommandSet::Vcid, "AT+VCID=3\r", kError, 0},
      {CommandSet::Cid, "AT X4 V1 +VCID=2\r", kError, 0}, {CommandSet::Cid, "AT#CID=1\r", kOk, 1},
      {CommandSet::Both, "AT#CID=2\r", kOk, 2},           {CommandSet::Both, "ATZ\r", kOk, 0},
      {CommandSet::Silent, "AT X4 V1 +VCID=2\r", "", 0},  {CommandSet::Any, "AT X4 V1 #cid=7\r", kOk, 2},
  };
  for (const Case& c : cases) {
    modemsim::ModemLogic modem;
    modem.setCommandSet(c.set);
    modem.receive(c.command.data(), c.command.size(), 0);
    EXPECT_EQ(modem.takeDue(0, 4096), c.answer) << c.command;
    EXPECT_EQ(modem.callerIdMode(), c.mode) << c.command;
  }
}

// As the line a call rings on: each way of taking it stops the rings still to
// come, and the line's state and the changes are told as they happen.
TEST(ModemLogic, TakingTheLineStopsTheRingsUntilItIsGivenBack) {
  struct Way {
    std::vector<std::string> commands;
    std::string said;
  };
  const Way ways[] = {{{"ATH1\r"}, "off hook (ATH1)"},
                      {{"AT H1\r"}, "off hook (AT H1)"},
                      {{"AT+FCLASS=1\r", "ATA\r"}, "answered with a fax tone (ATA)"},
                      {{"ATA\r"}, "off hook (ATA)"}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.said);
    modemsim::ModemLogic modem;
    std::vector<std::string> changes;
    modem.onLineChange([&](const std::string& what) { changes.push_back(what); });
    ASSERT_TRUE(modem.ringAt({6000, 12000}));
    for (const std::string& command : way.commands) modem.receive(command.data(), command.size(), 1000);
    EXPECT_TRUE(modem.offHook());
    EXPECT_EQ(modem.offHookSince(), 1000u);
    EXPECT_EQ(modem.lineState(1500), "off hook for 500 ms");
    EXPECT_FALSE(modem.ringAt({7000})) << "no ring on a line off hook";
    EXPECT_EQ(modem.takeDue(20000, 4096).find("RING"), std::string::npos);
    modem.receive("ATH0\r", 5, 3000);
    EXPECT_FALSE(modem.offHook());
    EXPECT_EQ(modem.lineState(3000), "on hook");
    EXPECT_EQ(changes, (std::vector<std::string>{way.said, "on hook (ATH0) after 2000 ms"}));
    EXPECT_EQ(modem.takeDue(20000, 4096), "\r\nOK\r\n");
  }
}

TEST(ModemLogic, ARingingLineWithNobodyTakingItRingsOnAndAPlainHangUpTellsNothing) {
  modemsim::ModemLogic modem;
  int changes = 0;
  modem.onLineChange([&](const std::string&) { ++changes; });
  modem.ringAt({6000});
  modem.receive("ATH0\r", 5, 1000);
  EXPECT_EQ(modem.takeDue(6000, 4096), "\r\nOK\r\n\r\nRING\r\n");
  EXPECT_EQ(changes, 0);
}
