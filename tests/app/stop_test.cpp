// A stop (what SIGTERM and SIGINT request) while boxes and dialogs are open:
// they end as cancelled, the window closes without asking, and no row is lost.
#include "app/main_window.h"

#include "app/close_signals.h"
#include "app/held_close_signals.h"

#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"
#include "tests/support/test_device.h"
#include "tools/modem-sim/cid_message.h"
#include "tools/modem-sim/test_modem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <signal.h>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

class StopTest : public MonitorTest {
 protected:
  void TearDown() override {
    MonitorTest::TearDown();
    test_support::RemoveTestDevices();
  }
  // The main loop until the stop has closed the window and posted the quit.
  bool RunUntilClosed() {
    return td::RunUntil([&] { return td::QuitCode().has_value(); }, 60000) && !IsWindow(main);
  }
  // Asks for the stop and runs until it has closed the window (false when it
  // did not); errors gets what the stop printed on standard error.
  bool StopCapturingErrors(std::string& errors) {
    testing::internal::CaptureStderr();
    RequestStop();
    const bool closed = RunUntilClosed();
    errors = testing::internal::GetCapturedStderr();
    return closed;
  }
  // The files a stop wrote into the data folder.
  Lines UnsavedFiles() const {
    Lines files;
    for (const auto& entry : std::filesystem::directory_iterator(DataFile("")))
      if (entry.path().filename().string().starts_with("UNSAVED-")) files.push_back(entry.path());
    return files;
  }
};

TEST_F(StopTest, StopWhileADialogIsOpenEndsItAndSavesTheRowsToTheCurrentLog) {
  Start();
  AppendLogRow(main, "one");
  ASSERT_EQ(LogDirty, 1);
  td::OnDialog("AboutBox", [](HWND) { RequestStop(); });
  td::ClickMenu(main, IDM_ABOUT);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(td::QuitCode(), 0);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "one\n");
  EXPECT_TRUE(BoxTexts().empty()) << "nothing is asked";
  EXPECT_TRUE(UnsavedFiles().empty());
}

TEST_F(StopTest, ACallWaitingInThePortWhenTheStopCameIsLoggedAndSaved) {
  auto modem = std::make_shared<modemsim::TestModem>();
  test_support::InstallTestDevice(root + "/no-such-modem", modem);  // COM1
  Start();
  std::string why;
  const auto call = modemsim::ParseCall("0418 1926 5551234 JONES", &why);
  ASSERT_TRUE(call) << why;
  td::OnDialog("AboutBox", [&](HWND) {
    modem->sendText(modemsim::CallOutput(modemsim::HexText(modemsim::BuildMdmf(*call))));
    td::RunFor(1000);  // a modal loop does not read the port
    RequestStop();
  });
  td::ClickMenu(main, IDM_ABOUT);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_NE(ReadBytes(DataFile("DEFAULT.LOG")).find("555-1234\tJONES\n"), std::string::npos)
      << ReadBytes(DataFile("DEFAULT.LOG"));
  EXPECT_EQ(td::QuitCode(), 0);
}

enum class UnsafeLog { Unreadable, Untitled };

void PrintTo(UnsafeLog log, std::ostream* os) {
  *os << (log == UnsafeLog::Unreadable ? "Unreadable" : "Untitled");
}

class StopWithoutASafeLogTest : public StopTest, public testing::WithParamInterface<UnsafeLog> {};

TEST_P(StopWithoutASafeLogTest, RowsGoToANewFileInTheDataFolderNamedOnStandardError) {
  const std::string folder = TempFile("calls.log");
  if (GetParam() == UnsafeLog::Unreadable) {
    std::filesystem::create_directories(folder);
    Start(folder);  // "cannot be read", so it is never overwritten
  } else {
    Start();
    td::ClickMenu(main, IDM_NEW);
  }
  AppendLogRow(main, "one");
  AppendLogRow(main, "two");
  std::string errors;
  ASSERT_TRUE(StopCapturingErrors(errors));
  const Lines files = UnsavedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadBytes(files[0]), "one\ntwo\n");
  EXPECT_NE(errors.find("saved to " + files[0]), std::string::npos) << errors;
  EXPECT_FALSE(FileExists(DataFile("DEFAULT.LOG")));
  if (GetParam() == UnsafeLog::Unreadable) {
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
  EXPECT_EQ(td::QuitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Logs, StopWithoutASafeLogTest,
                         testing::Values(UnsafeLog::Unreadable, UnsafeLog::Untitled),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// A log just under the largest size reading takes: the stop's save would make
// it too large, so the new rows alone go to the new file, and nothing is
// printed row by row.
TEST_F(StopTest, NewRowsOfALogNearItsMaximumGoAloneToTheNewFile) {
  const std::string path = TempFile("full.log");
  std::string text;
  const std::string row(78, 'x');
  while (static_cast<long>(text.size()) + 79 < calllog::kLogMaxLength - 10) text += row + "\n";
  text += std::string(static_cast<std::size_t>(calllog::kLogMaxLength - 11) - text.size(), 'z') + "\n";
  WriteBytes(path, text);
  Start(path);
  ASSERT_EQ(Rows().size(), text.size() / 79 + 1);
  AppendLogRow(main, "one");
  AppendLogRow(main, std::string(60, 'y'));
  std::string errors;
  ASSERT_TRUE(StopCapturingErrors(errors));
  const Lines files = UnsavedFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadBytes(files[0]), "one\n" + std::string(60, 'y') + "\n");
  EXPECT_LT(errors.size(), 1000u) << errors.substr(0, 1000);
  EXPECT_EQ(ReadBytes(path).size(), text.size()) << "the log keeps its rows";
}

// The front holds the stop signals while the window program loads; one that
// came then neither ends the program outright nor is lost: once the handlers
// are in, it closes the window as a stop does, the rows saved.
TEST_F(StopTest, AStopSignalHeldWhileTheWindowProgramLoadedClosesItOnceItIsUp) {
  app::HoldCloseSignals();
  ASSERT_EQ(raise(SIGTERM), 0);  // held: this process would end here otherwise
  Start();
  AppendLogRow(main, "one");
  app::InstallCloseSignals();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(td::QuitCode(), 0);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "one\n");
}

TEST_F(StopTest, BoxesAndDialogsStartedAfterAStopEndAtOnceAsCancelled) {
  Start();
  RequestStop();
  EXPECT_EQ(MessageBox(main, "Only OK", "Vantu", MB_OK), IDOK);
  EXPECT_EQ(MessageBox(main, "Yes or no?", "Vantu", MB_YESNO), IDCANCEL);
  EXPECT_EQ(MessageBox(main, "Save?", "Vantu", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(main, "No Timers Available.", "Warning", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(DialogBox("AboutBox", main, ABOUTDLGPROC), IDCANCEL);
  FileDialogRecord record;
  record.owner = main;
  td::AnswerFileDialog(TempFile("chosen.log"));
  EXPECT_FALSE(GetSaveFileName(record));

  // Test Settings' question is cancelled: no test call, so nothing to save.
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(td::DialogsOpened(), (Lines{"AboutBox"}));
  EXPECT_FALSE(FileExists(DataFile("DEFAULT.LOG")));
}

}  // namespace
