// A caller-ID modem that goes away and comes back, or is plugged in only after
// start-up: the status line says so, the port is looked for every few seconds
// without a box, and once it is back it is set up as at start-up.
#include "app/modem_link.h"

#include "callerid/call_record.h"
#include "callerid/messages.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace td = testing_driver;

namespace {

constexpr const char* kGone = "Modem disconnected - waiting for it";
constexpr const char* kWaiting = "Waiting for Call";
constexpr const char* kLeftToUser = "Modem disconnected - OK in Modem Settings opens it again";

// The in-process modem behind a USB plug: unplugged, a read reports the
// hang-up and every open fails, as for a device that is not there.
class PluggableModem final : public test_support::TestDevice {
 public:
  // Pulling the plug only sets a flag; the program finds out at its next read or write, which
  // returns -1.
  void unplug() { plugged_ = false; }
  void plugIn() { plugged_ = true; }
  int openAttempts() const { return openAttempts_; }
  modemsim::TestModem& modem() { return modem_; }

  bool open() override {
    // Failed attempts count too, which is how the tests see that the port is being looked for.
    // While unplugged the modem's own open() is not called, so its event list stays free of these
    // attempts.
    ++openAttempts_;
    return plugged_ && modem_.open();
  }
  int read(char* buffer, int count) override { return plugged_ ? modem_.read(buffer, count) : -1; }
  int write(const char* data, int count) override { return plugged_ ? modem_.write(data, count) : -1; }
  void flush(int queue) override { modem_.flush(queue); }
  bool setDtr(bool on) override { return modem_.setDtr(on); }
  bool apply(const DCB& dcb) override { return modem_.apply(dcb); }
  // Passed on whether plugged in or not, so that closing the port after a hang-up still reaches
  // the modem.
  void close() override { modem_.close(); }
  void queueSizes(CommStatus& status) const override { modem_.queueSizes(status); }

 private:
  modemsim::TestModem modem_;
  bool plugged_ = true;
  int openAttempts_ = 0;
};

// Turns a short description into the text a modem sends for a call: parsed, built into an MDMF
// message, spelled out in hex and wrapped as modem output. "0418 1926 5551234 JONES" is a call on
// April 18 at 19:26, logged with 555-1234 and JONES.
std::string CallText(const char* callText) {
  std::string why;
  const auto call = modemsim::ParseCall(callText, &why);
  EXPECT_TRUE(call.has_value()) << why;
  return modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call)));
}

class ModemHotplugTest : public MonitorTest {
 protected:
  void TearDown() override {
    MonitorTest::TearDown();
    test_support::RemoveTestDevices();
  }
  void StartWithoutCallBox() {
    Start();
    Settings.IncomingBoxOn = 0;
  }
  std::string Status() const { return td::Text(GetDlgItem(main, IDC_STATUS)); }
  bool RunUntilStatus(const char* text) {
    return td::RunUntil([&] { return Status() == text; }, 60000);
  }
  int OpenComplaints() const {
    int count = 0;
    for (const auto& box : td::MessageBoxesShown())
      count +=
          box.text.rfind("Could not open COM Port - Be sure correct COM port is selected.\n", 0) == 0 ? 1 : 0;
    return count;
  }
  std::string modemPath() const { return root + "/no-such-modem"; }  // COM1
};

