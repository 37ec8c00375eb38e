#include "app/main_window.h"

#include "app/held_requests.h"
#include "callerid/test_call.h"
#include "calllog/call_export.h"
#include "calllog/log_view.h"
#include "paging/page_queue.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

using ScreeningTest = MonitorTest;

// Runs Test Settings' call; true when its Incoming Call box was shown.
bool RunTestCall(HWND main) {
  bool boxShown = false;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxShown = true;
    td::CloseWindow(box);
  });
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();
  return boxShown;
}

std::string Status(HWND main) { return td::Text(GetDlgItem(main, IDC_STATUS)); }

TEST_F(ScreeningTest, ABlockedCallIsLoggedWithItsEventRowAndNeitherShownNorPaged) {
  AddIni("[Paging Settings]\nPagerNo=5550100");
  WriteBytes(DataFile("blocked.txt"), std::string("# robocalls\n\"") + callerid::kTestCallNumber + "\"\n");
  Start();
  EXPECT_FALSE(RunTestCall(main));
  const Lines rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find(std::string("\t") + callerid::kTestCallNumber + "\t" + callerid::kTestCallName),
            std::string::npos)
      << rows[0];
  EXPECT_EQ(rows[1], std::string("     Blocked ") + callerid::kTestCallNumber + " (marked only).");
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(Status(main), std::string("Blocked ") + callerid::kTestCallNumber + ".");
}

TEST_F(ScreeningTest, AnAllowedCallRingsThroughWhateverTheBlockListSays) {
  AddIni("[Screening]\nOnlyKnown=1");
  WriteBytes(DataFile("blocked.txt"), std::string("\"") + callerid::kTestCallNumber + "\"\n");
  WriteBytes(DataFile("allowed.txt"), std::string("\"") + callerid::kTestCallName + "\"\n");
  Start();
  EXPECT_TRUE(RunTestCall(main));
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(ScreeningTest, ListsChangedOnDiskApplyToTheNextCallAndBadLinesAreNamed) {
  Start();
  EXPECT_TRUE(RunTestCall(main));
  // Written as an editor saves: a new file renamed over the old place.
  WriteBytes(TempFile("blocked.new"), std::string("\"open\nfine\n\"") + callerid::kTestCallNumber + "\"\n");
  ASSERT_EQ(std::rename(TempFile("blocked.new").c_str(), DataFile("blocked.txt").c_str()), 0);
  td::RunUntil([&] { return Status(main).find("blocked.txt") != std::string::npos; }, 10000);
  EXPECT_EQ(Status(main), "blocked.txt line 1: a double quote is not closed");
  EXPECT_FALSE(RunTestCall(main));
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ScreeningTest, TheBoxTheListTheTrayAndExportsShowThePhoneBooksNameAndTheLogKeepsTheSentOne) {
  WriteBytes(DataFile("phonebook.txt"),
             std::string("alias NAME * = \"Grandma Rosalind Featherstonehaugh\" if ") +
                 callerid::kTestCallNumber + "\n");
  Start();
  std::string boxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxName = td::Text(GetDlgItem(box, IDC_CALL_NAME));
    // The box's field is narrower than the name: the whole name is on hover.
    EXPECT_EQ(td::ToolTip(GetDlgItem(box, IDC_CALL_NAME)), boxName);
    td::CloseWindow(box);
  });
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();
  EXPECT_EQ(boxName, "Grandma Rosalind Featherstonehaugh");

  ASSERT_EQ(calllog::LogCalls().Count(), 1);
  EXPECT_NE(calllog::LogCalls().Text(0).find(callerid::kTestCallName), std::string_view::npos);
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  EXPECT_NE(Rows()[0].find("\tGrandma Rosalind Featherstonehaugh"), std::string::npos) << Rows()[0];
  EXPECT_EQ(td::ListRowToolTip(list, 0), std::string("Sent as: ") + callerid::kTestCallName);
  EXPECT_NE(app::RecentCallRows(main, 1).at(0).find("Grandma"), std::string::npos);
  EXPECT_NE(calllog::ExportCalls(calllog::LogCalls(), calllog::ExportFormat::kCsv, nullptr).find("Grandma"),
            std::string::npos);

  // The phone book edited on disk: the list shows the new name at once.
  WriteBytes(DataFile("phonebook.txt"), "");
  td::RunUntil([&] { return Rows()[0].find("Grandma") == std::string::npos; }, 10000);
  EXPECT_NE(Rows()[0].find(callerid::kTestCallName), std::string::npos);
  EXPECT_EQ(td::ListRowToolTip(list, 0), "");
}

}  // namespace
