// vantu-bench-monitor: starts the real vantu against vantu-modem-sim on a
// pseudo-terminal and prints
//   startup_ms_median=     exec to the main window shown (first idle turn)
//   call_to_log_ms_median= last byte of a frame sent by the simulator to the
//                          row in DEFAULT.LOG (box off, AutoSaveLog 1)
//   idle_cpu_percent=      CPU used while the modem is silent
//   rss_mb=                peak resident memory of vantu
//   burst_calls_logged=    rows saved of 200 calls sent back to back
//   cpu_ms_per_call=       CPU time of vantu per call, calls 10 ms apart
//   startup_ms_100k=       start-up with a log of 100 000 rows
//   append_ms_ratio_100k=  median call-to-log time with that log divided by
//                          the same with an empty log
// A figure the program could not give (a log it refuses, say) is printed as
// "n/a" with the reason on standard error.
// Usage: vantu-bench-monitor [--vantu PATH] [--sim PATH] [--idle-seconds N]
//                            [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vantu-bench-monitor: %s\n", why.c_str());
  std::exit(1);
}

double NowRealMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double NowMonoMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

using childproc::Child;

// Reads the child's output until a line holding want arrives; false after
// timeoutMs or at the end of its output.
bool WaitForLine(int fd, const std::string& want, double timeoutMs, std::string* line = nullptr) {
  static std::map<int, std::string> pendingByFd;
  std::string& pending = pendingByFd[fd];
  const double deadline = NowMonoMs() + timeoutMs;
  for (;;) {
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string got = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (got.find(want) != std::string::npos) {
        if (line != nullptr) *line = got;
        return true;
      }
    }
    const double left = deadline - NowMonoMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left) + 1) <= 0) continue;
    char buffer[512];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Time stamp (real-time ms) of the last chunk the simulator sent, from its
// transcript: "YYYY-MM-DD HH:MM:SS.mmm > bytes".
std::optional<double> LastSentStamp(const std::string& transcript) {
  std::istringstream lines(ReadFile(transcript));
  std::string line;
  std::optional<double> last;
  while (std::getline(lines, line)) {
    if (line.size() < 26 || line.compare(23, 3, " > ") != 0) continue;
    std::tm local{};
    if (strptime(line.c_str(), "%Y-%m-%d %H:%M:%S", &local) == nullptr) continue;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    last = static_cast<double>(seconds) * 1000.0 + std::atoi(line.c_str() + 20);
  }
  return last;
}