TEST_F(ModemHotplugTest, UnpluggedModemIsShownLookedForCalmlyAndSetUpAgainWhenBack) {
  auto plug = std::make_shared<PluggableModem>();
  test_support::InstallTestDevice(modemPath(), plug);
  StartWithoutCallBox();
  ASSERT_GE(PrimaryPort, 0);
  ASSERT_EQ(SecondaryPort, PrimaryPort);  // "Same as Primary"
  EXPECT_EQ(Status(), kWaiting);

  plug->unplug();
  ASSERT_TRUE(RunUntilStatus(kGone));
  EXPECT_LT(PrimaryPort, 0);
  EXPECT_LT(SecondaryPort, 0) << "the shared handle went with it";

  // A minute away: a look every few seconds, never a box.
  const int attemptsBefore = plug->openAttempts();
  td::RunFor(60000);
  const int looks = plug->openAttempts() - attemptsBefore;
  // Between 10 and 30 looks in 60 seconds means one every 2 to 6 seconds on average.
  EXPECT_GE(looks, 10);
  EXPECT_LE(looks, 30);
  EXPECT_TRUE(td::MessageBoxesShown().empty());
  EXPECT_EQ(Status(), kGone);

  // Remembered so that only what the modem sees after its return is compared, without the first
  // set-up at start.
  const std::size_t eventsBefore = plug->modem().events().size();
  plug->plugIn();
  ASSERT_TRUE(RunUntilStatus(kWaiting));
  const std::vector<std::string> setUp(plug->modem().events().begin() + static_cast<long>(eventsBefore),
                                       plug->modem().events().end());
  // The whole list is compared, in order: the port is opened, emptied and set to its line speed
  // before the init string is written, and nothing is done twice.
  EXPECT_EQ(setUp, (std::vector<std::string>{"open", "flush transmit", "flush receive", "line 1200,n,8,1",
                                             "write AT X4 V1 #cid=2\r"}));
  EXPECT_GE(PrimaryPort, 0);
  EXPECT_EQ(SecondaryPort, PrimaryPort) << "the secondary role follows the new handle";

  // A call coming through shows that the reopened port is really being read, not just reported as
  // ready.
  plug->modem().sendText(CallText("0418 1926 5551234 JONES"));
  ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 1; }, 60000));
  EXPECT_NE(Rows()[0].find("555-1234\tJONES"), std::string::npos);
}

TEST_F(ModemHotplugTest, ModemMissingAtStartUpIsReportedOnceAndOpenedWhenItAppears) {
  StartWithoutCallBox();
  ASSERT_LT(PrimaryPort, 0);
  EXPECT_EQ(OpenComplaints(), 1);
  EXPECT_EQ(Status(), kGone);
  td::RunFor(20000);
  EXPECT_EQ(OpenComplaints(), 1) << "looking again is silent";

  auto modem = std::make_shared<modemsim::TestModem>();
  // Installing the device while the window is already running stands for plugging the modem in.
  test_support::InstallTestDevice(modemPath(), modem);
  ASSERT_TRUE(RunUntilStatus(kWaiting));
  EXPECT_EQ(modem->written(), "AT X4 V1 #cid=2\r");
  EXPECT_EQ(SecondaryPort, PrimaryPort);
  modem->sendText(CallText("0418 1926 5551234 JONES"));
  EXPECT_TRUE(td::RunUntil([&] { return Rows().size() == 1; }, 60000));
}

TEST_F(ModemHotplugTest, ASecondPortOfItsOwnIsLeftAloneWhileTheCallerIdModemIsAway) {
  auto plug = std::make_shared<PluggableModem>();
  auto pager = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(modemPath(), plug);
  test_support::InstallTestDevice(root + "/pager", pager);
  // The COM2 line has no section header of its own and so belongs to the section the settings
  // already end in; it has to stay ahead of [Modem Settings].
  AddIni("COM2=" + root + "/pager\n[Modem Settings]\n2ndComPort=COM2");
  StartWithoutCallBox();
  const int secondary = SecondaryPort;
  ASSERT_GE(secondary, 0);
  ASSERT_NE(secondary, PrimaryPort);

  plug->unplug();
  ASSERT_TRUE(RunUntilStatus(kGone));
  plug->plugIn();
  ASSERT_TRUE(RunUntilStatus(kWaiting));
  // The same handle as before and a modem that is still open: neither losing nor regaining the
  // first port touched the second.
  EXPECT_EQ(SecondaryPort, secondary);
  EXPECT_TRUE(pager->isOpen());
}

// The status line's last writer wins: a page that leaves the queue while the
// caller-ID modem is away must not say that Vantu is waiting for calls.
TEST_F(ModemHotplugTest, APageSentWhileTheModemIsAwayKeepsTheDisconnectedText) {
  auto pager = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/pager", pager);
  AddIni("COM2=" + root +
         "/pager\n[Modem Settings]\n2ndComPort=COM2\n"
         "[Paging Settings]\nPagerNo=5550100\nForwardingDelay=0");
  StartWithoutCallBox();
  ASSERT_LT(PrimaryPort, 0);
  td::OnDialog("PageAbortBox", [](HWND box) { td::Click(GetDlgItem(box, IDOK)); });
  std::strcpy(CallRecord.number, "555-0142");
  std::strcpy(CallRecord.timeCode, "1926");
  SendMessage(main, UM_CALL_READY, 0, 0);
  ASSERT_TRUE(td::RunUntil([&] { return pager->written().find("ATH0\r") != std::string::npos; }, 60000));
  td::RunFor(1000);
  EXPECT_EQ(Status(), kGone);
}

