// Why a port would not open, told to the user: which port, which device and
// the reason, naming the program that holds it.
#include "serial/comm.h"
#include "serial/port_presence.h"
#include "settings/settings.h"
#include "tests/serial/serial_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using test_support::Pty;
using test_support::TempConfig;

namespace {

// A process named `name` holding the device open and locked, as a program
// using the port would; gone with the object.
class Holder {
 public:
  // Returns only once the child has reported, so the device is already locked, or known not to be,
  // when a test looks at held. A failed pipe or fork leaves held_ false.
  Holder(const std::string& device, const char* name) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Sets the process name that the reason is to show; Linux keeps at most 15 characters of it.
      prctl(PR_SET_NAME, name);
      const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
      if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
      // Sent after the lock is taken, as this byte is what lets the parent go on.
      const char byte = fd >= 0 ? '1' : '0';
      (void)!write(ready[1], &byte, 1);
      // Keeps the lock until the destructor kills the child, and keeps the child from returning
      // into the test run.
      for (;;) pause();
    }
    char byte = '0';
    if (pid_ > 0) (void)!read(ready[0], &byte, 1);
    held_ = byte == '1';
    close(ready[0]);
    close(ready[1]);
  }
  ~Holder() {
    if (pid_ > 0) {
      // Ending the process closes its descriptor, which drops the lock; waitpid then reaps it.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

class PortReasonTest : public ::testing::Test {
 protected:
  std::string reasonFor(const std::string& device) {
    config.writeIni("[Serial Devices]\nCOM3=" + device + "\n");
    LoadSettings();
    // A failed open returns a negative code, and that same code is handed to ExplainOpenFailure to
    // choose the reason.
    const int failure = OpenComm("COM3", 256, 256);
    EXPECT_LT(failure, 0) << "the port opened";
    if (failure >= 0) CloseComm(failure);
    return serial::ExplainOpenFailure("COM3", failure);
  }
  TempConfig config;
};

TEST_F(PortReasonTest, MissingDevice) {
  EXPECT_EQ(reasonFor("/dev/vantu-no-such-device"),
            "Port: COM3\nDevice: /dev/vantu-no-such-device\n"
            "Reason: the device is missing. Is the modem plugged in and switched on?");
}

// Root may open any device: the reason is then asked by a child that has
// become an ordinary user.
std::string ReasonAsOrdinaryUser(const std::string& path, int failure) {
  if (geteuid() != 0) return serial::OpenFailureReason(path, failure);
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group goes first: after setuid the process would no longer have the right to change it.
    if (setgid(65534) == 0 && setuid(65534) == 0) {
      const std::string reason = serial::OpenFailureReason(path, failure);
      (void)!write(out[1], reason.data(), reason.size());
    }
    // Leaves without the exit handlers and buffered output copied from the test program, which
    // would otherwise run or appear twice.
    _exit(0);
  }
  // With its own write end still open, the parent's read loop would never see the end of the pipe.
  close(out[1]);
  std::string reason;
  char chunk[256];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
    reason.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, nullptr, 0);
  return reason;
}

TEST_F(PortReasonTest, DeviceWithoutPermissionGivesTheDialoutHint) {
  const std::string path =
      std::filesystem::temp_directory_path() / ("vantu-locked-" + std::to_string(getpid()));
  {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  chmod(path.c_str(), 0600);
  // An ordinary user owns the file and could open it at 0600, so every permission is taken away.
  // For root 0600 is enough, as the child that asks is another user.
  if (geteuid() != 0) chmod(path.c_str(), 0);
  const std::string reason = ReasonAsOrdinaryUser(path, COMM_OPEN_FAILED);
  std::filesystem::remove(path);
  EXPECT_EQ(reason,
            "no permission to use it. Serial devices belong to "
            "the dialout group: join it with\n    sudo usermod -aG dialout $USER\nthen log out and back in.");
}

TEST_F(PortReasonTest, DeviceInUseNamesTheProgramAndAnotherVantu) {
  const struct {
    // A holder named vantu is told as "another Vantu"; other names appear as they are.
    const char* holder;
    const char* named;
  } cases[] = {{"vantu", "another Vantu"}, {"minicom", "minicom"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    // Declared before the holder, so the holder is gone before its pseudo-terminal is.
    Pty pty;
    Holder holder(pty.slavePath(), c.holder);
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(reasonFor(pty.slavePath()), "Port: COM3\nDevice: " + pty.slavePath() +
                                              "\nReason: it is in use by " + c.named + " (process " +
                                              std::to_string(holder.pid()) + ").");
  }
}

TEST_F(PortReasonTest, NameOutsideTheComPortsIsSaidSo) {
  // The text has no Device line, since a name outside COM1 to COM9 has no device to show.
  EXPECT_EQ(serial::ExplainOpenFailure("LPT1", COMM_OPEN_BAD_NAME),
            "Port: LPT1\nReason: Vantu knows the ports COM1 to COM9 only.");
}

}  // namespace