long ProcessCpuTicks(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

double PeakRssMb(pid_t pid) {
  std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

std::string NextTo(const char* relative) {
  return (fs::canonical("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

// The programs and the folders of one benchmark run.
struct Bench {
  std::string vantu, sim, root, link, transcript, log;
  std::vector<std::string> env;
  Child modem;

  Child StartVantu() const {
    Child app = childproc::Spawn({vantu}, env, false);
    if (app.pid < 0) Fail("cannot start " + vantu);
    return app;
  }
  void Tell(const std::string& commands) const {
    if (write(modem.in, commands.data(), commands.size()) < 0) Fail("the simulator is gone");
  }
  // A log of rows saved calls, or an empty one.
  void WriteLog(int rows) const {
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < rows; ++i) out << "01/01/26\t  9:00 am\t555-000-0000\tOLD CALL\n";
  }
};

// exec to the first idle turn, or nothing when the window did not come.
std::optional<double> StartupMs(const Bench& bench, double timeoutMs) {
  const double start = NowMonoMs();
  Child app = bench.StartVantu();
  const bool shown = WaitForLine(app.out, "main window shown", timeoutMs);
  const double took = NowMonoMs() - start;
  childproc::Stop(app);
  if (!shown) return std::nullopt;
  return took;
}

std::string CallNumber(int i) {
  char number[16];
  std::snprintf(number, sizeof number, "555%07d", 1000 + i);
  return number;
}

std::string LoggedNumber(const std::string& digits) {
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

// Calls one at a time, each frame's last byte to its row in the saved log;
// nothing when a call did not reach the log.
std::optional<std::vector<double>> CallToLogMs(const Bench& bench, int calls, int first) {
  const int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, fs::path(bench.log).parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY);
  std::vector<double> latencies;
  for (int i = first; i < first + calls; ++i) {
    const std::string number = CallNumber(i);
    bench.Tell("call 0418 1926 " + number + " BENCH CALL\n");
    const std::string expect = LoggedNumber(number);
    const double deadline = NowMonoMs() + 30000;
    double savedAt = 0;
    while (NowMonoMs() < deadline) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char events[4096];
        [[maybe_unused]] const ssize_t ignored = read(watch, events, sizeof events);
      }
      const double seen = NowRealMs();
      if (ReadFile(bench.log).find(expect) != std::string::npos) {
        savedAt = seen;
        break;
      }
    }
    const std::optional<double> sent = LastSentStamp(bench.transcript);
    if (savedAt == 0 || !sent) {
      close(watch);
      return std::nullopt;
    }
    latencies.push_back(savedAt - *sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  close(watch);
  return latencies;
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Waits until the log holds want rows naming tag, or it has not grown for
// quietMs; returns the rows seen.
std::size_t WaitForRows(const Bench& bench, const std::string& tag, std::size_t want, double quietMs) {
  std::size_t rows = 0;
  double lastGrowth = NowMonoMs();
  while (rows < want && NowMonoMs() - lastGrowth < quietMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t now = CountOf(ReadFile(bench.log), tag);
    if (now != rows) lastGrowth = NowMonoMs();
    rows = now;
  }
  return rows;
}

void PrintFigure(const char* name, const std::optional<double>& value, const char* format,
                 const std::string& whyNot) {
  if (value) {
    std::printf("%s=", name);
    std::printf(format, *value);
    std::printf("\n");
  } else {
    std::printf("%s=n/a\n", name);
    std::fprintf(stderr, "vantu-bench-monitor: no %s: %s\n", name, whyNot.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.vantu = NextTo("../../app/vantu");
  bench.sim = NextTo("../../tools/modem-sim/vantu-modem-sim");
  int idleSeconds = 60;
  int runs = 9;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Fail(option + " needs a value");
    if (option == "--vantu") bench.vantu = argv[i + 1];
    else if (option == "--sim") bench.sim = argv[i + 1];
    else if (option == "--idle-seconds") idleSeconds = std::atoi(argv[i + 1]);
    else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else Fail("unknown option " + option);
  }
  signal(SIGPIPE, SIG_IGN);

  char pattern[] = "/tmp/vantu-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
  bench.root = pattern;
  bench.link = bench.root + "/modem";
  bench.transcript = bench.root + "/transcript.txt";
  // Folders of its own for vantu: the user's files are never touched.
  bench.env = childproc::ScratchUserFolders(bench.root);
  bench.env.push_back("QT_QPA_PLATFORM=offscreen");
  bench.env.push_back("VANTU_ANNOUNCE_SHOWN=1");
  const std::string dataDir = bench.root + "/data/vantu";
  bench.log = dataDir + "/DEFAULT.LOG";
  fs::create_directories(bench.root + "/config/vantu");
  fs::create_directories(dataDir);
  std::ofstream(bench.root + "/config/vantu/VANTU.INI")
      << "[Serial Devices]\nCOM1=" << bench.link << "\n"
      << "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n";

  bench.modem = childproc::Spawn({bench.sim, "--link", bench.link, "--transcript", bench.transcript},
                                 bench.env, true);
  if (bench.modem.pid < 0 || !WaitForLine(bench.modem.out, "/", 10000)) Fail("the simulator did not start");

  // Start-up with an empty log.
  std::vector<double> startups;
  for (int i = 0; i < runs; ++i) {
    bench.WriteLog(0);
    const std::optional<double> took = StartupMs(bench, 30000);
    if (!took) Fail("vantu did not show its window");
    startups.push_back(*took);
  }

  // Calls one at a time with an empty log, then idle, on one running vantu.
  bench.WriteLog(0);
  Child app = bench.StartVantu();
  if (!WaitForLine(app.out, "main window shown", 30000)) Fail("vantu did not show its window");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the init string is answered
  const std::optional<std::vector<double>> emptyLatencies = CallToLogMs(bench, runs * 2, 0);
  if (!emptyLatencies) Fail("a call did not reach the log");

  const long ticksBefore = ProcessCpuTicks(app.pid);
  const double idleStart = NowMonoMs();
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const long idleTicks = ProcessCpuTicks(app.pid) - ticksBefore;
  const double idleMs = NowMonoMs() - idleStart;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  const double cpuPercent = static_cast<double>(idleTicks) * 1000.0 / ticksPerSecond / idleMs * 100.0;

  // Calls 10 ms apart: CPU time per call.
  constexpr int kSpacedCalls = 200;
  const long spacedBefore = ProcessCpuTicks(app.pid);
  for (int i = 0; i < kSpacedCalls; ++i) {
    bench.Tell("call 0418 1926 " + CallNumber(5000 + i) + " SPACED CALL\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::size_t spacedRows = WaitForRows(bench, "SPACED CALL", kSpacedCalls, 5000);
  const long spacedTicks = ProcessCpuTicks(app.pid) - spacedBefore;
  std::optional<double> cpuPerCall;
  if (spacedRows == kSpacedCalls) {
    cpuPerCall = static_cast<double>(spacedTicks) * 1000.0 / ticksPerSecond / kSpacedCalls;
  }
  const double rss = PeakRssMb(app.pid);
  childproc::Stop(app);

  // A burst: 200 calls written back to back, on a fresh log.
  constexpr int kBurstCalls = 200;
  bench.WriteLog(0);
  app = bench.StartVantu();
  if (!WaitForLine(app.out, "main window shown", 30000)) Fail("vantu did not show its window");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string burst;
  for (int i = 0; i < kBurstCalls; ++i) burst += "call 0418 1926 " + CallNumber(8000 + i) + " BURST CALL\n";
  bench.Tell(burst);
  const std::size_t burstRows = WaitForRows(bench, "BURST CALL", kBurstCalls, 5000);
  childproc::Stop(app);

  // A log of 100 000 rows: start-up, and calls appended to it.
  constexpr int kBigLog = 100000;
  std::vector<double> bigStartups;
  for (int i = 0; i < runs && (i == 0 || !bigStartups.empty()); ++i) {
    bench.WriteLog(kBigLog);
    if (const std::optional<double> took = StartupMs(bench, 15000)) bigStartups.push_back(*took);
  }
  std::optional<double> ratio;
  std::string ratioWhyNot = "vantu did not start with the log";
  if (!bigStartups.empty()) {
    bench.WriteLog(kBigLog);
    app = bench.StartVantu();
    if (WaitForLine(app.out, "main window shown", 30000)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (const auto big = CallToLogMs(bench, runs * 2, 20000)) {
        ratio = Median(*big) / Median(*emptyLatencies);
      } else {
        ratioWhyNot = "a call did not reach the log";
      }
    }
    childproc::Stop(app);
  }

  bench.Tell("quit\n");
  childproc::Stop(bench.modem);
  fs::remove_all(bench.root);

  std::printf("startup_ms_median=%.1f\n", Median(startups));
  std::printf("call_to_log_ms_median=%.1f\n", Median(*emptyLatencies));
  std::printf("idle_cpu_percent=%.3f\n", cpuPercent);
  std::printf("rss_mb=%.1f\n", rss);
  std::printf("burst_calls_logged=%zu\n", burstRows);
  PrintFigure("cpu_ms_per_call", cpuPerCall, "%.2f",
              std::to_string(spacedRows) + " of " + std::to_string(kSpacedCalls) + " calls were logged");
  PrintFigure("startup_ms_100k",
              bigStartups.empty() ? std::nullopt : std::optional<double>(Median(bigStartups)), "%.1f",
              "vantu did not show its window with a log of 100000 rows");
  PrintFigure("append_ms_ratio_100k", ratio, "%.2f", ratioWhyNot);
  return 0;
}
