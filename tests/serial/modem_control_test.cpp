// Opening, initialising, resetting and closing the modem ports.
#include "serial/modem_control.h"
#include "serial/comm.h"
#include "serial/init_answer.h"
#include "serial/message_box_flags.h"
#include "serial_test_support.h"
#include "settings/settings.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <termios.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

using namespace test_support;
using modemsim::TestModem;
using Events = std::vector<std::string>;

namespace {

// Drives the opening, early opening, initialising, resetting and closing of the modem ports
// against a pseudo-terminal or a simulated modem installed at a device path. A test loads an INI,
// calls the port functions, then checks the global handles PrimaryPort and SecondaryPort, the
// bytes or events the device saw, and what UiRecorder noted of boxes, watched descriptors and wake
// times. Settings must be loaded before a port is opened, since they map a COM name to a device.
// Handles and recorder are shared by the whole process, so the fixture resets the serial state
// around each test, and steps within a test clear the boxes where they start a new comparison.
const std::string kCouldNotOpen = "Could not open COM Port - Be sure correct COM port is selected.";
const std::string kCouldNotOpenSecondary =
    "Could not open Secondary COM Port - Be sure correct COM port is selected.";
const std::string kMissingDevice =
    "\n\nPort: COM1\nDevice: /dev/vantu-no-such-device\nReason: the device is missing. Is the modem plugged "
    "in and "
    "switched on?";

class ModemControlTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test: one that stops at an ASSERT skips its own closes and would
  // otherwise hand its open ports to the next.
  void SetUp() override { serial::ResetSerialState(); }
  void TearDown() override {
    serial::ResetSerialState();
    test_support::RemoveTestDevices();
  }
  // Loads Settings from an INI that maps the ports, plus any other lines.
  void load(const std::string& ini) {
    config.writeIni(ini);
    LoadSettings();
  }
  // The device table and the test share the modem, so its events can still be read after the port
  // is closed. Installing again at the same path puts a fresh modem there, which the loops below
  // need to start from an empty event list.
  std::shared_ptr<TestModem> modemAt(const std::string& path) {
    auto modem = std::make_shared<TestModem>();
    test_support::InstallTestDevice(path, modem);
    return modem;
  }

  TempConfig config;
  UiRecorder ui;
};

TEST_F(ModemControlTest, DefaultSettingsSetUpThePortAndSendTheInitStringOnce) {
  Pty pty;
  load("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n");
  serial::OpenModemPortsAtStartup(kMainWindow);

  ASSERT_GE(PrimaryPort, 0);
  // Without a 2ndComPort entry the secondary shares the primary's handle, so one descriptor is
  // watched and one init string is sent.
  EXPECT_EQ(SecondaryPort, PrimaryPort);
  EXPECT_TRUE(UiRecorder::boxes.empty());
  EXPECT_EQ(UiRecorder::watched, std::vector<int>{serial::CommDescriptor(PrimaryPort)});
  // The 16 bytes are the 15 characters of the command and its carriage return; the empty rest
  // below shows that it was sent once.
  EXPECT_EQ(pty.read(16), "AT X4 V1 #cid=2\r");
  EXPECT_EQ(pty.readRest(), "");

  termios t{};
  // A Linux pseudo-terminal holds itself to eight bits without parity, so only the speed and the
  // stop bits are worth checking here. The simulated modem of the next test sees the whole line
  // setting.
  ASSERT_EQ(tcgetattr(serial::CommDescriptor(PrimaryPort), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B1200);
  EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t{0});
}

TEST_F(ModemControlTest, DefaultLineSettingsAndStepOrderSeenByTheModem) {
  auto modem = modemAt("/dev/ttyS0");  // COM1 with no Serial Devices entry
  load("");
  serial::OpenModemPortsAtStartup(kMainWindow);
  // The order matters: both queues are flushed and the line is set before the init string is
  // written, so the command neither gets flushed away nor leaves at the wrong speed.
  EXPECT_EQ(modem->events(), (Events{"open", "flush transmit", "flush receive", "line 1200,n,8,1",
                                     "write AT X4 V1 #cid=2\r"}));
}

