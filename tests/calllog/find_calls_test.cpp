// The search field and quick filters as a person uses them: typing, Ctrl+F,
// Escape, Dial on a row found, a call arriving while a search is on, Save
// and Export while one is on.
#include "calllog/call_log.h"
#include "dialer/dial_number.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// Tabs part the columns, and a one-digit hour is padded with a space. kPrivate and kAway hold
// words in place of a number, which is what the withheld filter picks out.
const char* kSmith = "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
const char* kPrivate = "04/19/26\t 8:02 pm\tPRIVATE\tPRIVATE";
const char* kJones = "04/20/26\t 9:10 am\t555-765-4321\tJONES";
const char* kAway = "04/21/26\t10:00 am\tOUT OF AREA\tOUT OF AREA";

class FindCallsTest : public MonitorTest {
 protected:
  // Settings a test needs go in with AddIni before this call, since Start runs here. The order
  // written fixes the row numbers of the whole log: Smith 0, private 1, Jones 2, out of area 3.
  void StartOnLog() {
    path = TempFile("calls.log");
    WriteBytes(path, std::string(kSmith) + "\n" + kPrivate + "\n" + kJones + "\n" + kAway + "\n");
    Start(path);
  }
  HWND Field() const { return GetDlgItem(main, IDC_FIND_TEXT); }
  HWND List() const { return GetDlgItem(main, IDC_LOG_LIST); }
  std::string Count() const { return td::Text(GetDlgItem(main, IDC_FIND_COUNT)); }
  std::string path;
};

TEST_F(FindCallsTest, TypingShowsTheMatchesAndEscapeReturnsToTheSameRow) {
  StartOnLog();
  td::PressKey(main, 'F', td::Control);
  EXPECT_EQ(GetFocus(), Field());
  // Typed without hyphens, the digits still find 555-123-4567; 555-765-4321 does not contain them.
  td::TypeText(Field(), "5551234");
  td::RunPending();
  EXPECT_EQ(Rows(), (Lines{kSmith}));
  EXPECT_EQ(Count(), "1 of 4 calls");
  // The rows expected next fit a field holding just "o": added to the earlier digits it would give
  // "5551234o", which matches no row.
  td::TypeText(Field(), "o");  // JOHN, JONES and OUT OF AREA
  td::RunPending();
  EXPECT_EQ(Rows(), (Lines{kSmith, kJones, kAway}));
  td::SelectListRow(List(), 1);  // JONES
  td::PressKey(Field(), VK_ESCAPE);
  td::RunPending();
  EXPECT_EQ(td::Text(Field()), "");
  EXPECT_EQ(GetFocus(), List());
  EXPECT_EQ(Rows().size(), 4u);
  // Row numbers count the rows shown, so Jones goes from 1 in the search to 2 in the whole log,
  // where the private call stands before it.
  EXPECT_EQ(SelectedRow(), 2) << "the row picked in the search stays selected";
  EXPECT_EQ(Count(), "4 calls");
}

TEST_F(FindCallsTest, WithheldFilterAndDialOnARowFound) {
  StartOnLog();
  // Entry 1 is the withheld filter. Entry 0, chosen further down, lifts it again, so that the
  // Jones row, which has a number, can be found.
  td::SelectComboEntry(GetDlgItem(main, IDC_FIND_QUICK), 1);
  td::RunPending();
  EXPECT_EQ(Rows(), (Lines{kPrivate, kAway}));
  EXPECT_EQ(Count(), "2 of 4 calls");
  td::SelectComboEntry(GetDlgItem(main, IDC_FIND_QUICK), 0);
  td::TypeText(Field(), "jones");
  td::RunPending();
  ASSERT_EQ(Rows(), (Lines{kJones}));
  td::SelectListRow(List(), 0);
  bool opened = false;
  // The handler is in place before the menu click that opens the box, and Escape closes the box so
  // that the test can go on.
  td::OnDialog("DialBox", [&](HWND box) {
    opened = true;
    td::PressKey(box, VK_ESCAPE);
  });
  td::ClickMenu(main, IDM_DIAL);
  td::RunPending();
  EXPECT_TRUE(opened);
  // Jones is row 0 of the search but row 2 of the log. Using the shown index on the whole log
  // would pick Smith, whose number ends in 4567.
  EXPECT_STREQ(DialNumber.lineNumber, "4321") << "the row found is dialed, not the log's second row";
}

