// vantu-bench-log-window: the main window on the largest log it opens, made
// up as a log of years: the real start-up, offscreen, driven as a person
// would through the platform's test driver, on the real clock. Prints, each
// with its spread over runs:
//   open_ms             File > Open clicked to the list showing the log's
//                       last row, selected and painted (the box that warns
//                       of a log near the limit answered at once)
//   store_bytes_ratio   the call store's memory over the file's size
//   peak_rss_growth_mb  the process's peak memory growth over the first open
//   key_ms[TEXT]        a keystroke in the search field that makes its text
//                       TEXT, to the list showing what it finds, painted
//   key_ms[escape]      Escape, back to the full list
// Usage: vantu-bench-log-window [--runs N] [--bytes N] [--type TEXT]...
// (--type: what is typed, in place of "miller", "5551234" and "04/22")
#include "app/startup.h"
#include "bench/calllog/log_bench_options.h"
#include "bench/calllog/sample_log.h"
#include "bench/support/spread.h"
#include "calllog/log_view.h"
#include "platform/internal.h"
#include "platform/test_driver.h"
#include "platform/window.h"
#include "resources/resource_ids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace td = testing_driver;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vantu-bench-log-window: %s\n", why.c_str());
  std::exit(1);
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A number from /proc/self/status in kB, e.g. "VmHWM".
double StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  return 0;
}

// The widget of a window or control.
template <typename W>
W* WidgetOf(HWND handle) {
  for (QWidget* widget : QApplication::allWidgets())
    if (platform::internal::FromWidget(widget) == handle)
      if (auto* w = dynamic_cast<W*>(widget)) return w;
  return nullptr;
}

// Counts the paintings of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

void SetUpUser(const std::string& root) {
  for (const char* folder : {"config/vantu", "data", "state", "cache", "runtime"})
    fs::create_directories(root + "/" + folder);
  fs::permissions(root + "/runtime", fs::perms::owner_all);
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // No modem: the port stays closed, its complaint answered by the driver.
  std::ofstream(root + "/config/vantu/VANTU.INI") << "[Serial Devices]\nCOM1=" << root << "/no-such-modem\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> typed;
  bench::LogBenchOptions options{7};
  const std::string wrong =
      bench::ReadLogBenchOptions(argc, argv, options, [&](const std::string& option, const char* value) {
        if (option != "--type") return false;
        typed.push_back(value);
        return true;
      });
  if (!wrong.empty()) Fail(wrong);
  const int runs = options.runs;
  const std::size_t bytes = options.bytes;
  char pattern[] = "/tmp/vantu-bench-window-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
  const std::string root = pattern;
  SetUpUser(root);
  const std::string log = root + "/calls.log";
  std::ofstream(log, std::ios::binary) << bench::SampleLog(bytes);

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InitPlatform(argc, argv, ClockKind::Real);
  td::SetProgramReset(app::ResetVantuState);
  td::Reset();
  HWND main = app::StartVantu("", SW_SHOWNORMAL);
  if (main == nullptr) Fail("no main window");
  td::SetMainLoopHooks(main, app::VantuAccelerators(), app::VantuIdleTurn);
  td::RunPending();
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  auto* listView = WidgetOf<QAbstractScrollArea>(list);
  auto* field = WidgetOf<QLineEdit>(GetDlgItem(main, IDC_FIND_TEXT));
  if (listView == nullptr || field == nullptr) Fail("no list or search field");
  PaintCounter paints(listView->viewport());

  std::printf("# a log of %zu bytes made up as bench/calllog/sample_log.cpp says; %d runs\n", bytes, runs);
  std::vector<double> openMs;
  double storeRatio = 0, peakGrowthMb = 0;
  int rows = 0;
  for (int run = 0; run < runs; ++run) {
    const double peakBefore = StatusKb("VmHWM");
    td::AnswerFileDialog(log);
    const int painted = paints.count;
    const auto start = Clock::now();
    td::ClickMenu(main, IDM_OPEN);
    const double ms = MsSince(start);
    rows = calllog::LogCalls().Count();
    if (rows == 0 || ListBox_GetCurSel(list) != ListBox_GetCount(list) - 1 || paints.count == painted)
      Fail("the log did not open with its last row shown");
    openMs.push_back(ms);
    if (run == 0) {
      storeRatio = static_cast<double>(calllog::LogCalls().MemoryUse()) / static_cast<double>(bytes);
      peakGrowthMb = (StatusKb("VmHWM") - peakBefore) / 1024;
    }
  }
  std::printf("# %d rows\n", rows);
  std::printf("%s\n", bench::Spread("open_ms", openMs, 1).c_str());
  std::printf("store_bytes_ratio=%.3f (the store's bytes over the file's)\n", storeRatio);
  std::printf("peak_rss_growth_mb=%.1f (first open; the file is %.1f MB)\n", peakGrowthMb,
              static_cast<double>(bytes) / (1024 * 1024));

  // Each keystroke as a person types it, then Escape; the same every run.
  if (typed.empty()) typed = {"miller", "5551234", "04/22"};
  std::map<std::string, std::vector<double>> keyMs;
  std::vector<std::string> order;
  std::map<std::string, std::string> shown;
  auto record = [&](const std::string& label, double ms) {
    if (keyMs.find(label) == keyMs.end()) order.push_back(label);
    keyMs[label].push_back(ms);
    shown[label] = GetDlgItemText(main, IDC_FIND_COUNT);
  };
  for (int run = 0; run < runs; ++run) {
    for (const std::string& text : typed) {
      td::PressKey(main, 'F', td::Control);
      std::string sofar;
      for (const char c : text) {
        sofar += c;
        const int painted = paints.count;
        const auto start = Clock::now();
        QTest::keyClick(field, c);
        td::RunPending();
        const double ms = MsSince(start);
        if (paints.count == painted) Fail("the list was not painted after typing \"" + sofar + "\"");
        record(sofar, ms);
      }
      const auto start = Clock::now();
      td::PressKey(GetDlgItem(main, IDC_FIND_TEXT), VK_ESCAPE);
      const double ms = MsSince(start);
      if (ListBox_GetCount(list) != rows) Fail("Escape did not bring back every row");
      record("escape", ms);
    }
  }
  std::printf("# a keystroke to the list painted with what it finds; the count the field shows\n");
  for (const std::string& label : order) {
    std::printf("%s  [%s]\n", bench::Spread("key_ms[" + label + "]", keyMs[label], 1).c_str(),
                shown[label].c_str());
  }
  std::vector<double> all;
  for (const auto& [label, values] : keyMs) all.insert(all.end(), values.begin(), values.end());
  std::printf("%s\n", bench::Spread("key_ms_all", all, 1).c_str());
  td::Reset();
  ShutdownPlatform();
  fs::remove_all(root);
  return 0;
}
