/*
 * Gives each test its own temporary directory, points the XDG config and data variables into it,
 * and runs the main window there against the testing driver. Settings text gathers in ini_ from
 * SetUp and AddIni, and Start writes it out once, so lines added later miss that start. The
 * remaining helpers read the window, the log and the files back for checks.
 */
#include "tests/app/monitor_fixture.h"

#include "app/startup.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "resources/resource_ids.h"
#include "settings/profile.h"
#include "settings/settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
bool IsPortComplaint(const std::string& text) {
  // Matches only the beginning, so whatever follows the first line of the box does not matter.
  return text.rfind("Could not open COM Port - Be sure correct COM port is selected.\n", 0) == 0 ||
         text == "Error closing COM port.";
}
}  // namespace

void MonitorTest::SetUp() {
  char pattern[] = "/tmp/vantu-monitor-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root = pattern;
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  // The text ends inside [Serial Devices], so a test can add "COM2=..." straight away, before any
  // section header of its own. Nothing here creates the COM1 path.
  ini_ = "[Serial Devices]\nCOM1=" + root + "/no-such-modem\n";
  testing_driver::SetProgramReset(app::ResetVantuState);
  testing_driver::Reset();
}

void MonitorTest::TearDown() {
  // The window goes first, while the driver's state and the files under root still exist.
  if (main != nullptr && IsWindow(main)) DestroyWindow(main);
  testing_driver::Reset();
  std::filesystem::remove_all(root);
}

void MonitorTest::AddIni(const std::string& lines) { ini_ += lines + "\n"; }

HWND MonitorTest::Start(const std::string& commandLine, int showState) {
  std::filesystem::create_directories(root + "/config/vantu");
  WriteBytes(root + "/config/vantu/VANTU.INI", ini_);
  LoadSettings();  // as the program does before it opens the port
  main = app::StartVantu(commandLine, showState);
  testing_driver::SetMainLoopHooks(main, app::VantuAccelerators(), app::VantuIdleTurn);
  testing_driver::RunPending();
  return main;
}

std::string MonitorTest::DataFile(const char* name) const {
  std::filesystem::create_directories(root + "/data/vantu");
  return root + "/data/vantu/" + name;
}

std::string MonitorTest::TempFile(const char* name) const { return root + "/" + name; }

std::string MonitorTest::IniValue(const char* section, const char* key) const {
  char value[256];
  // A missing key and an empty one both come back as "".
  GetPrivateProfileString(section, key, "", value, sizeof value, "VANTU.INI");
  return value;
}

std::vector<std::string> MonitorTest::Rows() const {
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  std::vector<std::string> rows;
  for (int i = 0; i < ListBox_GetCount(list); ++i) rows.push_back(ListBox_GetText(list, i));
  return rows;
}

void MonitorTest::AddLogRows(const std::vector<std::string>& rows) const {
  // Taken before appending, as it is the index of the first new row: with 3 calls logged, the new
  // ones start at 3.
  const int first = calllog::LogCalls().Count();
  for (const std::string& row : rows) calllog::MutableLogCalls().Append(calllog::Utf8ToLatin1(row));
  calllog::LogRowsAdded(main, first);
}

int MonitorTest::SelectedRow() const { return ListBox_GetCurSel(GetDlgItem(main, IDC_LOG_LIST)); }

std::string MonitorTest::Caption() const { return GetWindowText(main); }

std::vector<std::string> MonitorTest::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : testing_driver::MessageBoxesShown()) {
    if (!IsPortComplaint(box.text)) texts.push_back(box.text);
  }
  return texts;
}

// A file that cannot be opened reads as "", just like an empty one; FileExists tells them apart.
std::string MonitorTest::ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void MonitorTest::WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool MonitorTest::FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Builds exactly size bytes: 40-byte rows, then one filler line for the remainder. For 100, two
// rows make 80 and the filler is 19 x's and a newline.
std::string MonitorTest::LogOfSize(long size) {
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  int n = 0;
  while (static_cast<long>(text.size()) + 40 <= size) {
    std::string row = "04/18/26\t 7:26 pm\t555-123-4567\tROW " + std::to_string(n++);
    // The text before the number takes 35 characters, leaving room for four digits; from row 10000
    // on the number is cut.
    row.resize(39, '.');
    text += row + "\n";
  }
  const long rest = size - static_cast<long>(text.size());
  if (rest > 0) text += std::string(static_cast<std::size_t>(rest - 1), 'x') + "\n";
  return text;
}