// Ctrl+F, Tab and the arrow keys reach the quick filters; the phone-book one
// follows phonebook.txt as it changes, the blocked one shows a call once its
// event row is logged.
TEST_F(FindCallsTest, PhoneBookAndBlockedFiltersFromTheKeyboardFollowTheListsAndTheLog) {
  WriteBytes(DataFile("phonebook.txt"), "alias NAME * = \"Aunt Jane\" if 555-765-4321\n");
  // This event row, right after Smith's call and with the same number, makes that call a blocked
  // one. It is no call itself, so the four rows in the file count as 3 calls.
  const std::string blockedRow = "     Blocked 555-123-4567 (hung up).";
  path = TempFile("calls.log");
  WriteBytes(path, std::string(kSmith) + "\n" + blockedRow + "\n" + kPrivate + "\n" + kJones + "\n");
  Start(path);
  HWND quick = GetDlgItem(main, IDC_FIND_QUICK);
  td::PressKey(main, 'F', td::Control);
  td::PressKey(Field(), VK_TAB);
  ASSERT_EQ(GetFocus(), quick);
  td::PressKey(quick, VK_DOWN);
  // The second step down passes the withheld filter at entry 1 and lands on entry 2.
  td::PressKey(quick, VK_DOWN);
  td::RunPending();
  EXPECT_EQ(td::Text(quick), "Phone book");
  EXPECT_EQ(Rows(), (Lines{"04/20/26\t 9:10 am\t555-765-4321\tAunt Jane"}));
  EXPECT_EQ(Count(), "1 of 3 calls");

  WriteBytes(DataFile("phonebook.txt"),
             "alias NAME * = \"Aunt Jane\" if 555-765-4321\nalias \"SMITH JOHN\" = John\n");
  // The running program notices the new phone book some time after the write, so the test waits
  // for the count to change instead of checking at once.
  td::RunUntil([&] { return Count() == "2 of 3 calls"; }, 10000);
  EXPECT_EQ(Rows(),
            (Lines{"04/18/26\t 7:26 pm\t555-123-4567\tJohn", "04/20/26\t 9:10 am\t555-765-4321\tAunt Jane"}));

  td::PressKey(quick, VK_DOWN);
  td::RunPending();
  EXPECT_EQ(td::Text(quick), "Blocked");
  // The event row is listed with its call but not counted: two rows, one call.
  EXPECT_EQ(Rows(), (Lines{"04/18/26\t 7:26 pm\t555-123-4567\tJohn", blockedRow}));
  EXPECT_EQ(Count(), "1 of 3 calls");
  const char* robocall = "04/21/26\t 9:00 am\t800-555-0100\tROBOCALL";
  AppendLogRow(main, robocall);
  EXPECT_EQ(Count(), "1 of 4 calls") << "no event row yet";
  AppendLogRow(main, "     Blocked 800-555-0100 (marked only).");
  EXPECT_EQ(Count(), "2 of 4 calls");
  // Smith and his event row come first, then the robocall at index 2 and its own event row, whose
  // "marked only" counts as blocked too.
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(Rows()[2], robocall);
}

TEST_F(FindCallsTest, NewCallsThatMatchAppearAndSaveKeepsEveryRow) {
  // With automatic saving off, the bytes compared at the end come from the SaveLog call and not
  // from the appends.
  AddIni("[General Settings]\nAutoSaveLog=0\n");
  StartOnLog();
  td::TypeText(Field(), "smith");
  td::RunPending();
  const char* later = "04/22/26\t 8:00 am\t555-123-4567\tSMITH JOHN";
  AppendLogRow(main, kPrivate);  // no match: not shown, but in the log
  AppendLogRow(main, later);
  EXPECT_EQ(Rows(), (Lines{kSmith, later}));
  EXPECT_EQ(SelectedRow(), 1) << "the new call is selected, as always";
  // Four calls from the file and two appended make 6, whether shown or not.
  EXPECT_EQ(Count(), "2 of 6 calls");
  ASSERT_EQ(SaveLog(main), 1);
  EXPECT_EQ(ReadBytes(path), std::string(kSmith) + "\n" + kPrivate + "\n" + kJones + "\n" + kAway + "\n" +
                                 kPrivate + "\n" + later + "\n");
}

TEST_F(FindCallsTest, ExportWritesTheCallsTheSearchShowsOrEveryCall) {
  StartOnLog();
  td::TypeText(Field(), "jones");
  td::RunPending();
  const std::string found = TempFile("found.csv"), all = TempFile("all.json");
  // Both answers are set before the menu click, because the question and the file dialog come up
  // while the command runs.
  td::AnswerMessageBox(IDYES);  // only the calls the search shows
  td::AnswerFileDialog(found);
  td::ClickMenu(main, IDM_EXPORT);
  td::RunPending();
  // The export rewrites the log's own forms: 04/20/26 becomes 2026-04-20, and 9:10 am becomes
  // 09:10.
  EXPECT_EQ(ReadBytes(found), "date,time,number,name\r\n2026-04-20,09:10,555-765-4321,JONES\r\n");
  td::AnswerMessageBox(IDNO);  // every call
  td::AnswerFileDialog(all);
  td::ClickMenu(main, IDM_EXPORT);
  td::RunPending();
  const std::string json = ReadBytes(all);
  // One opening brace per call, so 4 means that the search still in the field did not narrow this
  // export.
  EXPECT_EQ(std::count(json.begin(), json.end(), '{'), 4) << json;
  td::AnswerMessageBox(IDCANCEL);
  td::ClickMenu(main, IDM_EXPORT);
  td::RunPending();
  // The two dialogs are those of the exports before; the cancelled one adds none.
  EXPECT_TRUE(td::FileDialogsShown().size() == 2u) << "a cancelled question asks for no file";
}

}  // namespace

namespace {

// Outside North America a row's details tell the number's kind and place, as
// the Incoming Call box does; a North American line's rows tell nothing.
TEST_F(FindCallsTest, ARowsDetailsTellTheNumbersKindAndPlace) {
  AddIni("[General Settings]\nCountry=GB\n");
  path = TempFile("calls.log");
  WriteBytes(path, "04/18/26\t 7:26 pm\t020 7946 0123\tSMITH JOHN\n04/19/26\t 8:02 pm\tPRIVATE\tPRIVATE\n");
  Start(path);
  EXPECT_EQ(td::ListRowToolTip(List(), 0), "fixed line, London");
  EXPECT_EQ(td::ListRowToolTip(List(), 1), "");
}

// Row 0 has a full number, so the empty text comes from the line's country and not from a withheld
// caller.
TEST_F(FindCallsTest, ANorthAmericanLinesRowsTellNoDetails) {
  StartOnLog();
  EXPECT_EQ(td::ListRowToolTip(List(), 0), "");
}

}  // namespace