TEST_F(ModemControlTest, AParityOutsideZeroToTwoLeavesParityAndBitsUnset) {
  auto modem = modemAt("/dev/ttyS0");
  load("");
  OpenPrimaryPort(kMainWindow, "Vantu", "COM1", "2400", 3, 7, 2, "ATZ");
  // Event 3 follows the open and the two flushes. Parity 3 keeps the stop bits from being set too:
  // 7 and 2 were passed, yet only the speed reaches the port.
  EXPECT_EQ(modem->events().at(3), "line 2400,-,-,-");
}

// Letter case makes no difference, as in the Modem dialog: a hand-edited
// name still shares the primary rather than opening it a second time.
TEST_F(ModemControlTest, SecondaryNamingThePrimarySharesItsHandleAndIsClosedOnce) {
  // The first three spell the sharing keyword; the last two name the primary's own port. All must
  // lead to the same handle.
  for (const char* second : {"Same as Primary", "same as primary", "SAME AS PRIMARY", "COM1", "com1"}) {
    SCOPED_TRACE(second);
    auto modem = modemAt("/dev/ttyS0");
    load(std::string("[Modem Settings]\n2ndComPort=") + second + "\n");
    serial::OpenModemPortsAtStartup(kMainWindow);
    ASSERT_GE(PrimaryPort, 0);
    EXPECT_EQ(SecondaryPort, PrimaryPort);
    CloseModemPorts(kMainWindow);
    EXPECT_EQ(std::count(modem->events().begin(), modem->events().end(), "open"), 1);
    // A second close of the shared handle would fail and put up a box, so the count of one and the
    // empty box list belong together.
    EXPECT_EQ(std::count(modem->events().begin(), modem->events().end(), "close"), 1);
    EXPECT_TRUE(UiRecorder::boxes.empty());
  }
}

TEST_F(ModemControlTest, SecondaryOfItsOwnOpensAt1200N81WithoutInitStringWhenThePrimaryFails) {
  auto secondary = modemAt("/vantu-test/modem2");
  // BaudRate and Parity belong to the primary alone: the secondary still gets 1200,n,8,1, not 9600
  // with parity 2.
  load(
      "[Serial Devices]\nCOM1=/dev/vantu-no-such-device\nCOM2=/vantu-test/modem2\n"
      "[Modem Settings]\n2ndComPort=COM2\nBaudRate=9600\nParity=2\n");
  serial::OpenModemPortsAtStartup(kMainWindow);
  EXPECT_LT(PrimaryPort, 0);
  ASSERT_GE(SecondaryPort, 0);
  // The list ends at the line setting, with no write: the init string goes to the primary only.
  EXPECT_EQ(secondary->events(), (Events{"open", "flush transmit", "flush receive", "line 1200,n,8,1"}));
  EXPECT_EQ(UiRecorder::boxes, (std::vector<ShownBox>{{kMainWindow, kCouldNotOpen + kMissingDevice, "Vantu",
                                                       serial::MbOk | serial::MbIconStop}}));
  // The failed primary does not make the secondary useless; all 14 bytes, carriage return
  // included, are accepted.
  EXPECT_EQ(WriteComm(SecondaryPort, "ATDT 5551234;\r", 14), 14);
}

