/*
 * Starts the main window with different command lines, settings and log files, and checks the
 * state it comes up in: caption, log path, rows, selection, focus, place and button text. Settings
 * and files must be written before Start, which reads them.
 */
#include "app/startup.h"

#include "calllog/call_log.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

using StartupTest = MonitorTest;

// A missing default log is normal on a first run and raises no box, unlike a missing file named on
// the command line.
TEST_F(StartupTest, WithoutCommandLineAndWithoutDefaultLog) {
  Start();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Caption(), "Vantu - DEFAULT.LOG");
  EXPECT_EQ(LogPath, DataFile("DEFAULT.LOG"));
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_STATUS)),
            "Modem disconnected - waiting for it");  // COM1 is missing
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "ON");
  EXPECT_TRUE(td::Visible(main));
  EXPECT_EQ(GetFocus(), GetDlgItem(main, IDC_LOG_LIST));
  EXPECT_NE(app::VantuAccelerators(), nullptr);
}

TEST_F(StartupTest, ReadsTheDefaultLogAndSelectsItsLastRow) {
  WriteBytes(DataFile("DEFAULT.LOG"), "one\ntwo\n");
  Start();
  // The line end after "two" closes that row and does not open an empty third one, so the last row
  // is 1.
  EXPECT_EQ(Rows(), (Lines{"one", "two"}));
  EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(StartupTest, MissingFileOnTheCommandLineStaysTheLogAndIsWrittenBySave) {
  const std::string path = TempFile("a log with a long name, longer than eight.calls");
  Start(path);
  ASSERT_EQ(BoxTexts(), (Lines{"File a log with a long name, longer than eight.calls cannot be read."}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Vantu");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Caption(), "Vantu - a log with a long name, longer than eight.calls");

  AppendLogRow(main, "a row");
  td::ClickMenu(main, IDM_SAVE);
  td::RunPending();
  // The path that could not be read is still the save target, so Save creates the file there.
  EXPECT_EQ(ReadBytes(path), "a row\n");
  EXPECT_EQ(LogDirty, 0);
}

TEST_F(StartupTest, MaximizedStartShowsNormalAtTheSavedPlace) {
  AddIni("[Positions]\nMainLeft=-20\nMainTop=40");
  Start("", SW_SHOWMAXIMIZED);
  Rect rect{};
  GetWindowRect(main, &rect);
  // A negative left edge is kept as saved, not moved to 0.
  EXPECT_EQ(rect.left, -20);
  EXPECT_EQ(rect.top, 40);
  EXPECT_TRUE(td::Visible(main));
  EXPECT_FALSE(IsIconic(main));
}

TEST_F(StartupTest, PagingButtonReadsOffWhenAllForwardingIsOff) {
  // FrwdLocalTemp=1 is set to show that it does not count: the three plain switches alone make the
  // button read OFF.
  AddIni("[Paging Settings]\nFrwdLocal=0\nFrwdOut=0\nFrwdPrivate=0\nFrwdLocalTemp=1");
  Start();
  EXPECT_EQ(td::Text(GetDlgItem(main, IDC_PAGING_BUTTON)), "OFF");
}

}  // namespace
