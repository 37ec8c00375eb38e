// The in-process test modem behind the serial operations, on the seam's clock.
#include "tools/modem-sim/test_modem.h"
#include "serial/comm.h"
#include "serial_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <memory>

using namespace test_support;

namespace {

// TearDown closes the port and removes the device while modem, ui and config still exist, since
// members are destroyed after it.
class TestModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.writeIni("");
    // With an empty VANTU.INI, COM1 leads to /dev/ttyS0, so the modem has to be installed under
    // that path before OpenComm.
    test_support::InstallTestDevice("/dev/ttyS0", modem);
    handle = OpenComm("COM1", 256, 256);
    ASSERT_GE(handle, 0);
  }
  void TearDown() override {
    CloseComm(handle);
    test_support::RemoveTestDevices();
  }
  void write(const std::string& text) {
    ASSERT_EQ(WriteComm(handle, text.data(), static_cast<int>(text.size())), static_cast<int>(text.size()));
  }
  std::string read() {
    char buffer[128];
    const int n = ReadComm(handle, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string();
  }

  TempConfig config;
  UiRecorder ui;
  std::shared_ptr<modemsim::TestModem> modem = std::make_shared<modemsim::TestModem>();
  int handle = -1;
};

TEST_F(TestModemTest, DialReplyComesAfterItsDelayOnTheSeamClock) {
  modem->replyToDial("BUSY", std::chrono::milliseconds(3000));
  const std::uint32_t start = UiRecorder::now;
  write("ATDT 5551234;\r");
  EXPECT_EQ(UiRecorder::wakes, std::vector<std::uint32_t>{start + 3000}) << "the window layer is told when";
  UiRecorder::now = start + 2999;
  EXPECT_EQ(read(), "");
  // The reply is due at exactly start + 3000: with start at 100000, a read at 102999 finds
  // nothing, and one at 103000 gets the whole reply, once.
  UiRecorder::now = start + 3000;
  EXPECT_EQ(read(), "\r\nBUSY\r\n");
  EXPECT_EQ(read(), "");
}

TEST_F(TestModemTest, SecondOpenFailsWhileOpenAndReceiveFlushDropsWhatIsDue) {
  EXPECT_EQ(OpenComm("COM1", 256, 256), COMM_OPEN_BUSY);
  write("ATZ\r");
  // The reply to ATZ is due at once, so the flush has something waiting to drop.
  EXPECT_EQ(UiRecorder::wakes, std::vector<std::uint32_t>{UiRecorder::now});
  FlushComm(handle, COMM_RECEIVE_QUEUE);
  EXPECT_EQ(read(), "");
  modem->sendText("RING");
  char buffer[2];
  // This takes RI, and NG must stay queued for the next call.
  EXPECT_EQ(ReadComm(handle, buffer, 2), 2) << "never more than asked";
  EXPECT_EQ(read(), "NG");
}

}  // namespace