TEST_F(ModemControlTest, ShutdownResetsTheModemAsModemResetOnExitSays) {
  // A value of 1 drops DTR, 2 also sends ATZ before the close, and 0 closes without a reset.
  // Values outside that range, here 3 and -1, act as 0.
  const struct {
    int reset;
    Events expected;
  } cases[] = {
      {0, {"close"}}, {1, {"dtr off", "close"}}, {2, {"dtr off", "write ATZ\r", "close"}},
      {3, {"close"}}, {-1, {"close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reset);
    auto modem = modemAt("/dev/ttyS0");
    load("[Private]\nModemResetOnExit=" + std::to_string(c.reset) + "\n");
    serial::OpenModemPortsAtStartup(kMainWindow);
    // Start-up has already added its own events, so the comparison starts after them and holds
    // only what the shutdown did.
    const std::size_t before = modem->events().size();
    CloseModemPorts(kMainWindow);
    EXPECT_EQ(Events(modem->events().begin() + static_cast<long>(before), modem->events().end()), c.expected);
    EXPECT_FALSE(modem->isOpen());
    EXPECT_LT(PrimaryPort, 0);
    EXPECT_TRUE(UiRecorder::boxes.empty());
  }
}

TEST_F(ModemControlTest, ResetCommandReachesARealDeviceBeforeTheClose) {
  Pty pty;
  load("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n[Private]\nModemResetOnExit=2\n");
  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_EQ(pty.read(16), "AT X4 V1 #cid=2\r");
  CloseModemPorts(kMainWindow);
  // Read after the port is closed: the command must have reached the device by then and not been
  // dropped with the handle.
  EXPECT_EQ(pty.read(4), "ATZ\r");
  EXPECT_TRUE(UiRecorder::boxes.empty()) << "no modem lines on a pseudo-terminal is not an error";
}

TEST_F(ModemControlTest, EachFailureShowsItsMessageCaptionAndIcon) {
  const unsigned stop = serial::MbOk | serial::MbIconStop;
  const unsigned exclamation = serial::MbOk | serial::MbIconExclamation;

  // Primary missing from the Modem Settings dialog, secondary sharing it: the
  // dialog's caption on the open; the shutdown has nothing to close.
  load("[Serial Devices]\nCOM1=/dev/vantu-no-such-device\n");
  // The window and caption passed here are the ones the box must show, in place of the main window
  // and "Vantu" used at start-up.
  OpenPrimaryPort(kDialog, "Warning", "COM1", "1200", 0, 8, 1, "AT");
  OpenSecondaryPort("Same as Primary", "COM1");
  EXPECT_LT(SecondaryPort, 0);
  CloseModemPorts(kMainWindow);
  // One box in all: neither the secondary that shares the failed primary nor the shutdown adds
  // another.
  EXPECT_EQ(UiRecorder::boxes,
            (std::vector<ShownBox>{{kDialog, kCouldNotOpen + kMissingDevice, "Warning", stop}}));

  // The init string refused: reported, the port stays open.
  UiRecorder::boxes.clear();
  auto modem = modemAt("/dev/ttyS0");
  // The open and the line setting still succeed; only the write of the init string fails.
  modem->failWrites(true);
  load("");
  OpenPrimaryPort(kDialog, "Warning", "COM1", "1200", 0, 8, 1, "AT X4 V1 #cid=2");
  EXPECT_GE(PrimaryPort, 0);
  EXPECT_EQ(UiRecorder::boxes,
            (std::vector<ShownBox>{{kDialog, "Error initializing modem.", "Error", stop}}));
  // The refused init string left COM1 open, and an open port would be busy for the start-up below.
  CloseComm(PrimaryPort);

  // A secondary port of its own that does not open: reported at the open,
  // not again at the shutdown.
  UiRecorder::boxes.clear();
  modem->failWrites(false);
  // COM1 has no entry here and falls back to /dev/ttyS0, where the simulated modem lets the
  // primary open, so only the secondary fails.
  load("[Serial Devices]\nCOM2=/dev/vantu-no-such-device\n[Modem Settings]\n2ndComPort=COM2\n");
  serial::OpenModemPortsAtStartup(kMainWindow);
  EXPECT_LT(SecondaryPort, 0);
  // Closed with kDialog while start-up used kMainWindow, so a box put up by the shutdown would be
  // told apart by its window.
  CloseModemPorts(kDialog);
  EXPECT_EQ(UiRecorder::boxes,
            (std::vector<ShownBox>{{kMainWindow,
                                    kCouldNotOpenSecondary +
                                        "\n\nPort: COM2\nDevice: /dev/vantu-no-such-device\n"
                                        "Reason: the device is missing. Is the modem plugged in "
                                        "and switched on?",
                                    "Vantu", stop}}));

  // Handles that the serial layer no longer knows: real failed closes.
  UiRecorder::boxes.clear();
  auto second = modemAt("/vantu-test/modem2");
  load("[Serial Devices]\nCOM2=/vantu-test/modem2\n[Modem Settings]\n2ndComPort=COM2\n");
  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_GE(PrimaryPort, 0);
  ASSERT_GE(SecondaryPort, 0);
  // Closing behind the back of modem control leaves both globals holding stale handles, which
  // CloseModemPorts then tries to close.
  CloseComm(PrimaryPort);
  CloseComm(SecondaryPort);
  CloseModemPorts(kDialog);
  // Both failures are reported, the primary's first: an error on the first close does not stop the
  // second. A failed close shows the exclamation icon, a failed open the stop icon.
  EXPECT_EQ(UiRecorder::boxes,
            (std::vector<ShownBox>{{kDialog, "Error closing COM port.", "Error", exclamation},
                                   {kDialog, "Error closing Secondary COM port.", "Error", exclamation}}));
}

// The caller-ID port is opened early with no UI installed, before the window
// layer exists.
void OpenEarlyAsMainDoes() {
  // The recorder's callbacks are set aside and put back afterwards, so the early open runs with
  // empty ones while the later start-up is recorded as usual.
  const serial::Ui installed = serial::GetUi();
  serial::SetUi(serial::Ui{});
  serial::OpenPrimaryPortEarly();
  serial::SetUi(installed);
}

TEST_F(ModemControlTest, PortOpenedEarlyIsKeptWithItsInitStringSentOnceAndNothingItReceivedLost) {
  Pty pty;
  load("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n[Private]\nModemResetOnExit=2\n");
  OpenEarlyAsMainDoes();
  ASSERT_GE(PrimaryPort, 0);
  // Kept to compare after start-up: the same descriptor there means that the port was taken over,
  // not closed and opened again.
  const int descriptor = serial::CommDescriptor(PrimaryPort);
  EXPECT_EQ(pty.read(16), "AT X4 V1 #cid=2\r");
  EXPECT_TRUE(UiRecorder::watched.empty()) << "nothing to wake before the window layer";
  EXPECT_EQ(OpenComm("COM1", 256, 256), COMM_OPEN_BUSY) << "the port stays held for this Vantu alone";
  // The modem answers, and a call comes, before the window is up.
  const std::string early_bytes = "OK\r\nRING\r\n";
  // These ten bytes wait in the device while start-up runs. The flushes of a normal open would
  // throw them away, so taking over the port must skip them.
  pty.write(early_bytes);

  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_GE(PrimaryPort, 0);
  EXPECT_EQ(SecondaryPort, PrimaryPort);
  EXPECT_EQ(serial::CommDescriptor(PrimaryPort), descriptor);
  // Watching begins only at the takeover, since the early open had no window layer to wake.
  EXPECT_EQ(UiRecorder::watched, std::vector<int>{descriptor});
  EXPECT_TRUE(UiRecorder::boxes.empty());
  EXPECT_EQ(pty.readRest(), "") << "the init string is not sent again";
  // The OK has arrived but nobody has read it yet; the state changes only when the text is passed
  // to NoteCallerIdPortText below.
  EXPECT_EQ(serial::LastInitAnswer(), serial::InitAnswer::Waiting);

  ASSERT_TRUE(WaitReadable(descriptor));
  char bytes[64];
  const int got = ReadComm(PrimaryPort, bytes, sizeof bytes);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(got)), early_bytes);
  EXPECT_TRUE(serial::NoteCallerIdPortText(bytes, static_cast<std::size_t>(got)));
  EXPECT_EQ(serial::LastInitAnswer(), serial::InitAnswer::Accepted);
  EXPECT_STREQ(serial::IdleStatusText(), "Waiting for Call");

  CloseModemPorts(kMainWindow);
  EXPECT_EQ(pty.read(4), "ATZ\r") << "ModemResetOnExit as for a port opened at start-up";
  // Opening COM1 again succeeds only if the shutdown released it; while held it gave
  // COMM_OPEN_BUSY above.
  EXPECT_GE(OpenComm("COM1", 256, 256), 0) << "closed as a port opened at start-up is";
}

