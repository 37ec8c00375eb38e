// A stop (what SIGTERM, SIGINT and SIGHUP request) while boxes and dialogs
// are open: they end as cancelled, the window closes without asking, and no
// row is lost.
#include "app/main_window.h"

#include "app/close_signals.h"

#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "resources/resource_ids.h"
#include "serial/shared_line.h"
#include "settings/settings.h"
#include "tests/app/modem_fixture.h"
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

// The handlers are in before the port opens; a stop that came before the
// window was up neither ends the program outright nor is lost: once the
// window services watch for it, it closes the window as a stop does.
TEST_F(StopTest, AStopSignalThatCameBeforeTheWindowWasUpClosesItOnceItIsUp) {
  app::InstallCloseSignals();
  ASSERT_EQ(raise(SIGTERM), 0);  // this process would end here without the handler
  Start();
  AppendLogRow(main, "one");
  app::WatchCloseSignals();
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

// A closed terminal or a logout (SIGHUP) stops Vantu as SIGTERM and SIGINT
// do: a dial-back holding the line is hung up, the rows are saved.
class StopSignalTest : public ModemMonitorTest, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    ModemMonitorTest::TearDown();
    test_support::RemoveTestDevices();
  }
};

TEST_P(StopSignalTest, SignalDuringADialBackHangsUpSavesTheRowsAndEnds) {
  const std::string row = "04/18/26\t 7:26 pm\t555-1234\tJONES";
  Start();
  AppendLogRow(main, row.c_str());
  app::InstallCloseSignals();
  app::WatchCloseSignals();
  std::size_t written = 0;
  bool dialing = false;
  td::OnDialog("DialBox", [&](HWND box) {
    written = modem->written().size();
    td::Click(GetDlgItem(box, IDC_DIAL_LOCAL));
    dialing = dialInProgress;
    EXPECT_EQ(raise(GetParam()), 0);
  });
  td::SelectListRow(GetDlgItem(main, IDC_LOG_LIST), 0);
  td::ClickMenu(main, IDM_DIAL);
  ASSERT_TRUE(td::RunUntil([&] { return td::QuitCode().has_value(); }, 60000));
  EXPECT_TRUE(dialing);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(td::QuitCode(), 0);
  EXPECT_EQ(modem->written().substr(written),
            "ATDT 5551234;\r"
            "ATH0\r");
  EXPECT_FALSE(dialInProgress);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), row + "\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
