#include "serial/tty_device.h"

#include "serial/arbitrary_speed.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

namespace serial {

namespace {

// The longest close waits for queued bytes to leave; what is left then is
// thrown away, so an unplugged or stalled modem cannot hang the program.
constexpr int kMaxDrainMs = 5000;

class TtyDevice final : public Device {
 public:
  explicit TtyDevice(int fd) : fd_(fd) {}
  ~TtyDevice() override { close(); }

  int read(char* buffer, int count) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, static_cast<std::size_t>(count));
      if (got > 0) return static_cast<int>(got);
      // With O_NONBLOCK and VMIN 1 an empty queue is EAGAIN; 0 is a hang-up.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return 0;
      return -1;
    }
  }

  int write(const char* data, int count) override {
    for (;;) {
      const ssize_t put = ::write(fd_, data, static_cast<std::size_t>(count));
      if (put >= 0) return put == 0 && count > 0 ? -1 : static_cast<int>(put);
      if (errno != EINTR) return -1;
    }
  }

  void flush(int queue) override { tcflush(fd_, queue == COMM_TRANSMIT_QUEUE ? TCOFLUSH : TCIFLUSH); }

  bool setDtr(bool on) override {
    const int bits = TIOCM_DTR;
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;  // no modem control lines
  }

  bool apply(const DCB& dcb) override {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    bool complete = true;
    const bool arbitrary = dcb.baudRate != 0 && IsArbitrarySpeed(dcb.baudRate);
    if (dcb.baudRate != 0 && !arbitrary) {
      const speed_t speed = SpeedConstant(dcb.baudRate);
      if (speed != 0) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
      } else {
        complete = false;
      }
    }
    if (dcb.parity == 'n') t.c_cflag &= ~(PARENB | PARODD);
    if (dcb.parity == 'o') t.c_cflag |= PARENB | PARODD;
    if (dcb.parity == 'e') t.c_cflag = (t.c_cflag | PARENB) & ~PARODD;
    if (dcb.dataBits != 0) {
      static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
      t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[dcb.dataBits - 5];
    }
    if (dcb.stopBits == 1) t.c_cflag &= ~CSTOPB;
    if (dcb.stopBits == 2) t.c_cflag |= CSTOPB;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    // After the rest: tcsetattr would put back the speed it was given.
    if (arbitrary) complete = SetArbitrarySpeed(fd_, dcb.baudRate);
    return complete;
  }

  void close() override {
    if (fd_ < 0) return;
    drain();
    // Exclusive mode outlives our descriptor while another one stays open
    // (a pseudo-terminal's own end, say), which would refuse the next open.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // releases the flock too
    fd_ = -1;
  }

  void queueSizes(CommStatus& status) const override {
    int in = 0;
    int out = 0;
    status.inQueue = ioctl(fd_, FIONREAD, &in) == 0 && in > 0 ? static_cast<unsigned>(in) : 0;
    status.outQueue = ioctl(fd_, TIOCOUTQ, &out) == 0 && out > 0 ? static_cast<unsigned>(out) : 0;
  }

  int descriptor() const override { return fd_; }

 private:
  // Waits until the kernel has sent the queued bytes, at most as long as they
  // take at the line speed plus a second (capped), then discards the rest so
  // that close() itself does not wait on them.
  void drain() {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    termios t{};
    const speed_t speed = tcgetattr(fd_, &t) == 0 ? cfgetospeed(&t) : B0;
    const long bitsPerSecond = SpeedValue(speed);
    long budgetMs = 1000 + (bitsPerSecond > 0 ? queued * 10L * 1000 / bitsPerSecond : kMaxDrainMs);
    if (budgetMs > kMaxDrainMs) budgetMs = kMaxDrainMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
    while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        tcflush(fd_, TCOFLUSH);
        return;
      }
      poll(nullptr, 0, 10);
    }
  }

  static long SpeedValue(speed_t speed);

  int fd_;
};

struct SpeedEntry {
  std::uint32_t bitsPerSecond;
  speed_t constant;
};

constexpr SpeedEntry kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

long TtyDevice::SpeedValue(speed_t speed) {
  for (const SpeedEntry& entry : kSpeeds)
    if (entry.constant == speed) return entry.bitsPerSecond;
  return 0;
}

}  // namespace

unsigned SpeedConstant(std::uint32_t bitsPerSecond) {
  for (const SpeedEntry& entry : kSpeeds)
    if (entry.bitsPerSecond == bitsPerSecond) return entry.constant;
  return 0;
}

OpenedDevice OpenTtyDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, errno == EBUSY ? COMM_OPEN_BUSY : COMM_OPEN_FAILED};
  // flock stops a second open from any process, root's included; TIOCEXCL
  // additionally refuses other (non-root) opens of the device outright.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {nullptr, COMM_OPEN_BUSY};
  }
  termios t{};
  if (tcgetattr(fd, &t) != 0) {  // not a terminal device
    ::close(fd);
    return {nullptr, COMM_OPEN_FAILED};
  }
  ioctl(fd, TIOCEXCL);
  // Raw bytes both ways, no flow control, the modem's carrier ignored. HUPCL
  // is cleared so that closing leaves DTR alone: only ModemResetOnExit drops it.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(HUPCL | CRTSCTS);
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // VMIN 1 with O_NONBLOCK: an empty queue reads as EAGAIN, so a read of 0
  // bytes means the device hung up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    ::close(fd);
    return {nullptr, COMM_OPEN_FAILED};
  }
  return {std::make_unique<TtyDevice>(fd), 0};
}

DevicePresence TtyPresence(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return DevicePresence::kMissing;
  if (access(path.c_str(), R_OK | W_OK) != 0) return DevicePresence::kNoPermission;
  return DevicePresence::kPresent;
}

}  // namespace serial