TEST_F(ModemControlTest, PortThatCouldNotBeOpenedEarlyIsReportedOnceTheWindowIsUpAsAStartUpWould) {
  Pty pty;
  const struct {
    const char* what;
    std::string ini;
    bool holdIt;  // another handle holds the device
  } cases[] = {
      {"missing", "[Serial Devices]\nCOM1=/dev/vantu-no-such-device\n", false},
      {"bad name", "[Modem Settings]\nComPort=LPT1\n", false},
      {"busy", "[Serial Devices]\nCOM1=" + pty.slavePath() + "\n", true},
  };
  // Each failure is run twice, by a plain start-up and by an early open followed by start-up. The
  // plain run's boxes are the expected result for the other, so no message text is repeated here.
  for (const auto& c : cases) {
    for (const bool report : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (report ? ", reported" : ", not reported"));
      load(c.ini);
      auto startUp = [&](bool early) {
        // Also lets go of the handle that the previous run held on COM1, without which the busy
        // case could not take it again.
        serial::ResetSerialState();
        UiRecorder::boxes.clear();
        if (c.holdIt) {
          EXPECT_GE(OpenComm("COM1", 256, 256), 0);
        }
        if (early) {
          OpenEarlyAsMainDoes();
          EXPECT_LT(PrimaryPort, 0);
          EXPECT_TRUE(UiRecorder::boxes.empty()) << "nothing is shown before the window is up";
        }
        // With report false the failure stays silent but the port must still end up closed.
        serial::OpenModemPortsAtStartup(kMainWindow, report);
        EXPECT_LT(PrimaryPort, 0);
        return UiRecorder::boxes;
      };
      const std::vector<ShownBox> opened = startUp(false);
      // Makes sure that the reference run itself showed a box exactly when asked to; otherwise two
      // empty lists would match for the wrong reason.
      EXPECT_EQ(opened.empty(), !report);
      EXPECT_EQ(startUp(true), opened);
    }
  }
  EXPECT_EQ(pty.readRest(), "") << "a held port is never written to";
}

