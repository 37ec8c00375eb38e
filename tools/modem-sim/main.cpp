// vantu-modem-sim: a caller-ID modem on a pseudo-terminal. It prints the
// terminal's path, answers AT commands, and sends calls when told to. It
// keeps its own descriptor of the terminal open, so the program under test
// may close and reopen the port as often as it likes, and it sleeps in
// poll() while nothing is due.
#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/modem_logic.h"
#include "tools/modem-sim/sim_options.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

using modemsim::ModemLogic;

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// SIGINT and SIGTERM stay blocked except inside the wait, so a stop request
// that arrives after the loop has looked at stopRequested still ends the wait
// at once instead of being noticed only when the next byte or timer comes.
sigset_t waitMask;

int WaitForEvents(pollfd* fds, nfds_t count, int timeoutMs) {
  if (timeoutMs < 0) return ppoll(fds, count, nullptr, &waitMask);
  const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  return ppoll(fds, count, &timeout, &waitMask);
}

const auto startTime = std::chrono::steady_clock::now();
std::uint32_t Tick() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime)
          .count());
}

// One line per chunk: local time, direction, the bytes with control
// characters escaped ("\r", "\n", "\xNN").
class Transcript {
 public:
  explicit Transcript(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
  }
  ~Transcript() {
    if (file_ != nullptr) std::fclose(file_);
  }
  bool failed(const std::string& path) const { return !path.empty() && file_ == nullptr; }
  // What happened on the line, as a line of its own: " * off hook (ATH1)".
  void note(const std::string& text) { log("*", text.data(), text.size(), false); }
  void log(const char* direction, const char* data, std::size_t count, bool escape = true) {
    if (file_ == nullptr || count == 0) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s.%03ld %s ", stamp, now.tv_nsec / 1000000, direction);
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char c = static_cast<unsigned char>(data[i]);
      if (!escape || (c >= 0x20 && c < 0x7F && c != '\\'))
        std::fputc(c, file_);
      else if (c == '\r')
        std::fputs("\\r", file_);
      else if (c == '\n')
        std::fputs("\\n", file_);
      else if (c == '\\')
        std::fputs("\\\\", file_);
      else
        std::fprintf(file_, "\\x%02X", c);
    }
    std::fputc('\n', file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_ = nullptr;
};

// The master side, and the slave kept open in raw mode.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string path;
};

bool OpenPty(Pty& pty) {
  pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) return false;
  const char* name = ptsname(pty.master);
  if (name == nullptr) return false;
  pty.path = name;
  pty.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty.slave < 0) return false;
  termios t{};
  if (tcgetattr(pty.slave, &t) != 0) return false;
  cfmakeraw(&t);
  if (tcsetattr(pty.slave, TCSANOW, &t) != 0) return false;
  return fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK) == 0;
}

class Simulator {
 public:
  Simulator(const modemsim::Options& options, Pty& pty, Transcript& transcript)
      : options_(options), pty_(pty), transcript_(transcript) {
    logic_.setDialReply(options.dialReply, options.dialDelayMs);
    logic_.setEcho(options.echo);
    logic_.setCommandSet(options.commands);
    logic_.onLineChange([this](const std::string& what) {
      std::fprintf(stderr, "vantu-modem-sim: %s\n", what.c_str());
      transcript_.note(what);
    });
  }

