// The serial operations on real pseudo-terminals.
#include "serial/comm.h"
#include "serial_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace test_support;

namespace {

// Exercises opening, reading, writing, flushing and closing a serial port against a
// pseudo-terminal, whose slave path stands in the INI as COM1, while COM3 maps to a device that
// does not exist. A test plays the far end through pty and the program through the Comm calls.
// Handles from open() are recorded and TearDown closes what is left, so a test that closes a port
// itself goes through close(), which takes it off the list. UiRecorder collects the watch and
// unwatch calls for the tests on watching.
class CommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.writeIni("[Serial Devices]\nCOM1=" + pty.slavePath() + "\nCOM3=/dev/vantu-no-such-device\n");
  }
  void TearDown() override {
    // Google Test runs TearDown even after a fatal assertion, so a port is still closed when its
    // test stopped half-way.
    for (const int handle : opened) CloseComm(handle);
  }
  int open(const char* name) {
    const int handle = OpenComm(name, 256, 256);
    if (handle >= 0) opened.push_back(handle);
    return handle;
  }
  // Closes a handle the test opened, so TearDown does not close it again.
  int close(int handle) {
    std::erase(opened, handle);
    return CloseComm(handle);
  }

  TempConfig config;
  UiRecorder ui;
  Pty pty;
  std::vector<int> opened;
};