TEST_F(ModemControlTest, AnswerToTheEarlyInitStringIsAwaitedFromItsWrite) {
  Pty pty;
  load("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n");
  OpenEarlyAsMainDoes();
  // The window layer takes its time to start: at least this much of the
  // wait is over when it does.
  constexpr std::uint32_t kStartMs = 300;
  std::this_thread::sleep_for(std::chrono::milliseconds(kStartMs));
  serial::OpenModemPortsAtStartup(kMainWindow);
  ASSERT_FALSE(UiRecorder::wakes.empty());
  // Counted from start-up, the wake would fall at now + kInitAnswerMs, 300 ms past this limit. It
  // may lie earlier still, as a sleep can last longer than asked.
  EXPECT_LE(UiRecorder::wakes.back(), UiRecorder::now + serial::kInitAnswerMs - kStartMs);
  // Tries both sides of the limit: one millisecond before the wake the modem still has time, at
  // the wake itself it counts as silent.
  UiRecorder::now = UiRecorder::wakes.back() - 1;
  EXPECT_FALSE(serial::CheckInitAnswerTime());
  UiRecorder::now += 1;
  EXPECT_TRUE(serial::CheckInitAnswerTime());
  EXPECT_EQ(serial::LastInitAnswer(), serial::InitAnswer::Silent);
}

TEST_F(ModemControlTest, PortOpenedEarlyThatNoStartUpTakesIsClosedWithoutAReset) {
  Pty pty;
  load("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n[Private]\nModemResetOnExit=2\n");
  OpenEarlyAsMainDoes();
  // Taking the init string out first leaves the later readRest to show only what the close sent.
  // It must be empty even though ModemResetOnExit=2 would send ATZ at a normal shutdown.
  EXPECT_EQ(pty.read(16), "AT X4 V1 #cid=2\r");
  serial::CloseEarlyPrimaryPort();
  EXPECT_LT(PrimaryPort, 0);
  EXPECT_EQ(pty.readRest(), "");
  EXPECT_GE(OpenComm("COM1", 256, 256), 0) << "let go of";
  EXPECT_TRUE(UiRecorder::boxes.empty());
}

}  // namespace
