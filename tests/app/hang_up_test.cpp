// A blocked call on the caller-ID modem hung up: the commands and their
// timing on the virtual clock, a modem that refuses, a line in use.
#include "resources/resource_ids.h"
#include "serial/shared_line.h"
#include "tests/app/modem_fixture.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// The closing words tell the two outcomes apart: this row is expected when the modem took the
// line, kMarkedRow when nothing could be or was to be done to it.
constexpr const char* kBlockedRow = "     Blocked 555-123-4567 (hung up).";
constexpr const char* kMarkedRow = "     Blocked 555-123-4567 (marked only).";

class HangUpTest : public ModemMonitorTest {
 protected:
  // Settings and blocked list are both in place before Start(). screeningIni is pasted straight
  // after the [Screening] header, so it must hold whole lines of that section, such as
  // "HangUp=0\n"; left empty, it tests the defaults.
  void StartBlocking(const std::string& screeningIni = "") {
    AddIni("[General Settings]\nIncomingBoxOn=1\n[Screening]\n" + screeningIni);
    WriteBytes(DataFile("blocked.txt"), "5551234567\n");
    Start();
    ASSERT_TRUE(modem->isOpen());
    // Counted after start-up, so that whatever was written to the modem while it opened stays out
    // of Commands() and TickOf().
    writesBefore = modem->writes().size();
  }
  // The blocked call's last byte reaches the port at the tick returned.
  std::uint32_t SendBlockedCall() {
    std::string why;
    const auto call = modemsim::ParseCall("0418 1926 5551234567 SMITH JOHN", &why);
    EXPECT_TRUE(call.has_value()) << why;
    const std::uint32_t now = modemsim::SeamTick();
    modem->sendText(modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call))));
    return now;
  }
  // The writes since start-up, without their ticks.
  Lines Commands() const {
    Lines commands;
    for (std::size_t i = writesBefore; i < modem->writes().size(); ++i)
      commands.push_back(modem->writes()[i].bytes);
    return commands;
  }
  // Gives the tick of the first match since start-up. A command that was never written fails the
  // test and yields 0, so a difference worked out from it is meaningless, but the test goes on.
  std::uint32_t TickOf(const std::string& command) const {
    for (std::size_t i = writesBefore; i < modem->writes().size(); ++i)
      if (modem->writes()[i].bytes == command) return modem->writes()[i].tick;
    ADD_FAILURE() << command << " was not written";
    return 0;
  }
  std::string Status() const { return td::Text(GetDlgItem(main, IDC_STATUS)); }

  std::size_t writesBefore = 0;
};

struct Sequence {
  const char* ini;
  Lines commands;
  const char* heldFrom;  // the command whose write starts the hold
  // Exact ticks from the write of heldFrom to that of ATH0: HangUpDelay=3 gives 3000, no setting
  // gives 2000, and 600 gives 60000 rather than 600000.
  std::uint32_t holdMs;
  const char* status;
};

TEST_F(HangUpTest, EachModeSendsItsCommandsHoldsTheLineAndRestoresCallerId) {
  const Sequence sequences[] = {
      {"", {"ATH1\r", "ATH0\r"}, "ATH1\r", 2000, "Blocked 555-123-4567 - hung up."},
      // A hold typed in minutes is served as the longest one.
      {"HangUpDelay=600\n", {"ATH1\r", "ATH0\r"}, "ATH1\r", 60000, "Blocked 555-123-4567 - hung up."},
      {"HangUp=2\nHangUpDelay=3\n",
       {"AT+FCLASS=1\r", "ATA\r", "ATH0\r", "AT+FCLASS=0\r", "AT X4 V1 #cid=2\r"},
       "ATA\r",
       3000,
       "Blocked 555-123-4567 - answered with a fax tone and hung up."},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.ini);
    // GoogleTest wraps SetUp() and TearDown() around the whole test body just once, so each row of
    // the table swaps in a fresh fixture by hand; without it, the settings and log rows of one
    // mode would run into the next.
    TearDown();
    SetUp();
    StartBlocking(sequence.ini);
    td::OnDialog("IncomingCallBox10", [](HWND box) {
      ADD_FAILURE() << "a blocked call showed its box";
      td::CloseWindow(box);
    });
    const std::uint32_t sent = SendBlockedCall();
    // The second row must come within 1000 ms, while the shortest hold lasts 2000, so the blocking
    // is logged while the line is still held and not after it is let go.
    ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 2; }, 1000));
    EXPECT_LT(TickOf(Commands().front()) - sent, 100u) << "the line is taken before the second ring";
    EXPECT_EQ(Rows()[1], kBlockedRow);
    // The extra second leaves room for what follows ATH0, such as the fax mode's two restoring
    // commands, and for any stray write that would spoil the comparison.
    td::RunFor(sequence.holdMs + 1000);
    EXPECT_EQ(Commands(), sequence.commands);
    EXPECT_EQ(TickOf("ATH0\r") - TickOf(sequence.heldFrom), sequence.holdMs);
    EXPECT_EQ(Status(), sequence.status);
    // The modem's OKs were answers, not calls or caller-ID errors.
    EXPECT_EQ(Rows().size(), 2u);
  }
}

