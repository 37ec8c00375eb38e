// The real clock: an idle loop sleeps until bytes arrive on a watched
// pseudo-terminal, and lets go of one that hung up.
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace {

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

Pty* g_pty;
std::string g_read;
int g_idleReads;

bool ReadPty() {
  ++g_idleReads;
  char buf[128];
  ssize_t n = read(g_pty->slave, buf, sizeof buf);
  if (n <= 0) return false;
  g_read.append(buf, static_cast<size_t>(n));
  if (g_read.find("RING") != std::string::npos) PostQuitMessage(1);
  return true;
}

class RealClockTest : public testing::Test {
 protected:
  void SetUp() override {
    g_handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_TIMER) PostQuitMessage(2);  // the safety stop
      return std::nullopt;
    };
    main_ = MakeSampleWindow();
    g_pty = &pty_;
    g_read.clear();
    g_idleReads = 0;
    WatchReadable(pty_.slave);
  }
  void TearDown() override {
    testing_driver::Reset();
    g_handler = nullptr;
  }
  Pty pty_;
  HWND main_;
};

TEST_F(RealClockTest, IdleLoopWakesForBytesWrittenToThePty) {
  ASSERT_FALSE(UsingVirtualClock());
  SetTimer(main_, 9, 20000);
  std::thread writer([m = pty_.master] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(write(m, "RING\r\n", 6), 6);
  });
  const int code = RunMainLoop(main_, nullptr, ReadPty);
  writer.join();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(g_read.substr(0, 4), "RING");
  // The loop slept while nothing came: a spinning loop reads many thousand times.
  EXPECT_LT(g_idleReads, 100);
}

TEST_F(RealClockTest, HungUpDescriptorIsNoLongerWatched) {
  close(pty_.master);
  pty_.master = -1;
  SetTimer(main_, 9, 300);
  EXPECT_EQ(RunMainLoop(main_, nullptr, ReadPty), 2);
  EXPECT_FALSE(IsWatchedReadable(pty_.slave));
  EXPECT_LT(g_idleReads, 100);
}

TEST_F(RealClockTest, DueWakeDoesNotKeepADialogsLoopAwake) {
  int waits = 0;
  bool ticked = false;
  testing_driver::OnDialog("SampleBox", [&](HWND dlg) {
    ScheduleWakeAt(GetTickCount());  // left for the idle read of the main loop
    SetTimer(dlg, 1, 200);
    Msg msg;
    while (!ticked && waits < 1000) {
      if (PeekMessage(&msg)) {
        ticked = msg.message == WM_TIMER;
        continue;
      }
      WaitForWork();
      ++waits;
    }
    EndDialog(dlg, 1);
  });
  EXPECT_EQ(DialogBox("SampleBox", main_, nullptr), 1);
  EXPECT_TRUE(ticked);
  // A sleeping loop wakes a few times before the timer; a spinning one, endlessly.
  EXPECT_LT(waits, 50);
}

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A blocking wait lets Qt draw the windows but dispatches none of our
// messages or timers, and it sleeps rather than spins.
TEST_F(RealClockTest, BlockingWaitDrawsButDispatchesNothing) {
  std::vector<UINT> dispatched;
  g_handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    dispatched.push_back(msg);
    return std::nullopt;
  };
  PostMessage(main_, WM_USER + 5, 0, 0);
  SetTimer(main_, 3, 50);
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->update();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  BlockingWait(400);
  const double cpu = CpuSeconds() - cpuStart;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  qApp->removeEventFilter(&counter);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_GT(counter.paints, 0);
  EXPECT_GE(elapsed, std::chrono::milliseconds(400));
  EXPECT_LT(cpu, 0.2);  // a spinning wait would use all 0.4 s
  KillTimer(main_, 3);
  g_handler = nullptr;  // dispatched goes out of scope before the window
}

// A stop signal's self-pipe turning readable during a long wait ends it: a
// dial's wait must not hold up a logout.
TEST_F(RealClockTest, AStopArrivingDuringABlockingWaitEndsIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  RequestStopWhenReadable(fds[0]);
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(write(fds[1], "x", 1), 1);
  });
  const auto start = std::chrono::steady_clock::now();
  BlockingWait(120000);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  signaller.join();
  EXPECT_TRUE(StopRequested());
  EXPECT_LT(elapsed, std::chrono::seconds(60));
  testing_driver::Reset();  // forgets the stop and the pipe's notifier
  close(fds[0]);
  close(fds[1]);
}

// The program's own ending, without the driver's reset: the main window is
// closed, the loop ends, the platform shuts down. The leak checker of the
// sanitizer build sees every window freed by then.
TEST(RealClockShutdown, ClosedMainWindowEndsTheLoopAndIsFreedAtShutdown) {
  g_handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_DESTROY) PostQuitMessage(3);
    return std::nullopt;
  };
  HWND main = MakeSampleWindow();
  PostMessage(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(RunMainLoop(main, nullptr, nullptr), 3);
  EXPECT_FALSE(IsWindow(main));
  g_handler = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  InitPlatform(argc, argv, ClockKind::Real);
  const int result = RUN_ALL_TESTS();
  ShutdownPlatform();
  return result;
}
