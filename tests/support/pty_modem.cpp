/*
 * Plays the modem on the master side of a pseudo-terminal. A test passes DevicePath to the
 * program, waits for the init string and then calls Ring, which turns a call text into hex MDMF
 * between RING lines. One descriptor, -1 when opening failed, serves all of this.
 */
#include "tests/support/pty_modem.h"

#include "tools/modem-sim/cid_message.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace test_support {

bool WaitFor(const std::function<bool()>& condition, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look counts a condition that came true during the final sleep.
  return condition();
}

PtyModem::PtyModem() {
  fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0 && (grantpt(fd_) != 0 || unlockpt(fd_) != 0)) {
    close(fd_);
    fd_ = -1;
  }
}

PtyModem::~PtyModem() {
  if (fd_ >= 0) close(fd_);
}

std::string PtyModem::DevicePath() const {
  const char* name = fd_ >= 0 ? ptsname(fd_) : nullptr;
  return name != nullptr ? name : "";
}

bool PtyModem::WaitForInitString(std::string& heard, int seconds) {
  return WaitFor(
      [&] {
        pollfd p{fd_, POLLIN, 0};
        char chunk[256];
        // The zero timeout keeps the read from blocking, so WaitFor alone controls the time limit.
        if (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
          const ssize_t got = read(fd_, chunk, sizeof chunk);
          if (got > 0) heard.append(chunk, static_cast<std::size_t>(got));
        }
        // The whole of heard is searched, since the string may arrive split over several reads.
        return heard.find("#cid=2\r") != std::string::npos;
      },
      seconds);
}

bool PtyModem::Ring(const std::string& callText) {
  const auto call = modemsim::ParseCall(callText, nullptr);
  if (!call.has_value()) return false;
  const std::string text = modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call)));
  return write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace test_support
