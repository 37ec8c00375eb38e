/*
 * Sets up the surroundings a serial test runs in and undoes them when the object goes out of
 * scope. Pty gives the test the master end of a terminal pair, TempConfig redirects the
 * configuration folder through the process environment, and UiRecorder hands serial::SetUi a set
 * of lambdas that append to static vectors. The environment, the seam and the vectors belong to
 * the whole process, so two objects of the same kind must not overlap.
 */
#include "serial_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test_support {

Pty::Pty() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The slave cannot be opened before grantpt and unlockpt have both succeeded, so its path is
  // stored only after them.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slavePath_ = ptsname(master_);
}

Pty::~Pty() { closeMaster(); }

void Pty::closeMaster() {
  // The check makes a second call harmless, as when a test hangs up early and the destructor
  // follows.
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

std::string Pty::read(std::size_t count, int timeoutMs) {
  std::string got;
  while (got.size() < count) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0 || !(fd.revents & POLLIN)) break;
    char buffer[512];
    // Bytes beyond count stay in the terminal for the next read.
    const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void Pty::write(const std::string& bytes) {
  if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("write to pseudo-terminal failed");
}

TempConfig::TempConfig() {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/vantu-serial-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  // The old value is copied because setenv may invalidate the pointer; the flag tells an unset
  // variable from an empty one.
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
    oldValue_ = old;
    hadOldValue_ = true;
  }
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  std::filesystem::create_directories(dir_ + "/vantu");
}

TempConfig::~TempConfig() {
  if (hadOldValue_)
    setenv("XDG_CONFIG_HOME", oldValue_.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void TempConfig::writeIni(const std::string& text) const {
  std::ofstream(dir_ + "/vantu/VANTU.INI", std::ios::binary | std::ios::trunc) << text;
}

std::vector<ShownBox> UiRecorder::boxes;
std::vector<int> UiRecorder::watched;
std::vector<int> UiRecorder::unwatched;
std::vector<std::uint32_t> UiRecorder::wakes;
std::uint32_t UiRecorder::now = 0;

UiRecorder::UiRecorder() {
  boxes.clear();
  watched.clear();
  unwatched.clear();
  wakes.clear();
  now = 100000;
  serial::Ui ui;
  ui.messageBox = [](serial::OwnerWindow owner, const std::string& text, const std::string& caption,
                     unsigned flags) {
    boxes.push_back({owner, text, caption, flags});
    return 1;  // OK
  };
  ui.mainWindow = kMainWindow;
  ui.watchReadable = [](int fd) { watched.push_back(fd); };
  ui.unwatchReadable = [](int fd) { unwatched.push_back(fd); };
  ui.tickCount = [] { return now; };
  ui.scheduleWakeAt = [](std::uint32_t tick) { wakes.push_back(tick); };
  serial::SetUi(ui);
}

UiRecorder::~UiRecorder() { serial::SetUi(serial::Ui{}); }

bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

}  // namespace test_support
