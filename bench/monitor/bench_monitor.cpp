// vantu-bench-monitor: starts the real vantu against the benchmark's own
// caller-ID modem on a pseudo-terminal (box off, AutoSaveLog 1) and prints
// figures, each with its spread over runs. How each one is taken is printed
// with it; in short:
//   startup_to_init_ms   exec to the first byte vantu writes to the modem
//   startup_to_window_ms exec to the main window shown (its first idle turn)
//   blocked_call_to_hangup_ms  the write() of a blocked call's last byte
//                        returning to the modem's read of vantu's "ATH1\r"
//   call_to_log_ms       the write() of a call's last byte returning to the
//                        inotify event (close after write, or rename) of
//                        DEFAULT.LOG after which the file holds the call's row;
//                        the row is checked after the time is taken
//   cpu_ms_per_call      vantu's CPU time (all threads, the process's CPU
//                        clock) over 300 calls 20 ms apart, divided by 300
//   cpu_kernel_percent   the kernel's share of that time (clock ticks)
//   rss_mb               peak resident memory of vantu after those calls
//   threads_after_calls  threads vantu has then (Qt's drawing pool among them)
//   idle_cpu_percent     CPU used while the modem is silent
//   burst_calls_logged   rows saved of 200 calls written back to back
//   startup_*_100k       start-up with a log of 100 000 rows
//   call_to_log_ms_100k  call_to_log_ms with that log; append_ratio_100k is
//                        its median divided by the median with an empty log
// A figure the program could not give is printed as "n/a" with the reason
// on standard error.
// Usage: vantu-bench-monitor [--vantu PATH] [--runs N] [--cpu-runs N]
//                            [--idle-seconds N]
#include "bench/monitor/bench_modem.h"
#include "bench/support/spread.h"
#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::BenchModem;
using bench::NowUs;
using bench::Spread;
using test_support::Child;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vantu-bench-monitor: %s\n", why.c_str());
  std::exit(1);
}

double Ms(std::int64_t us) { return static_cast<double>(us) / 1000.0; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string CallNumber(int i) {
  char number[16];
  std::snprintf(number, sizeof number, "555%07d", 1000 + i);
  return number;
}

std::string LoggedNumber(const std::string& digits) {
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// CPU time of every thread vantu has run, ended ones included.
std::optional<double> ProcessCpuMs(pid_t pid) {
  clockid_t clock;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return std::nullopt;
  return static_cast<double>(used.tv_sec) * 1000.0 + static_cast<double>(used.tv_nsec) / 1e6;
}

// User and kernel CPU time of the whole process, in clock ticks, from
// /proc/PID/stat (after the command name, which may hold blanks).
std::optional<std::pair<double, double>> UserAndKernelTicks(pid_t pid) {
  const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(end + 2));  // from field 3, the state
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  double user = 0, kernel = 0;
  if (!(fields >> user >> kernel)) return std::nullopt;
  return std::make_pair(user, kernel);
}

// A number from /proc/PID/status, e.g. "VmHWM" in kB or "Threads".
double StatusField(pid_t pid, const std::string& field) {
  std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  }
  return 0;
}

