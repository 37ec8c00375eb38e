// Dialing the pager on the second modem: the commands byte for byte and the
// waits between them, the answers that fail a page, and refused writes.
#include "paging/dial_pager.h"

#include "calllog/call_log.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/settings.h"
#include "tests/paging/paging_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

// Found by gtest next to the enum, outside the anonymous namespace.
static void PrintTo(PageDial result, std::ostream* os) {
  *os << (result == PageDial::Sent ? "Sent" : result == PageDial::Failed ? "Failed" : "Stopped");
}

namespace td = testing_driver;
using Lines = std::vector<std::string>;
using Writes = std::vector<modemsim::TestModem::Write>;

namespace {

using DialPagerTest = PagingTest;

constexpr const char* kDigits = "000*555*0142";

TEST_F(DialPagerTest, TwoStepDialingWaitsBetweenItsThreeCommands) {
  StartPaging();
  pager->replyToDial("OK", std::chrono::milliseconds(2000));
  const std::uint32_t t0 = Now();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_EQ(pager->writes(), (Writes{{t0, "ATDT 5550100;\r"},
                                     {t0 + 5000 + 4000, "ATDT 000*555*0142#;\r"},
                                     {t0 + 5000 + 4000 + 3000, "ATH0\r"}}));
  EXPECT_EQ(Status(), "Paging 5550100 with 000*555*0142.");
  EXPECT_EQ(Rows(), (Lines{"     Paged 5550100 with 000*555*0142."}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DialPagerTest, CommaDialingSendsOneCommandAndHangsUpAfterFourHangUpDelays) {
  Set("Private", "UseCommas", "1");
  Set("Paging Settings", "PagingDelay", "5");  // two commas: one for every two seconds
  Set("Private", "HangUpDelay", "1000");
  StartPaging();
  const std::uint32_t t0 = Now();
  const std::string status = Status();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_EQ(pager->writes(), (Writes{{t0, "ATDT 5550100,,000*555*0142#\r"}, {t0 + 4000, "ATH0\r"}}));
  EXPECT_EQ(Status(), status);  // the comma dialing leaves it alone
  EXPECT_EQ(Rows(), (Lines{"     Paged 5550100 with 000*555*0142."}));
}

struct StopCase {
  const char* name;
  int useCommas;
  std::string stopAt;  // the command whose write meets the stop; "" for a stop before the dial
  Lines commands;
  PageDial result;
  Lines rows;
  std::uint32_t tookMs;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public DialPagerTest, public testing::WithParamInterface<StopCase> {};

// A stop (SIGTERM at logout) ends the dial at once, however long PagingDelay
// is (a minute here): nothing is dialed after it, a line that was taken is freed, and only a
// page whose digits went out is logged as sent.
TEST_P(StopTest, AStopDialsNothingFurther) {
  const StopCase& c = GetParam();
  Set("Paging Settings", "PagingDelay", "60");
  Set("Private", "UseCommas", std::to_string(c.useCommas));
  StartPaging();
  pager->replyToDial("OK", std::chrono::milliseconds(1000));
  if (c.stopAt.empty()) RequestStop();
  pager->onWrite([&](const std::string& bytes) {
    if (bytes == c.stopAt) RequestStop();
    return true;
  });
  const std::uint32_t t0 = Now();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), c.result);
  EXPECT_EQ(PagerCommands(), c.commands);
  EXPECT_EQ(Rows(), c.rows);
  EXPECT_EQ(Now() - t0, c.tookMs);
}

INSTANTIATE_TEST_SUITE_P(Moments, StopTest,
                         testing::Values(StopCase{"BeforeTheDial", 0, "", {}, PageDial::Stopped, {}, 0},
                                         StopCase{"WhileThePagerIsDialed",
                                                  0,
                                                  "ATDT 5550100;\r",
                                                  {"ATDT 5550100;\r", "ATH0\r"},
                                                  PageDial::Stopped,
                                                  {},
                                                  0},
                                         // The tones are keyed in before the hang-up: HangUpDelay is served.
                                         StopCase{"AfterTheDigits",
                                                  0,
                                                  "ATDT 000*555*0142#;\r",
                                                  {"ATDT 5550100;\r", "ATDT 000*555*0142#;\r", "ATH0\r"},
                                                  PageDial::Sent,
                                                  {"     Paged 5550100 with 000*555*0142."},
                                                  5000 + 60000 + 3000},
                                         StopCase{"DuringTheCommaDial",
                                                  1,
                                                  "ATDT 5550100" + std::string(30, ',') + "000*555*0142#\r",
                                                  {"ATDT 5550100" + std::string(30, ',') + "000*555*0142#\r",
                                                   "ATH0\r"},
                                                  PageDial::Stopped,
                                                  {},
                                                  0}),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

struct CommaCase {
  std::string pagingDelay;
  std::string pagerNo;
  std::string command;
  std::string digits = kDigits;
};

void PrintTo(const CommaCase& c, std::ostream* os) {
  *os << "PagingDelay=" << c.pagingDelay << " PagerNo=" << c.pagerNo;
}

class CommaCountTest : public DialPagerTest, public testing::WithParamInterface<CommaCase> {};

TEST_P(CommaCountTest, CommasFollowPagingDelayWithinTheCommandBuffer) {
  Set("Private", "UseCommas", "1");
  Set("Paging Settings", "PagingDelay", GetParam().pagingDelay);
  StartPaging();
  DialPager(main, GetParam().pagerNo.c_str(), GetParam().digits.c_str());
  ASSERT_FALSE(pager->writes().empty());
  EXPECT_EQ(pager->writes()[0].bytes, GetParam().command);
  EXPECT_LE(pager->writes()[0].bytes.size(), 81u);
}

const std::string kLongPager(30, '9');
const std::string kLongestDigits = "000*212*555*0142*1926";

INSTANTIATE_TEST_SUITE_P(
    Delays, CommaCountTest,
    testing::Values(CommaCase{"1", "5550100", "ATDT 5550100000*555*0142#\r"},
                    CommaCase{"0", "5550100", "ATDT 5550100000*555*0142#\r"},
                    CommaCase{"4", "5550100", "ATDT 5550100,,000*555*0142#\r"},
                    // The bound of 60 seconds: 30 commas, however large the setting.
                    CommaCase{"3000", "5550100", "ATDT 5550100" + std::string(30, ',') + "000*555*0142#\r"},
                    // 81 characters at most: 5 + 30 + 21 + 2 leave room for 23 commas.
                    CommaCase{"60", kLongPager,
                              "ATDT " + kLongPager + std::string(23, ',') + kLongestDigits + "#\r",
                              kLongestDigits}));

struct AnswerCase {
  const char* name;
  const char* reply;  // "" for silence
  int useCommas;
  bool sent;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerTest : public DialPagerTest, public testing::WithParamInterface<AnswerCase> {};

// Only NO... and BUSY fail a page, and such a page is not hung up or logged.
TEST_P(AnswerTest, OnlyNoAndBusyFailThePage) {
  const AnswerCase& c = GetParam();
  Set("Private", "UseCommas", std::to_string(c.useCommas));
  StartPaging();
  pager->replyToDial(c.reply, std::chrono::milliseconds(1000));
  EXPECT_EQ(DialPager(main, "5550100", kDigits) == PageDial::Sent, c.sent);
  const Lines commands = PagerCommands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back() == "ATH0\r", c.sent);
  EXPECT_EQ(commands.size(), c.sent ? (c.useCommas ? 2u : 3u) : 1u);
  EXPECT_EQ(Rows().size(), c.sent ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Replies, AnswerTest,
                         testing::Values(AnswerCase{"NoDialtone", "NO DIALTONE", 0, false},
                                         AnswerCase{"Busy", "BUSY", 0, false},
                                         AnswerCase{"NoCarrier", "NO CARRIER", 0, false},
                                         AnswerCase{"Ok", "OK", 0, true}, AnswerCase{"Silence", "", 0, true},
                                         AnswerCase{"BusyCommas", "BUSY", 1, false},
                                         AnswerCase{"OkCommas", "OK", 1, true},
                                         AnswerCase{"LowerCaseIsNoFailure", "busy", 0, true}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(DialPagerTest, FailedAnswerEndsTheTwoStepDialingAfterFiveSeconds) {
  StartPaging();
  pager->replyToDial("NO DIALTONE", std::chrono::milliseconds(500));
  const std::uint32_t t0 = Now();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Failed);
  EXPECT_EQ(Now() - t0, 5000u);
}

TEST_F(DialPagerTest, LogPagingEventsOffWritesNoRow) {
  Set("General Settings", "LogPagingEvents", "0");
  StartPaging();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_TRUE(Rows().empty());
}

// A refused write is a failed attempt, reported once, and never a "Paged" row.
TEST_F(DialPagerTest, RefusedWriteIsReportedOnceAndFailsThePage) {
  StartPaging();
  pager->failWrites(true);
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Failed);
  EXPECT_EQ(BoxTexts(), (Lines{"Error writing to Secondary COM port."}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Error");
  EXPECT_EQ(td::MessageBoxesShown().back().flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(DialPagerTest, SecondPortNotOpenFailsThePage) {
  Set("Modem Settings", "2ndComPort", "COM3");  // nothing there
  StartPaging();
  ASSERT_LT(SecondaryPort, 0);
  td::ClearMessageBoxesShown();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Failed);
  EXPECT_EQ(BoxTexts(), (Lines{"Error writing to Secondary COM port."}));
  EXPECT_TRUE(Rows().empty());
}

// Only dial characters of the pager number reach the modem: a carriage return
// or ';' would end the dial command and start another.
TEST_F(DialPagerTest, PagerNumberSendsOnlyDialCharacters) {
  StartPaging();
  EXPECT_EQ(DialPager(main, "1 (800) 555-01\r00;ATZ,9", kDigits), PageDial::Sent);
  EXPECT_EQ(PagerCommands()[0], "ATDT 1 (800) 555-0100T,9;\r");
  EXPECT_EQ(paging::PagerDialText("9W5#*@!p"), "9W5#*@!p");
  EXPECT_TRUE(paging::PagerNumberIsBlank("  -()"));
  EXPECT_FALSE(paging::PagerNumberIsBlank(" 5"));
}

// A late "BUSY" left from an earlier dial on the pager's own port is thrown
// away before the next dial, so it cannot fail this page.
TEST_F(DialPagerTest, OutputLeftFromAnEarlierDialIsDiscarded) {
  StartPaging();
  pager->sendText("\r\nBUSY\r\n");
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_EQ(pager->events()[pager->events().size() - 4], "flush receive");
}

// Long waits are served in full: 40 seconds is more than a signed 16-bit
// millisecond count holds.
TEST_F(DialPagerTest, LongWaitsAreNotWrapped) {
  Set("Paging Settings", "PagingDelay", "40");
  Set("Private", "HangUpDelay", "32767");
  StartPaging();
  const std::uint32_t t0 = Now();
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_EQ(pager->writes()[1].tick - t0, 5000u + 40000u);
  EXPECT_EQ(pager->writes()[2].tick - pager->writes()[1].tick, 32767u);
}

// A typo (3000 for 30) or a value above 32767 waits the bound of 60 seconds
// between the dial and the digits, not an hour; 60 itself is served exactly.
TEST_F(DialPagerTest, APagingDelayAboveTheBoundWaitsTheBound) {
  StartPaging();
  for (const auto& [seconds, waitMs] :
       {std::pair{3000u, 60000u}, {40000u, 60000u}, {60u, 60000u}, {59u, 59000u}}) {
    Settings.PagingDelay = static_cast<std::int16_t>(static_cast<std::uint16_t>(seconds));
    const std::size_t first = pager->writes().size();
    EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
    ASSERT_EQ(pager->writes().size(), first + 3);
    EXPECT_EQ(pager->writes()[first + 1].tick - pager->writes()[first].tick, 5000u + waitMs)
        << "PagingDelay=" << seconds;
  }
}

// The pager on the caller-ID port: a call that came while the page was
// dialed is read by the dial, handed on to caller-ID input, and logged.
class SharedPortTest : public PagingTest {
 protected:
  void SetUp() override {
    PagingTest::SetUp();
    modem = std::make_shared<modemsim::TestModem>();
    test_support::InstallTestDevice(root + "/no-such-modem", modem);  // COM1
    Set("Modem Settings", "2ndComPort", "Same as Primary");
  }
  std::shared_ptr<modemsim::TestModem> modem;
};

TEST_F(SharedPortTest, CallArrivingDuringTheDialIsStillLogged) {
  StartPaging();
  ASSERT_EQ(SecondaryPort, PrimaryPort);
  std::string why;
  const auto call = modemsim::ParseCall("0418 1926 5551234567 SMITH JOHN", &why);
  ASSERT_TRUE(call) << why;
  modem->sendTextAfter(modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call))), 1000);
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_NE(modem->written().find("ATDT 5550100;\r"), std::string::npos);
  ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 2; }, 60000));
  EXPECT_EQ(Rows()[0], "     Paged 5550100 with 000*555*0142.");
  EXPECT_NE(Rows()[1].find("\t555-123-4567\tSMITH JOHN"), std::string::npos) << Rows()[1];
}

// A caller's name in the modem's labelled report ("NAME = NORTON") shares
// the read with the answer; only the result code decides.
TEST_F(SharedPortTest, CallerIdTextHoldingNoDoesNotFailThePage) {
  StartPaging();
  modem->sendText("\r\nRING\r\n\r\nDATE = 0418\r\nTIME = 1926\r\nNMBR = 5551234567\r\nNAME = NORTON\r\n");
  modem->replyToDial("OK", std::chrono::milliseconds(1000));
  EXPECT_EQ(DialPager(main, "5550100", kDigits), PageDial::Sent);
  EXPECT_NE(modem->written().find("ATDT 000*555*0142#;\r"), std::string::npos);
}

}  // namespace
