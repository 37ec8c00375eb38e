// The main window against the in-process test modem: the idle read of the
// loop, the framing and decoding behind it, and the modem reset at the end.
#include "app/modem_link.h"

#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "serial/shared_line.h"
#include "settings/settings.h"
#include "tests/app/modem_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"

#include <gtest/gtest.h>

#include <memory>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

class ModemLoopTest : public ModemMonitorTest {
 protected:
  // The main loop with its idle reads, until done() holds; false after a
  // minute of virtual time.
  bool RunLoopUntil(const std::function<bool()>& done) { return td::RunUntil(done, 60000); }
};

std::string MdmfLine(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return modemsim::HexText(modemsim::BuildMdmf(*call));
}

TEST_F(ModemLoopTest, CallOnTheModemBecomesABoxAndARow) {
  AddIni("[General Settings]\nDisplayDelay=2");
  Start();
  ASSERT_TRUE(modem->isOpen());
  EXPECT_NE(modem->written().find("AT X4 V1 #cid=2\r"), std::string::npos);

  bool shownBeforeRow = false;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    shownBeforeRow = Rows().empty() && td::Text(GetDlgItem(box, IDC_CALL_NAME)) == "SMITH JOHN";
    td::PressKey(box, VK_ESCAPE);
  });
  modem->sendText(modemsim::CallOutput(MdmfLine("0418 1926 5551234567 SMITH JOHN")));
  ASSERT_TRUE(RunLoopUntil([&] { return !Rows().empty(); }));
  EXPECT_TRUE(shownBeforeRow);
  EXPECT_EQ(td::DialogsOpened(), (Lines{"IncomingCallBox10"}));
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find("\t  7:26 pm\t555-123-4567\tSMITH JOHN"), std::string::npos) << Rows()[0];
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(ModemLoopTest, MalformedMessageGoesToTheStatusLineAndTheDumpFile) {
  Start();
  modem->sendText(modemsim::CallOutput("80070205353535313270"));
  HWND status = GetDlgItem(main, IDC_STATUS);
  ASSERT_TRUE(RunLoopUntil([&] { return td::Text(status) != "Waiting for Call"; }));
  EXPECT_EQ(td::Text(status), "Error 03 in Caller ID Data");
  EXPECT_NE(ReadBytes(DataFile("VANTUERR.TXT")).find("Error 03 in Caller ID Data"), std::string::npos);
  EXPECT_TRUE(Rows().empty());
}

// A labelled report without a name has no end of its own: the call comes
// once the modem has been quiet for a second, and not before.
TEST_F(ModemLoopTest, LabelledReportWithoutANameIsLoggedAfterAQuietSecond) {
  Start();
  Settings.IncomingBoxOn = 0;
  modem->sendText("\r\nRING\r\n\r\nDATE = 0321\r\nTIME = 1405\r\n");
  modem->sendTextAfter("NMBR = 5045551234\r\n", 600);
  td::RunFor(1500);
  EXPECT_TRUE(Rows().empty()) << "the number came 600 ms after the time; quiet since for 900 ms";
  td::RunFor(200);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find("03/21/"), std::string::npos) << Rows()[0];
  EXPECT_NE(Rows()[0].find("\t  2:05 pm\t504-555-1234\t"), std::string::npos) << Rows()[0];
}

TEST_F(ModemLoopTest, TextArrivingWhileABoxIsOpenIsReadAfterItCloses) {
  Start();
  td::OnDialog("AboutBox", [&](HWND box) {
    modem->sendText(modemsim::CallOutput(MdmfLine("0418 1926 5551234 JONES")));
    td::RunFor(2000);
    EXPECT_TRUE(Rows().empty());  // nothing reads the port inside a modal loop
    td::Click(GetDlgItem(box, IDOK));
  });
  Settings.IncomingBoxOn = 0;
  td::ClickMenu(main, IDM_ABOUT);
  td::RunPending();
  EXPECT_TRUE(RunLoopUntil([&] { return Rows().size() == 1; }));
}

// A dial on the shared port reads whatever the modem sent, a call included:
// the call is still framed, announced and logged, after the dial's answer.
TEST_F(ModemLoopTest, ACallReadByADialOnTheSharedPortIsStillLogged) {
  Settings.IncomingBoxOn = 0;
  Start();
  ASSERT_EQ(SecondaryPort, PrimaryPort);
  modem->sendText("OK\r\n" + modemsim::CallOutput(MdmfLine("0418 1926 5551234 JONES")));
  char reply[256];
  ASSERT_GT(serial::ReadSecondaryReply(reply, sizeof reply), 0);
  serial::DiscardStaleSecondaryInput();  // never throws caller-ID text away
  EXPECT_TRUE(RunLoopUntil([&] { return Rows().size() == 1; }));
  EXPECT_NE(Rows()[0].find("555-1234\tJONES"), std::string::npos);
}

TEST_F(ModemLoopTest, StaleOutputOnAPortOfItsOwnIsDiscardedBeforeADial) {
  auto pager = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/pager", pager);
  AddIni("COM2=" + root + "/pager\n[Modem Settings]\n2ndComPort=COM2");
  Start();
  ASSERT_NE(SecondaryPort, PrimaryPort);
  serial::DiscardStaleSecondaryInput();
  EXPECT_EQ(pager->events().back(), "flush receive");
}

struct ResetCase {
  int mode;
  Lines lastEvents;  // what the modem saw at the close
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << "ModemResetOnExit=" << c.mode; }

class ModemResetTest : public ModemLoopTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ModemResetTest, ShutdownResetsTheModemThenClosesThePort) {
  AddIni("[Private]\nModemResetOnExit=" + std::to_string(GetParam().mode));
  Start();
  const std::size_t before = modem->events().size();
  td::CloseWindow(main);
  td::RunPending();
  ASSERT_FALSE(IsWindow(main));
  const Lines atClose(modem->events().begin() + static_cast<long>(before), modem->events().end());
  EXPECT_EQ(atClose, GetParam().lastEvents);
  EXPECT_TRUE(BoxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, ModemResetTest,
                         testing::Values(ResetCase{0, {"close"}}, ResetCase{1, {"dtr off", "close"}},
                                         ResetCase{2, {"dtr off", "write ATZ\r", "close"}},
                                         ResetCase{3, {"close"}}),
                         [](const auto& info) {
                           return "ModemResetOnExit" + std::to_string(info.param.mode);
                         });

}  // namespace
