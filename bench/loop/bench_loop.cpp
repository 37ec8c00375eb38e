// Idle cost and wake latency of the main loop on the real clock: a main
// window watching a pseudo-terminal, as Vantu watches its modem.
#include "platform/window.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr ControlTemplate kControls[] = {
    {ControlKind::ListBox, 200, "", 3, 4, 232, 106, WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
    {ControlKind::Static, 201, "Waiting for Call", 5, 107, 159, 9, 0},
};
constexpr DialogTemplate kWindow{
    "BenchWindow", "Loop bench", "Bench", "MS Sans Serif", 8, 0, 0, 239, 122, WS_SYSMENU | WS_MINIMIZEBOX,
    kControls};

int g_slave = -1;
// The writer thread in main stores the stamp and IdleRead on the loop's thread takes it, so it has
// to be atomic; g_latencies needs no lock because only the loop's thread touches it.
std::atomic<long long> g_writtenAt{0};  // ns on the steady clock, 0: nothing pending
std::vector<double> g_latencies;
int g_samples = 0;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Runs as the loop's callback. g_slave is non-blocking, so an empty terminal gives n < 0 and false
// at once instead of holding up the loop.
bool IdleRead() {
  char buf[128];
  ssize_t n = read(g_slave, buf, sizeof buf);
  if (n <= 0) return false;
  // Taking the stamp and clearing it in one step lets a stamp count once. Two bytes read together
  // give one sample, measured from the later write.
  long long sent = g_writtenAt.exchange(0);
  if (sent) g_latencies.push_back((NowNs() - sent) / 1e6);
  return true;
}

LRESULT BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    // A timer repeats until killed; left running, it would also end the next RunMainLoop early.
    KillTimer(hwnd, wParam);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 10;
  g_samples = argc > 2 ? std::atoi(argv[2]) : 200;
  InitPlatform(argc, argv, ClockKind::Real);
  RegisterDialogTemplate(kWindow);
  RegisterWindowClass(WindowClass{"Bench", BenchProc, nullptr, nullptr});
  HWND main = CreateWindowFromTemplate("BenchWindow", nullptr);
  ShowWindow(main, SW_SHOWNORMAL);

  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  g_slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios t{};
  tcgetattr(g_slave, &t);
  // Without raw mode the terminal would hold the lone "R" back until a line end, and echo it to
  // the master.
  cfmakeraw(&t);
  tcsetattr(g_slave, TCSANOW, &t);
  WatchReadable(g_slave);

  // Idle: nothing arrives for the whole run.
  SetTimer(main, 1, 500);
  RunMainLoop(main, nullptr, IdleRead);  // settle: first paint, fonts
  const double cpu0 = CpuSeconds();
  const auto wall0 = Clock::now();
  SetTimer(main, 1, static_cast<UINT>(idleSeconds * 1000));
  RunMainLoop(main, nullptr, IdleRead);
  const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
  // Share of one core: 0.05 s of CPU over 10 s of wall time gives 0.5.
  const double idleCpu = 100.0 * (CpuSeconds() - cpu0) / wall;

  // Wake latency: bytes written on the far side, one at a time, while the
  // loop sleeps.
  std::thread writer([master] {
    for (int i = 0; i < g_samples; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Stamped before the write, since the loop may read the byte before write() returns and
      // would then find 0 and drop the sample.
      g_writtenAt = NowNs();
      if (write(master, "R", 1) != 1) break;
    }
  });
  // Leaves 2 s beyond the writer's sleeps: 200 samples take about 4 s and the loop runs for 6 s.
  SetTimer(main, 1, static_cast<UINT>(g_samples * 20 + 2000));
  RunMainLoop(main, nullptr, IdleRead);
  // The writer must be done before master is closed below.
  writer.join();
  std::sort(g_latencies.begin(), g_latencies.end());
  // With an even count this is the upper of the middle two: of 200 samples, index 100. -1 means no
  // sample was taken.
  const double median = g_latencies.empty() ? -1.0 : g_latencies[g_latencies.size() / 2];

  std::printf("idle_cpu_percent=%.3f\n", idleCpu);
  std::printf("wake_latency_ms_median=%.3f\n", median);
  std::fprintf(stderr, "(%zu latency samples over a %.1f s idle run)\n", g_latencies.size(), wall);
  DestroyWindow(main);
  close(g_slave);
  close(master);
  ShutdownPlatform();
  return 0;
}
