// vantu-bench-monitor: starts the real vantu against vantu-modem-sim on a
// pseudo-terminal and prints
//   startup_ms_median=    exec to the main window shown (first idle turn)
//   call_to_log_ms_median= last byte of a frame sent by the simulator to the
//                          row in DEFAULT.LOG (box off, AutoSaveLog 1)
//   idle_cpu_percent=     CPU used while the modem is silent
//   rss_mb=               peak resident memory of vantu
// Usage: vantu-bench-monitor [--vantu PATH] [--sim PATH] [--idle-seconds N]
//                            [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

extern char** environ;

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

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input, or -1
  int out = -1;  // its standard output
};

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            bool wantInput) {
  int outPipe[2];
  int inPipe[2] = {-1, -1};
  if (pipe2(outPipe, O_CLOEXEC) != 0) Fail("pipe");
  if (wantInput && pipe2(inPipe, O_CLOEXEC) != 0) Fail("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  if (wantInput) {
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& extra : extraEnv) env.push_back(extra);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    Fail("cannot start " + args[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  child.out = outPipe[0];
  if (wantInput) {
    close(inPipe[0]);
    child.in = inPipe[1];
  }
  return child;
}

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

void Stop(Child& child) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (i == 99) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
    }
  }
  if (child.in >= 0) close(child.in);
  close(child.out);
  child = Child{};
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

}  // namespace

int main(int argc, char** argv) {
  std::string vantu = NextTo("../../app/vantu");
  std::string sim = NextTo("../../tools/modem-sim/vantu-modem-sim");
  int idleSeconds = 60;
  int runs = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--vantu") vantu = argv[i + 1];
    else if (option == "--sim") sim = argv[i + 1];
    else if (option == "--idle-seconds") idleSeconds = std::atoi(argv[i + 1]);
    else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else Fail("unknown option " + option);
  }
  signal(SIGPIPE, SIG_IGN);

  char pattern[] = "/tmp/vantu-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
  const std::string root = pattern;
  const std::string link = root + "/modem";
  const std::string transcript = root + "/transcript.txt";
  const std::string dataDir = root + "/data/vantu";
  const std::string log = dataDir + "/DEFAULT.LOG";
  fs::create_directories(root + "/config/vantu");
  fs::create_directories(dataDir);
  std::ofstream(root + "/config/vantu/VANTU.INI")
      << "[Serial Devices]\nCOM1=" << link << "\n"
      << "[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n";
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + root + "/config",
                                        "XDG_DATA_HOME=" + root + "/data",
                                        "QT_QPA_PLATFORM=offscreen", "VANTU_ANNOUNCE_SHOWN=1"};

  Child modem = Spawn({sim, "--link", link, "--transcript", transcript}, {}, true);
  if (!WaitForLine(modem.out, "/", 10000)) Fail("the simulator did not start");

  // Start-up: exec to the first idle turn of the loop.
  std::vector<double> startups;
  for (int i = 0; i < runs; ++i) {
    const double start = NowMonoMs();
    Child app = Spawn({vantu}, env, false);
    if (!WaitForLine(app.out, "main window shown", 30000)) Fail("vantu did not show its window");
    startups.push_back(NowMonoMs() - start);
    Stop(app);
  }

  // Calls: each frame's last byte to the row in the saved log.
  Child app = Spawn({vantu}, env, false);
  if (!WaitForLine(app.out, "main window shown", 30000)) Fail("vantu did not show its window");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the init string is answered
  const int watch = inotify_init1(IN_CLOEXEC);
  inotify_add_watch(watch, dataDir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  std::vector<double> latencies;
  for (int i = 0; i < runs * 2; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "555%07d", 1000 + i);
    const std::string command = "call 0418 1926 " + std::string(number) + " BENCH CALL\n";
    if (write(modem.in, command.data(), command.size()) < 0) Fail("the simulator is gone");
    const std::string expect = std::string(number, 3) + "-" + std::string(number + 3, 3) + "-" +
                               std::string(number + 6);
    const double deadline = NowMonoMs() + 30000;
    double savedAt = 0;
    while (NowMonoMs() < deadline) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char events[4096];
        [[maybe_unused]] const ssize_t ignored = read(watch, events, sizeof events);
      }
      const double seen = NowRealMs();
      if (ReadFile(log).find(expect) != std::string::npos) {
        savedAt = seen;
        break;
      }
    }
    if (savedAt == 0) Fail("call " + expect + " did not reach the log");
    const std::optional<double> sent = LastSentStamp(transcript);
    if (!sent) Fail("no transcript of the call");
    latencies.push_back(savedAt - *sent);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  // Idle: the modem stays silent.
  const long ticksBefore = ProcessCpuTicks(app.pid);
  const double idleStart = NowMonoMs();
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const long ticks = ProcessCpuTicks(app.pid) - ticksBefore;
  const double idleMs = NowMonoMs() - idleStart;
  const double cpuPercent = static_cast<double>(ticks) * 1000.0 /
                            static_cast<double>(sysconf(_SC_CLK_TCK)) / idleMs * 100.0;
  const double rss = PeakRssMb(app.pid);

  Stop(app);
  if (write(modem.in, "quit\n", 5) < 0) {
    // already gone
  }
  Stop(modem);
  fs::remove_all(root);

  std::printf("startup_ms_median=%.1f\n", Median(startups));
  std::printf("call_to_log_ms_median=%.1f\n", Median(latencies));
  std::printf("idle_cpu_percent=%.3f\n", cpuPercent);
  std::printf("rss_mb=%.1f\n", rss);
  return 0;
}