  int run() {
    bool stdinOpen = true;
    while (!stopRequested) {
      const std::uint32_t now = Tick();
      pump(now);
      pollfd fds[2] = {{pty_.master, static_cast<short>(POLLIN | (unsent_.empty() ? 0 : POLLOUT)), 0},
                       {STDIN_FILENO, POLLIN, 0}};
      const int ready = WaitForEvents(fds, stdinOpen ? 2 : 1, timeoutMs(Tick()));
      if (ready < 0 && errno != EINTR) return 1;
      if (ready <= 0) continue;
      if (fds[0].revents & POLLIN) receive();
      if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) stdinOpen = readCommands();
      if (quit_) break;
    }
    return 0;
  }

 private:
  // Sends what is due, and starts a scheduled call that is due.
  void pump(std::uint32_t now) {
    if (callDue_ && static_cast<std::int32_t>(now - *callDue_) >= 0) {
      if (options_.commands != modemsim::CommandSet::Any && options_.call)
        logic_.send(
            modemsim::CallOutputFor(*options_.call, options_.format, options_.style, logic_.callerIdMode()),
            Tick());
      else
        sendCall(options_.callLine);
      ringOn(now);
      callDue_.reset();
      if (options_.everySeconds > 0) callDue_ = now + options_.everySeconds * 1000;
    }
    unsent_ += logic_.takeDue(now, 4096);
    // Nobody reads the terminal: keep the newest output only, as a modem
    // whose buffer overflows would.
    constexpr std::size_t kMaxUnsent = 16384;
    if (unsent_.size() > kMaxUnsent) unsent_.erase(0, unsent_.size() - kMaxUnsent);
    while (!unsent_.empty()) {
      const ssize_t put = write(pty_.master, unsent_.data(), unsent_.size());
      if (put <= 0) break;  // the terminal's queue is full; POLLOUT resumes it
      transcript_.log(">", unsent_.data(), static_cast<std::size_t>(put));
      unsent_.erase(0, static_cast<std::size_t>(put));
    }
  }

  int timeoutMs(std::uint32_t now) const {
    std::optional<std::uint32_t> next = logic_.nextDue();
    if (callDue_ && (!next || static_cast<std::int32_t>(*callDue_ - *next) < 0)) next = callDue_;
    if (!next) return -1;
    const std::int32_t wait = static_cast<std::int32_t>(*next - now);
    return wait < 0 ? 0 : wait;
  }

  void receive() {
    char buffer[512];
    const ssize_t got = read(pty_.master, buffer, sizeof buffer);
    if (got <= 0) return;
    transcript_.log("<", buffer, static_cast<std::size_t>(got));
    logic_.receive(buffer, static_cast<std::size_t>(got), Tick());
    if (!heardFromProgram_ && !options_.callLine.empty()) callDue_ = Tick() + options_.callDelayMs;
    heardFromProgram_ = true;
  }

  void sendCall(const std::string& messageLine) {
    logic_.send(modemsim::CallOutput(messageLine), Tick());
    ringOn(Tick());
  }
  // The rings after a call's caller ID, as a line rings until it is taken.
  void ringOn(std::uint32_t now) {
    constexpr std::uint32_t kRingEveryMs = 6000;
    std::vector<std::uint32_t> ticks;
    for (std::uint32_t i = 1; i <= options_.rings; ++i) ticks.push_back(now + i * kRingEveryMs);
    logic_.ringAt(ticks);
  }

  // false at the end of standard input.
  bool readCommands() {
    char buffer[1024];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return false;
    pendingInput_.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pendingInput_.find('\n')) != std::string::npos) {
      command(pendingInput_.substr(0, end));
      pendingInput_.erase(0, end + 1);
    }
    return true;
  }

  void command(const std::string& line) {
    std::istringstream in(line);
    std::string word, rest;
    in >> word;
    std::getline(in >> std::ws, rest);
    if (word.empty()) return;
    if (word == "quit") {
      quit_ = true;
    } else if (word == "release") {
      // What a real device's last close does after the program on the other
      // side was killed: its exclusive mode ends. This end of the terminal
      // stays open, so without it a killed program's exclusive mode would
      // refuse the next program's open (for any user but root).
      ioctl(pty_.slave, TIOCNXCL);
    } else if (word == "ring") {
      if (!logic_.ringAt({Tick()})) std::fprintf(stderr, "vantu-modem-sim: no ring: the line is off hook\n");
    } else if (word == "line") {
      std::printf("%s\n", logic_.lineState(Tick()).c_str());
      std::fflush(stdout);
    } else if (word == "raw") {
      const auto bytes = modemsim::ParseHex(rest);
      if (bytes)
        sendCall(modemsim::HexText(*bytes));
      else
        std::fprintf(stderr, "vantu-modem-sim: raw takes hex text, two digits a byte\n");
    } else if (word == "dial-reply") {
      // The replies ("NO CARRIER", "BUSY,OK"), then the delay if one is given.
      std::string reply = rest;
      std::uint32_t delay = options_.dialDelayMs;
      const std::size_t lastSpace = reply.rfind(' ');
      const std::string last = lastSpace == std::string::npos ? "" : reply.substr(lastSpace + 1);
      if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) {
        delay = static_cast<std::uint32_t>(std::strtoul(last.c_str(), nullptr, 10));
        reply.erase(lastSpace);
      }
      logic_.setDialReply(modemsim::DialReplyFromOption(reply), delay);
    } else if (word == "echo") {
      logic_.setEcho(rest == "on");
    } else if (word == "call" && options_.commands != modemsim::CommandSet::Any) {
      std::string why;
      const auto call = modemsim::ParseCall(rest, &why);
      if (call) {
        logic_.send(modemsim::CallOutputFor(*call, options_.format, options_.style, logic_.callerIdMode()),
                    Tick());
        ringOn(Tick());
      } else
        std::fprintf(stderr, "vantu-modem-sim: %s\n", why.c_str());
    } else if (const auto format = word == "call" ? modemsim::Format::Mdmf : modemsim::ParseFormat(word)) {
      std::string why;
      const auto call = modemsim::ParseCall(rest, &why);
      const auto messageLine = call ? modemsim::MessageLine(*call, *format, options_.style) : std::nullopt;
      if (messageLine) {
        const std::string note = modemsim::DroppedNameNote(*call, *format);
        if (!note.empty()) std::fprintf(stderr, "vantu-modem-sim: %s\n", note.c_str());
        sendCall(*messageLine);
      } else
        std::fprintf(stderr, "vantu-modem-sim: %s\n",
                     call ? "that format needs a 10- or 11-digit number" : why.c_str());
    } else {
      std::fprintf(stderr, "vantu-modem-sim: unknown command %s\n", word.c_str());
    }
  }

  const modemsim::Options& options_;
  Pty& pty_;
  Transcript& transcript_;
  ModemLogic logic_;
  std::string unsent_;
  std::string pendingInput_;
  std::optional<std::uint32_t> callDue_;
  bool heardFromProgram_ = false;
  bool quit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = modemsim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    // Asked for, the usage goes to standard output; after a mistake, to
    // standard error with what was wrong.
    if (error.empty()) {
      std::fputs(modemsim::kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "vantu-modem-sim: %s\n", error.c_str());
    std::fputs(modemsim::kUsage, stderr);
    return 2;
  }
  if (!options->callNote.empty()) std::fprintf(stderr, "vantu-modem-sim: %s\n", options->callNote.c_str());
  Transcript transcript(options->transcript);
  if (transcript.failed(options->transcript)) {
    std::fprintf(stderr, "vantu-modem-sim: cannot write %s: %s\n", options->transcript.c_str(),
                 std::strerror(errno));
    return 1;
  }
  Pty pty;
  if (!OpenPty(pty)) {
    std::fprintf(stderr, "vantu-modem-sim: no pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  if (!options->link.empty()) {
    unlink(options->link.c_str());  // a link left by an earlier run
    if (symlink(pty.path.c_str(), options->link.c_str()) != 0) {
      std::fprintf(stderr, "vantu-modem-sim: cannot link %s: %s\n", options->link.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::printf("%s\n", pty.path.c_str());
  std::fflush(stdout);
  const int code = Simulator(*options, pty, transcript).run();
  if (!options->link.empty()) unlink(options->link.c_str());
  return code;
}
