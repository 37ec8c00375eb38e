// The line-settings text, and applying it to a pseudo-terminal.
#include "serial/arbitrary_speed.h"
#include "serial/comm.h"
#include "serial_test_support.h"
#include "tests/support/readable_name.h"

#include <gtest/gtest.h>

#include <termios.h>
#include <cstring>

using namespace test_support;

namespace {

// The expected fields hold for failing texts too: what was read before the error stays, and the
// rest is zero or empty.
struct TextCase {
  const char* text;
  int result;
  const char* port;
  std::uint32_t baud;
  char parity;
  int dataBits;
  int stopBits;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class BuildCommDcbTest : public ::testing::TestWithParam<TextCase> {};

// The text is read from left to right. "COM1:1200,n,9,1" returns -1 because of the 9, yet port,
// speed and parity are already filled in, while data and stop bits are 0. The speed of 77 set
// beforehand shows that even a text without a usable speed clears the old value.
TEST_P(BuildCommDcbTest, FillsWhatTheTextGives) {
  const TextCase& c = GetParam();
  DCB dcb;
  dcb.baudRate = 77;  // must not survive
  EXPECT_EQ(BuildCommDCB(c.text, &dcb), c.result);
  EXPECT_STREQ(dcb.portName, c.port);
  EXPECT_EQ(dcb.baudRate, c.baud);
  EXPECT_EQ(dcb.parity, c.parity);
  EXPECT_EQ(dcb.dataBits, c.dataBits);
  EXPECT_EQ(dcb.stopBits, c.stopBits);
}

// Port names keep their case, but parity is stored in lower case. 12345678901 does not fit the
// 32-bit speed, whose largest value is 4294967295, so it fails and leaves 0.
INSTANTIATE_TEST_SUITE_P(Texts, BuildCommDcbTest,
                         ::testing::Values(TextCase{"COM1:1200,n,8,1", 0, "COM1", 1200, 'n', 8, 1},
                                           TextCase{"COM2:9600,e,7,2", 0, "COM2", 9600, 'e', 7, 2},
                                           TextCase{"com3:115200,O,8,1", 0, "com3", 115200, 'o', 8, 1},
                                           TextCase{"COM1: 2400 , n , 8 , 1", 0, "COM1", 2400, 'n', 8, 1},
                                           // an unknown parity value ends the text after the speed
                                           TextCase{"COM1:1200,", 0, "COM1", 1200, 0, 0, 0},
                                           TextCase{"COM1:1200", 0, "COM1", 1200, 0, 0, 0},
                                           TextCase{"COM1:1200,x,8,1", -1, "COM1", 1200, 0, 0, 0},
                                           TextCase{"COM1:1200,n,9,1", -1, "COM1", 1200, 'n', 0, 0},
                                           TextCase{"COM1:1200,n,8,3", -1, "COM1", 1200, 'n', 8, 0},
                                           TextCase{"COM1:fast,n,8,1", -1, "COM1", 0, 0, 0, 0},
                                           TextCase{"COM1:12345678901,n,8,1", -1, "COM1", 0, 0, 0, 0},
                                           TextCase{"COM1", -1, "", 0, 0, 0, 0},
                                           TextCase{":1200,n,8,1", -1, "", 0, 0, 0, 0},
                                           TextCase{"", -1, "", 0, 0, 0, 0}),
                         [](const auto& info) {
                           return test_support::Readable(info.index, info.param.text);
                         });

// A pseudo-terminal keeps the speed and the stop bits it is given; its driver
// always reports 8 data bits and no parity, so those are seen through the
// test modem (modem control tests) instead.
struct Applied {
  speed_t speed;
  bool twoStopBits;
};

// EXPECT is used because a fatal check needs a function that returns nothing. Zeroing `t` first
// keeps the result defined if the call fails.
Applied Read(int fd) {
  termios t{};
  EXPECT_EQ(tcgetattr(fd, &t), 0);
  return {cfgetospeed(&t), (t.c_cflag & CSTOPB) != 0};
}

// Every test gets its own pseudo-terminal with COM1 mapped to it. TearDown closes the port before
// the members, and with them the terminal, are destroyed.
class SetCommStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before OpenComm, which needs this entry to turn COM1 into the terminal's path.
    config.writeIni("[Serial Devices]\nCOM1=" + pty.slavePath() + "\n");
    handle = OpenComm("COM1", 256, 256);
    // A fatal failure here keeps the test body from running without a port.
    ASSERT_GE(handle, 0);
  }
  void TearDown() override { CloseComm(handle); }
  // Returns the result of SetCommState alone. The port is chosen by the name inside the text, not
  // by `handle`, so a test can address a port that was never opened.
  int apply(const char* text) {
    DCB dcb;
    BuildCommDCB(text, &dcb);
    return SetCommState(&dcb);
  }
  TempConfig config;
  Pty pty;
  int handle = -1;
};