// An unplug in the middle of a call's message: the half message is not read
// as the start of the next call after the modem is back.
TEST_F(ModemHotplugTest, HalfAMessageLeftByAnUnplugDoesNotSwallowTheNextCall) {
  auto plug = std::make_shared<PluggableModem>();
  test_support::InstallTestDevice(modemPath(), plug);
  StartWithoutCallBox();
  const std::string call = CallText("0418 1926 5551234 JONES");
  plug->modem().sendText(call.substr(0, call.size() / 2));
  td::RunFor(200);
  plug->unplug();
  ASSERT_TRUE(RunUntilStatus(kGone));
  plug->plugIn();
  ASSERT_TRUE(RunUntilStatus(kWaiting));
  plug->modem().sendText(CallText("0419 0830 5550142 SMITH"));
  ASSERT_TRUE(td::RunUntil([&] { return !Rows().empty(); }, 60000));
  td::RunFor(2000);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0].find("555-0142\tSMITH"), std::string::npos) << Rows()[0];
}

// Another modem plugged in under the lost one's name is not taken for it:
// the user says so with OK in Modem Settings.
TEST_F(ModemHotplugTest, AnotherDeviceUnderTheLostOnesNameWaitsForTheUsersOk) {
  auto plug = std::make_shared<PluggableModem>();
  test_support::InstallTestDevice(modemPath(), plug);
  StartWithoutCallBox();
  plug->unplug();
  ASSERT_TRUE(RunUntilStatus(kGone));
  auto other = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(modemPath(), other);
  ASSERT_TRUE(RunUntilStatus(kLeftToUser));
  td::RunFor(20000);
  EXPECT_FALSE(other->isOpen());
  EXPECT_EQ(other->written(), "");

  td::OnDialog("ModemSettingsBox", [](HWND dialog) { td::Click(GetDlgItem(dialog, IDOK)); });
  td::ClickMenu(main, IDM_MODEM_SETTINGS);
  td::RunPending();
  EXPECT_EQ(Status(), kWaiting);
  EXPECT_EQ(other->written(), "AT X4 V1 #cid=2\r");
  EXPECT_EQ(SecondaryPort, PrimaryPort);
  EXPECT_TRUE(td::MessageBoxesShown().empty());
}

// The real thing: COM1 names a link to a pseudo-terminal; the modem's side
// closes, and the name comes to lead to another program's terminal (the
// kernel soon gives the number to the next one that asks). Nothing of that
// program's is read or written until the user's OK in Modem Settings.
TEST_F(ModemHotplugTest, APseudoTerminalTakenOverByAnotherProgramIsLeftAlone) {
  const std::string link = modemPath();
  auto first = std::make_unique<test_support::Pty>();
  const std::string number = first->slavePath();
  std::filesystem::create_symlink(number, link);
  StartWithoutCallBox();
  ASSERT_GE(PrimaryPort, 0);
  EXPECT_EQ(first->read(16), "AT X4 V1 #cid=2\r");

  first->closeMaster();
  ASSERT_TRUE(RunUntilStatus(kLeftToUser));
  first.reset();
  test_support::Pty others;
  if (others.slavePath() != number) {  // another test took the number first
    std::filesystem::remove(link);
    std::filesystem::create_symlink(others.slavePath(), link);
  }
  td::RunFor(20000);
  EXPECT_EQ(others.readRest(), "");
  EXPECT_EQ(Status(), kLeftToUser);
  EXPECT_TRUE(Rows().empty());

  td::OnDialog("ModemSettingsBox", [](HWND dialog) { td::Click(GetDlgItem(dialog, IDOK)); });
  td::ClickMenu(main, IDM_MODEM_SETTINGS);
  td::RunPending();
  EXPECT_EQ(Status(), kWaiting);
  EXPECT_EQ(others.read(16), "AT X4 V1 #cid=2\r");
  others.write(CallText("0419 0830 5550142 SMITH"));
  ASSERT_TRUE(td::RunUntil([&] { return Rows().size() == 1; }, 60000));
  EXPECT_NE(Rows()[0].find("555-0142\tSMITH"), std::string::npos);
  EXPECT_TRUE(td::MessageBoxesShown().empty());
}

}  // namespace