std::string LoadAverage() {
  std::string text = ReadFile("/proc/loadavg");
  return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

std::string NextTo(const char* relative) {
  return (fs::canonical("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

// One vantu, its output read line by line for its marks.
struct Running {
  Child child;
  std::string pending;
  bool shown = false;
  bool ended = false;  // its output closed

  // Reads what it printed.
  void readOutput() {
    char buffer[512];
    const ssize_t got = read(child.out, buffer, sizeof buffer);
    if (got <= 0) {
      ended = true;
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      if (pending.compare(0, end, "vantu: main window shown") == 0) shown = true;
      pending.erase(0, end + 1);
    }
  }
};

// The programs, the folders and the modem of one benchmark run.
struct Bench {
  std::string vantu, root, log, logName;
  std::vector<std::string> env;
  BenchModem modem;
  int watch = -1;  // inotify on the log's folder
  std::optional<Running> app;

  void writeLog(int rows) const {
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < rows; ++i) out << "01/01/26\t  9:00 am\t555-000-0000\tOLD CALL\n";
  }

  // Waits up to ms for the modem, vantu's output and the log's events,
  // answering the modem; returns the time of a log event naming the log
  // that came (close after write, or a rename onto it), or 0.
  std::int64_t wait(int ms) {
    pollfd fds[3] = {
        {modem.fd(), POLLIN, 0}, {watch, POLLIN, 0}, {app && !app->ended ? app->child.out : -1, POLLIN, 0}};
    if (poll(fds, 3, ms) <= 0) return 0;
    if (fds[0].revents & POLLIN) modem.pump();
    if (fds[2].revents & (POLLIN | POLLHUP)) app->readOutput();
    if ((fds[1].revents & POLLIN) == 0) return 0;
    const std::int64_t at = NowUs();
    alignas(inotify_event) char events[8192];
    const ssize_t got = read(watch, events, sizeof events);
    bool logEvent = false;
    for (ssize_t off = 0; off < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + off);
      if (e->len > 0 && logName == e->name) logEvent = true;
      off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    return logEvent ? at : 0;
  }
  // Answers the modem and drops the log's events for ms.
  void settle(int ms) {
    const std::int64_t until = NowUs() + ms * 1000;
    while (NowUs() < until) wait(static_cast<int>((until - NowUs()) / 1000) + 1);
  }

  struct Startup {
    double initMs = 0, windowMs = 0;
  };
  // Stops the vantu running, gives the next one a log of logRows rows, starts
  // it and waits for both its first byte to the modem and its window; nothing
  // when one did not come within timeoutMs.
  std::optional<Startup> start(int timeoutMs, int logRows) {
    stop();
    writeLog(logRows);
    settle(50);
    modem.clearFirstByte();
    const std::int64_t began = NowUs();
    app.emplace();
    app->child = test_support::Spawn({vantu}, env, false);
    if (app->child.pid < 0) Fail("cannot start " + vantu);
    const std::int64_t deadline = began + static_cast<std::int64_t>(timeoutMs) * 1000;
    std::int64_t shownAt = 0;
    while (NowUs() < deadline && (shownAt == 0 || modem.firstByteUs() == 0)) {
      wait(20);
      if (app->shown && shownAt == 0) shownAt = NowUs();
    }
    if (shownAt == 0 || modem.firstByteUs() == 0) return std::nullopt;
    return Startup{Ms(modem.firstByteUs() - began), Ms(shownAt - began)};
  }
  void stop() {
    if (app) test_support::Stop(app->child);
    app.reset();
  }

  // One call, its last byte to its row in the log; nothing when it did not
  // arrive within 30 s.
  std::optional<double> callToLog(int i) {
    settle(200);  // the earlier call's paints and events are over
    const std::string expect = LoggedNumber(CallNumber(i));
    const std::int64_t sent = modem.sendCall(CallNumber(i), "BENCH CALL");
    if (sent == 0) return std::nullopt;
    while (NowUs() - sent < 30000000) {
      const std::int64_t seen = wait(100);
      if (seen != 0 && ReadFile(log).find(expect) != std::string::npos) return Ms(seen - sent);
    }
    return std::nullopt;
  }
  // One blocked call, its last byte to the carriage return of the ATH1 that
  // takes the line; then the hold (HangUpDelay 1) runs out and the modem
  // is back on hook. Nothing when ATH1 did not come within 10 s.
  std::optional<double> blockedCallToHangUp(int i) {
    settle(200);
    modem.clearFirstByte();
    const std::int64_t sent = modem.sendCall(BlockedNumber(i), "BLOCKED CALL");
    if (sent == 0) return std::nullopt;
    std::int64_t took = 0;
    while (NowUs() - sent < 10000000 && (took = modem.lineCameUs("ATH1")) == 0) wait(100);
    if (took == 0) return std::nullopt;
    while (NowUs() - sent < 10000000 && modem.lineCameUs("ATH0") == 0) wait(100);
    return Ms(took - sent);
  }
  static std::string BlockedNumber(int i) {
    char number[16];
    std::snprintf(number, sizeof number, "777%07d", 1000 + i);
    return number;
  }

  std::vector<double> callsToLog(int calls, int first) {
    std::vector<double> latencies;
    for (int i = first; i < first + calls; ++i) {
      const std::optional<double> took = callToLog(i);
      if (!took) return {};
      latencies.push_back(*took);
    }
    return latencies;
  }

  // Waits until the log holds want rows naming tag, or it has not grown for
  // quietMs; returns the rows seen.
  std::size_t waitForRows(const std::string& tag, std::size_t want, int quietMs) {
    std::size_t rows = 0;
    std::int64_t lastGrowth = NowUs();
    while (rows < want && NowUs() - lastGrowth < quietMs * 1000LL) {
      settle(100);
      const std::size_t now = CountOf(ReadFile(log), tag);
      if (now != rows) lastGrowth = NowUs();
      rows = now;
    }
    return rows;
  }
};

void Print(const std::string& line) { std::printf("%s\n", line.c_str()); }

void Method(const char* text) { std::printf("# %s\n", text); }

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  bench.vantu = NextTo("../../app/vantu");
  int runs = 9;
  int cpuRuns = 5;
  int idleSeconds = 30;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Fail(option + " needs a value");
    if (option == "--vantu")
      bench.vantu = argv[i + 1];
    else if (option == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--cpu-runs")
      cpuRuns = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--idle-seconds")
      idleSeconds = std::max(1, std::atoi(argv[i + 1]));
    else
      Fail("unknown option " + option);
  }
  signal(SIGPIPE, SIG_IGN);
  if (!bench.modem.open()) Fail(std::string("no pseudo-terminal: ") + std::strerror(errno));

  char pattern[] = "/tmp/vantu-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
  bench.root = pattern;
  // Folders of its own for vantu: the user's files are never touched.
  bench.env = test_support::ScratchUserFolders(bench.root);
  bench.env.push_back("QT_QPA_PLATFORM=offscreen");
  bench.env.push_back("VANTU_ANNOUNCE_SHOWN=1");
  const std::string dataDir = bench.root + "/data/vantu";
  bench.logName = "DEFAULT.LOG";
  bench.log = dataDir + "/" + bench.logName;
  fs::create_directories(bench.root + "/config/vantu");
  fs::create_directories(dataDir);
  std::ofstream(bench.root + "/config/vantu/VANTU.INI")
      << "[Serial Devices]\nCOM1=" << bench.modem.path() << "\n"
      << "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n"
      << "[Screening]\nHangUpDelay=1\n";
  bench.watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (bench.watch < 0 || inotify_add_watch(bench.watch, dataDir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
    Fail("cannot watch " + dataDir);

  Method("vantu runs offscreen against this program's own modem on a pseudo-terminal,");
  Method("box off, AutoSaveLog 1; times are on this program's monotonic clock.");
  Method(("load average before: " + LoadAverage()).c_str());

  // Start-up with an empty log, each run a fresh vantu.
  std::vector<double> initMs, windowMs;
  for (int i = 0; i < runs; ++i) {
    const auto took = bench.start(30000, 0);
    if (!took) Fail("vantu did not show its window or did not write to the modem");
    initMs.push_back(took->initMs);
    windowMs.push_back(took->windowMs);
  }
  bench.stop();

  // Calls one at a time with an empty log.
  if (!bench.start(30000, 0)) Fail("vantu did not start");
  bench.settle(500);
  const std::vector<double> latencies = bench.callsToLog(runs * 2, 0);
  if (latencies.empty()) Fail("a call did not reach the log");

  // Blocked calls one at a time, each hung up before the next.
  bench.stop();
  const std::string blockedList = dataDir + "/blocked.txt";
  std::ofstream(blockedList) << "^777\n";
  std::vector<double> hangUps;
  if (!bench.start(30000, 0)) Fail("vantu did not start");
  bench.settle(500);
  for (int i = 0; i < runs * 2; ++i) {
    const std::optional<double> took = bench.blockedCallToHangUp(i);
    if (!took) {
      std::fprintf(stderr, "vantu-bench-monitor: no ATH1 for a blocked call: %s\n",
                   bench.modem.received().c_str());
      hangUps.clear();
      break;
    }
    hangUps.push_back(*took);
  }
  bench.stop();
  fs::remove(blockedList);

  // CPU per call: each run a fresh vantu and log, 300 calls 20 ms apart.
  constexpr int kSpacedCalls = 300;
  std::vector<double> cpuPerCall, kernelShare, rss, threads;
  std::string cpuWhyNot;
  for (int run = 0; run < cpuRuns; ++run) {
    if (!bench.start(30000, 0)) Fail("vantu did not start");
    bench.settle(500);
    const std::optional<double> before = ProcessCpuMs(bench.app->child.pid);
    const auto ticksBefore = UserAndKernelTicks(bench.app->child.pid);
    std::int64_t next = NowUs();
    for (int i = 0; i < kSpacedCalls; ++i) {
      bench.modem.sendCall(CallNumber(5000 + i), "SPACED CALL");
      next += 20000;
      while (NowUs() < next) bench.wait(static_cast<int>((next - NowUs()) / 1000) + 1);
    }
    const std::size_t rows = bench.waitForRows("SPACED CALL", kSpacedCalls, 5000);
    bench.settle(300);
    const std::optional<double> after = ProcessCpuMs(bench.app->child.pid);
    const auto ticksAfter = UserAndKernelTicks(bench.app->child.pid);
    if (rows != kSpacedCalls || !before || !after) {
      cpuWhyNot = std::to_string(rows) + " of " + std::to_string(kSpacedCalls) + " calls were logged";
      break;
    }
    cpuPerCall.push_back((*after - *before) / kSpacedCalls);
    if (ticksBefore && ticksAfter) {
      const double user = ticksAfter->first - ticksBefore->first;
      const double kernel = ticksAfter->second - ticksBefore->second;
      if (user + kernel > 0) kernelShare.push_back(kernel / (user + kernel) * 100.0);
    }
    rss.push_back(StatusField(bench.app->child.pid, "VmHWM") / 1024.0);
    threads.push_back(StatusField(bench.app->child.pid, "Threads"));
  }

  // Idle, on the vantu of the last run.
  std::optional<double> idlePercent;
  if (bench.app) {
    const std::optional<double> before = ProcessCpuMs(bench.app->child.pid);
    const std::int64_t began = NowUs();
    bench.settle(idleSeconds * 1000);
    const std::optional<double> after = ProcessCpuMs(bench.app->child.pid);
    if (before && after) idlePercent = (*after - *before) / Ms(NowUs() - began) * 100.0;
  }

  // A burst: 200 calls written back to back, on a fresh log.
  constexpr int kBurstCalls = 200;
  if (!bench.start(30000, 0)) Fail("vantu did not start");
  bench.settle(500);
  std::string burst;
  for (int i = 0; i < kBurstCalls; ++i) burst += BenchModem::CallBytes(CallNumber(8000 + i), "BURST CALL");
  bench.modem.sendCalls(burst);
  const std::size_t burstRows = bench.waitForRows("BURST CALL", kBurstCalls, 5000);
  bench.stop();

  // A log of 100 000 rows: start-up, and calls appended to it.
  constexpr int kBigLog = 100000;
  std::vector<double> bigInitMs, bigWindowMs, bigLatencies;
  for (int i = 0; i < runs; ++i) {
    const auto took = bench.start(15000, kBigLog);
    if (!took) break;
    bigInitMs.push_back(took->initMs);
    bigWindowMs.push_back(took->windowMs);
  }
  if (!bigWindowMs.empty()) {
    if (bench.start(30000, kBigLog)) {
      bench.settle(500);
      bigLatencies = bench.callsToLog(runs * 2, 20000);
    }
  }
  bench.stop();
  Method(("load average after: " + LoadAverage()).c_str());
  fs::remove_all(bench.root);

  Method("startup: exec to the first byte at the modem, and to the window's first idle turn");
  Print(Spread("startup_to_init_ms", initMs, 2));
  Print(Spread("startup_to_window_ms", windowMs, 2));
  Method("a call: its last byte written to the log's inotify event showing its row");
  Print(Spread("call_to_log_ms", latencies, 3));
  Method(
      "a blocked call (HangUp 1): its last byte written to the modem's read of the ATH1 that takes the line");
  Print(Spread("blocked_call_to_hangup_ms", hangUps, 3));
  if (!hangUps.empty()) {
    std::vector<double> sorted = hangUps;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t p95 = (sorted.size() * 95 + 99) / 100 - 1;
    std::printf("blocked_call_to_hangup_ms_p95=%.3f (%zu calls)\n", sorted[p95], sorted.size());
  }
  Method("300 calls 20 ms apart per run, CPU of all of vantu's threads / 300");
  Print(Spread("cpu_ms_per_call", cpuPerCall, 3));
  if (cpuPerCall.empty())
    std::fprintf(stderr, "vantu-bench-monitor: no cpu_ms_per_call: %s\n", cpuWhyNot.c_str());
  Method(
      "of that CPU, the share spent in the kernel (system calls: the save's fsync above all), in clock "
      "ticks");
  Print(Spread("cpu_kernel_percent", kernelShare, 0));
  Print(Spread("rss_mb", rss, 1));
  Print(Spread("threads_after_calls", threads, 0));
  if (idlePercent)
    std::printf("idle_cpu_percent=%.3f (one run of %d s)\n", *idlePercent, idleSeconds);
  else
    Print("idle_cpu_percent=n/a");
  std::printf("burst_calls_logged=%zu of %d\n", burstRows, kBurstCalls);
  Method("the same with a log of 100 000 rows");
  Print(Spread("startup_to_init_ms_100k", bigInitMs, 2));
  Print(Spread("startup_to_window_ms_100k", bigWindowMs, 2));
  Print(Spread("call_to_log_ms_100k", bigLatencies, 3));
  if (bigWindowMs.empty())
    std::fprintf(stderr, "vantu-bench-monitor: vantu did not start with a log of 100000 rows\n");
  if (!latencies.empty() && !bigLatencies.empty()) {
    std::printf("append_ratio_100k=%.2f (median with 100 000 rows / median with none)\n",
                bench::Median(bigLatencies) / bench::Median(latencies));
  }
  return 0;
}