TEST_F(CommTest, NamesOutsideComOneToNineAndMissingDevicesFailToOpen) {
  // COM0 and COM10 lie just outside the accepted range, and COM has no digit. COM3 is a valid name
  // whose mapped device is missing.
  for (const char* name : {"COM0", "COM10", "LPT1", "COM", "", "COM3"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(open(name), 0);
  }
  EXPECT_GE(open("com1"), 0) << "port names are not case-sensitive";
}

TEST_F(CommTest, OpenIsExclusiveWithinTheProcessThroughAnotherPathAndFromAnotherProcess) {
  const std::string link = config.dir() + "/modem-link";
  ASSERT_EQ(symlink(pty.slavePath().c_str(), link.c_str()), 0);
  config.writeIni("[Serial Devices]\nCOM1=" + pty.slavePath() + "\nCOM2=" + link + "\n");

  ASSERT_GE(open("COM1"), 0);
  EXPECT_EQ(open("COM1"), COMM_OPEN_BUSY);
  EXPECT_EQ(open("COM2"), COMM_OPEN_BUSY) << "the same device through a symlink";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves with _exit, so it runs none of the test reporting or teardown it inherited.
  // Its exit status carries the result: 0 when the open was refused.
  if (child == 0) _exit(OpenComm("COM2", 256, 256) < 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process opened the port";
}

TEST_F(CommTest, ClosedPortCanBeOpenedAgainAndClosingTwiceFails) {
  const int first = open("COM1");
  ASSERT_GE(first, 0);
  EXPECT_EQ(close(first), 0);
  EXPECT_LT(CloseComm(first), 0);
  EXPECT_LT(CloseComm(-1), 0);
  const int second = open("COM1");
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first) << "a stale handle must not reach the new port";
  EXPECT_LT(WriteComm(first, "x", 1), 0);
}

TEST_F(CommTest, CloseLeavesExclusiveMode) {
  // A descriptor of our own keeps the terminal, and any exclusive flag left on
  // it, alive across the close. The flag is read, not tried by opening,
  // since root may open an exclusive terminal anyway.
  const int watcher = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(watcher, 0);
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  int exclusive = 0;
  ASSERT_EQ(ioctl(watcher, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0) << "an open port is exclusive";
  EXPECT_EQ(close(handle), 0);
  // The variable still holds the non-zero value from the first query, so the zero expected next
  // has to come from this call.
  ASSERT_EQ(ioctl(watcher, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(watcher);
}

TEST_F(CommTest, ReadReturnsAtOnceWithWhatArrivedNeverMoreThanAsked) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  char buffer[16];
  EXPECT_EQ(ReadComm(handle, buffer, sizeof buffer), 0) << "nothing has arrived";

  pty.write("0123456789");
  // ReadComm does not wait, so without this the next read could return 0 before the bytes are
  // through.
  ASSERT_TRUE(WaitReadable(serial::CommDescriptor(handle)));
  std::string got;
  int n = ReadComm(handle, buffer, 4);
  EXPECT_EQ(n, 4);
  // A failed EXPECT does not stop the test, and a negative n would turn into a huge length in
  // append.
  got.append(buffer, n > 0 ? n : 0);
  while (got.size() < 10 && WaitReadable(serial::CommDescriptor(handle))) {
    n = ReadComm(handle, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    got.append(buffer, n);
  }
  EXPECT_EQ(got, "0123456789");
  EXPECT_EQ(ReadComm(handle, buffer, sizeof buffer), 0);
}

TEST_F(CommTest, WriteSendsTheBytesUnchangedAndCloseDeliversWhatWasQueued) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  const std::string bytes = "AT\r\nline\n\x7F\xFF";
  EXPECT_EQ(WriteComm(handle, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
  EXPECT_EQ(WriteComm(handle, "ATZ\r", 4), 4);
  EXPECT_EQ(close(handle), 0);
  // The first write is 11 bytes and the second 4, so 15 are expected, read only after the port has
  // been closed.
  EXPECT_EQ(pty.read(bytes.size() + 4), bytes + "ATZ\r") << "raw mode: no line-end translation";
}

TEST_F(CommTest, FlushingTheReceiveQueueDropsWhatArrived) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  pty.write("RING\r\n");
  // The bytes must have arrived before the flush, or they could turn up after it and be read
  // below.
  ASSERT_TRUE(WaitReadable(serial::CommDescriptor(handle)));
  EXPECT_EQ(FlushComm(handle, COMM_RECEIVE_QUEUE), 0);
  char buffer[16];
  EXPECT_EQ(ReadComm(handle, buffer, sizeof buffer), 0);
  EXPECT_EQ(FlushComm(handle, COMM_TRANSMIT_QUEUE), 0);
  EXPECT_LT(FlushComm(handle, 2), 0);
}

TEST_F(CommTest, DtrOnADeviceWithoutModemLinesIsNotAnError) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(EscapeCommFunction(handle, CLRDTR), 0);
  EXPECT_EQ(EscapeCommFunction(handle, SETDTR), 0);
  EXPECT_LT(EscapeCommFunction(handle, 99), 0);
}

TEST_F(CommTest, HangUpIsReportedOnceThenThePortIsSilentAndUnwatched) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  // Taken before the hang-up, since CommDescriptor gives -1 afterwards.
  const int fd = serial::CommDescriptor(handle);
  serial::WatchCommInput(handle);
  ASSERT_EQ(UiRecorder::watched, std::vector<int>{fd});

  pty.closeMaster();
  char buffer[128];
  // The first read after the hang-up fails, stops the watching and leaves COMM_ERROR_IO for
  // GetCommError to fetch once.
  EXPECT_LT(ReadComm(handle, buffer, sizeof buffer), 0);
  EXPECT_EQ(UiRecorder::unwatched, std::vector<int>{fd});
  EXPECT_EQ(GetCommError(handle, nullptr), COMM_ERROR_IO);
  EXPECT_EQ(GetCommError(handle, nullptr), 0) << "the error state clears";
  for (int turn = 0; turn < 5; ++turn) {
    EXPECT_EQ(ReadComm(handle, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetCommError(handle, nullptr), 0);
  }
  EXPECT_EQ(UiRecorder::unwatched.size(), 1u);
  EXPECT_EQ(serial::CommDescriptor(handle), -1) << "nothing left to watch";
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the device is released at once";
  EXPECT_LT(WriteComm(handle, "ATZ\r", 4), 0);
  // The handle outlives its device: it still closes without error, and no second unwatch follows.
  EXPECT_EQ(close(handle), 0);
  EXPECT_EQ(UiRecorder::unwatched.size(), 1u);
}

TEST_F(CommTest, ClosingAWatchedPortUnwatchesIt) {
  const int handle = open("COM1");
  ASSERT_GE(handle, 0);
  const int fd = serial::CommDescriptor(handle);
  serial::WatchCommInput(handle);
  EXPECT_EQ(close(handle), 0);
  EXPECT_EQ(UiRecorder::unwatched, std::vector<int>{fd});
}

}  // namespace