TEST_F(HangUpTest, WhileThePhoneBookWindowIsOpenABlockedCallIsStillHungUpAtOnce) {
  StartBlocking();
  bool opened = false;
  // The handler runs with the modal window up, so the whole hang-up has to work from inside that
  // window's loop. It must still be the active dialog afterwards; only then does Escape close it.
  td::OnDialog("PhoneBookBox", [&](HWND dialog) {
    opened = true;
    const std::uint32_t sent = SendBlockedCall();
    ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 2; }, 1000));
    EXPECT_LT(TickOf("ATH1\r") - sent, 100u);
    td::RunFor(3000);
    EXPECT_EQ(Commands(), (Lines{"ATH1\r", "ATH0\r"}));
    EXPECT_EQ(td::ActiveModalDialog(), dialog);
    td::PressKey(dialog, VK_ESCAPE);
  });
  td::PressKey(main, 'B', td::Control);
  EXPECT_TRUE(opened);
  EXPECT_EQ(Rows()[1], kBlockedRow);
}

TEST_F(HangUpTest, AModemThatRefusesOrIsSilentIsNamedAndTheCallStillLogged) {
  struct Refusal {
    bool silent;
    const char* status;
  };
  const Refusal refusals[] = {{false, "Blocked 555-123-4567 - could not hang up (ERROR to ATH1)."},
                              {true, "Blocked 555-123-4567 - could not hang up (no answer to ATH1)."}};
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.status);
    TearDown();
    SetUp();
    StartBlocking();
    // The refusal is set up after StartBlocking(), so start-up meets an ordinary modem and ATH1 is
    // the first command to go wrong.
    if (refusal.silent) {
      modem->commandSet(modemsim::CommandSet::Silent);
    } else {
      modem->onWrite([this](const std::string& bytes) {
        if (bytes == "ATH1\r") modem->sendText("\r\nERROR\r\n");
        return true;
      });
    }
    SendBlockedCall();
    // Long enough for the wait on a silent modem to run out and for the ATH0 after it to be
    // written.
    td::RunFor(5000);
    EXPECT_EQ(Status(), refusal.status);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_NE(Rows()[0].find("\t555-123-4567\tSMITH JOHN"), std::string::npos) << Rows()[0];
    EXPECT_EQ(Rows()[1], kMarkedRow);
    // A silent modem may have gone off hook: it is told to go back.
    EXPECT_EQ(Commands(), refusal.silent ? (Lines{"ATH1\r", "ATH0\r"}) : (Lines{"ATH1\r"}));
  }
}

TEST_F(HangUpTest, DuringADialBackOnTheSameModemTheCallIsMarkedOnly) {
  StartBlocking();
  dialInProgress = true;  // the Dial box holds the line
  SendBlockedCall();
  td::RunFor(3000);
  // Cleared only after the run, so the line counts as in use for as long as the call is being
  // handled.
  dialInProgress = false;
  EXPECT_TRUE(Commands().empty());
  // The first row is compared with itself; what is checked is that there are exactly two rows and
  // that the second is the marked one.
  EXPECT_EQ(Rows(), (Lines{Rows().front(), kMarkedRow}));
  EXPECT_EQ(Status(), "Blocked 555-123-4567 - marked only: the line is in use.");
}

TEST_F(HangUpTest, MarkOnlyLeavesTheLineAlone) {
  StartBlocking("HangUp=0\n");
  SendBlockedCall();
  // Longer than the default hold of 2000 ms, so a hang-up started by mistake would have written
  // both its commands by now.
  td::RunFor(3000);
  EXPECT_TRUE(Commands().empty());
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[1], kMarkedRow);
  EXPECT_EQ(Status(), "Blocked 555-123-4567.");
}

}  // namespace