// Stop bits alternate from row to row, so a setting that is not applied shows up as the previous
// row's value. "com1" reaches the port opened as COM1.
TEST_F(SetCommStateTest, AppliesTheSettingsToTheNamedPort) {
  struct {
    const char* text;
    speed_t speed;
    bool twoStop;
  } cases[] = {
      {"COM1:1200,n,8,1", B1200, false},
      {"COM1:9600,e,7,2", B9600, true},
      {"com1:300,o,8,1", B300, false},
      {"COM1:115200,n,8,2", B115200, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(apply(c.text), 0);
    const Applied a = Read(serial::CommDescriptor(handle));
    EXPECT_EQ(a.speed, c.speed);
    EXPECT_EQ(a.twoStopBits, c.twoStop);
  }
}

// 14400 has no termios constant: it is set as an arbitrary speed.
TEST_F(SetCommStateTest, FourteenFourHundredIsSetAsAnArbitrarySpeed) {
  ASSERT_EQ(apply("COM1:14400,n,8,2"), 0);
  EXPECT_EQ(serial::ArbitrarySpeedOf(serial::CommDescriptor(handle)), 14400u);
  EXPECT_TRUE(Read(serial::CommDescriptor(handle)).twoStopBits);
  // Goes back to a standard speed on the same port, so the arbitrary one must not linger.
  ASSERT_EQ(apply("COM1:9600,n,8,1"), 0);
  EXPECT_EQ(Read(serial::CommDescriptor(handle)).speed, B9600) << "a standard speed replaces it again";
}

// Both halves start from 2400 with two stop bits. Asking for 12345 with one stop bit returns a
// negative result, keeps 2400 and still changes the stop bits.
TEST_F(SetCommStateTest, WhatTheDeviceCannotUseLeavesTheSettingAsItWas) {
  ASSERT_EQ(apply("COM1:2400,n,8,2"), 0);
  EXPECT_LT(apply("COM1:12345,n,8,1"), 0) << "an unknown speed is refused, the rest applied";
  Applied a = Read(serial::CommDescriptor(handle));
  EXPECT_EQ(a.speed, B2400);
  EXPECT_FALSE(a.twoStopBits);

  // Restores the two stop bits that the first half removed; otherwise keeping them could not be
  // told from resetting them to one.
  ASSERT_EQ(apply("COM1:2400,n,8,2"), 0);
  // Here the record holds 0 for parity, data bits and stop bits. That means not given, so the port
  // keeps its values and the call succeeds.
  EXPECT_EQ(apply("COM1:4800,"), 0);
  a = Read(serial::CommDescriptor(handle));
  EXPECT_EQ(a.speed, B4800);
  EXPECT_TRUE(a.twoStopBits) << "a text that ends after the speed keeps the rest";
}

// COM2 is not open, so the call must fail, and its 9600 must not end up on the one port that is.
TEST_F(SetCommStateTest, ARecordNamingAPortThatIsNotOpenChangesNothing) {
  ASSERT_EQ(apply("COM1:1200,n,8,1"), 0);
  EXPECT_LT(apply("COM2:9600,e,7,2"), 0);
  EXPECT_EQ(Read(serial::CommDescriptor(handle)).speed, B1200);
}

}  // namespace
