// The OnCall program's troubles as the user sees them: named on the status
// line, while the call is logged as always.
#include "resources/resource_ids.h"
#include "tests/app/modem_fixture.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace td = testing_driver;

namespace {

std::string Mdmf(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return "\r\nRING\r\n\r\n" + modemsim::HexText(modemsim::BuildMdmf(*call)) + "\r\n";
}

class ProgramsTest : public ModemMonitorTest {
 protected:
  void Call(const std::string& onCall, const std::string& more = "") {
    AddIni("[General Settings]\nIncomingBoxOn=0\n[Programs]\nOnCall=" + onCall + "\n" + more);
    Start();
    modem->sendText(Mdmf("0418 1926 5551234567 SMITH JOHN"));
    td::RunFor(1000);
  }
  std::string Status() { return td::Text(GetDlgItem(main, IDC_STATUS)); }
  // The program runs in real time: its end reaches the loop through its pipes.
  bool StatusShows(const std::string& part) {
    for (int i = 0; i < 400; ++i) {
      td::RunPending();
      if (Status().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(ProgramsTest, MissingProgramIsNamedOnTheStatusLineAndTheCallLogged) {
  Call("/nonexistent/ncid-notify --quiet");
  EXPECT_TRUE(StatusShows("OnCall program ncid-notify cannot be started")) << Status();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find("\t555-123-4567\tSMITH JOHN"), std::string::npos) << Rows()[0];
  EXPECT_NE(ReadBytes(DataFile("programs.txt"))
                .find("OnCall program /nonexistent/ncid-notify for the call of 19:26 from 555-123-4567 "
                      "cannot be started"),
            std::string::npos);
}

TEST_F(ProgramsTest, FailingProgramIsNamedWithItsExitStatus) {
  Call("/bin/sh -c 'exit 3'");
  EXPECT_TRUE(StatusShows("OnCall program sh failed with exit status 3")) << Status();
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(ProgramsTest, CommandLineThatCannotBeSplitIsNamedAndTheCallLogged) {
  Call("'/usr/share/ncid/modules/ncid-notify");
  // Not hidden by what the call itself put there (its page dropped).
  EXPECT_TRUE(StatusShows("OnCall cannot run: a ' is not closed")) << Status();
  EXPECT_EQ(Rows().size(), 1u);
}

// NCID's -1 needs a gateway's report of a call given up: the program runs
// at the caller ID instead, and the status line says why.
TEST_F(ProgramsTest, RingChoiceAModemCannotKeepIsNamedAndTheProgramRunsAtTheCallerId) {
  Call("/bin/sh -c 'exit 4'", "OnRing=-1");
  EXPECT_TRUE(
      StatusShows("OnRing=-1 needs a gateway that reports how a call ended; a modem cannot: the "
                  "program runs at the caller ID"))
      << Status();
  EXPECT_TRUE(StatusShows("OnCall program sh failed with exit status 4")) << Status();
}

}  // namespace
