/*
 * Plays the modem's side of a pseudo-terminal and notes when bytes arrive. After open(), the
 * caller polls the master and calls pump(), which stamps and stores what came, passes it to the
 * modem logic and writes back the answers that are due. Latencies are later looked up in that
 * stored text, so its offsets and the carriage return list must be cleared together. Calls go out
 * through the same write loop as the answers.
 */
#include "bench/monitor/bench_modem.h"

#include "tools/modem-sim/cid_message.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace bench {

std::int64_t NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

namespace {
// The cast wraps after about 49.7 days of monotonic clock.
std::uint32_t TickMs() { return static_cast<std::uint32_t>(NowUs() / 1000); }
}  // namespace

// On failure the descriptors opened so far stay in the members, and the destructor closes them.
bool BenchModem::open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  const char* name = ptsname(master_);
  if (name == nullptr) return false;
  path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return false;
  termios t{};
  if (tcgetattr(slave_, &t) != 0) return false;
  cfmakeraw(&t);
  return tcsetattr(slave_, TCSANOW, &t) == 0;
}

BenchModem::~BenchModem() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

std::size_t BenchModem::pump() {
  char buffer[512];
  // A zero timeout keeps pump() from blocking in read() when nothing has come.
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return 0;
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return 0;
  const std::int64_t came = NowUs();
  if (firstByteUs_ == 0) firstByteUs_ = came;
  // Runs before the append, while received_.size() is still the offset of buffer[0]: with 10 bytes
  // held, a return at i = 4 is stored as 14.
  for (ssize_t i = 0; i < got; ++i)
    if (buffer[i] == '\r')
      carriageReturns_.emplace_back(received_.size() + static_cast<std::size_t>(i), came);
  received_.append(buffer, static_cast<std::size_t>(got));
  const std::uint32_t now = TickMs();
  logic_.receive(buffer, static_cast<std::size_t>(got), now);
  writeAll(logic_.takeDue(now, 4096));
  return static_cast<std::size_t>(got);
}

// Finds the first match only. In "ATZ\rATH1\r", "ATH1" starts at 4, so the stamp is the one stored
// for offset 8.
std::int64_t BenchModem::lineCameUs(const std::string& line) const {
  const std::size_t at = received_.find(line + "\r");
  if (at == std::string::npos) return 0;
  for (const auto& [offset, came] : carriageReturns_)
    if (offset == at + line.size()) return came;
  return 0;
}

std::string BenchModem::CallBytes(const std::string& digits, const std::string& name) {
  modemsim::Call call;
  call.month = 4;
  call.day = 18;
  call.hour = 19;
  call.minute = 26;
  call.digits = digits;
  call.name = name;
  return modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(call)));
}

std::int64_t BenchModem::sendCall(const std::string& digits, const std::string& name) {
  return writeAll(CallBytes(digits, name)) ? NowUs() : 0;
}

bool BenchModem::sendCalls(const std::string& bytes) { return writeAll(bytes); }

// A write may take only part of the bytes, so done moves on by what was accepted; an interrupted
// or full terminal is tried again.
bool BenchModem::writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(master_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace bench
