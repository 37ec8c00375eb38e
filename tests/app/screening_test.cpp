/*
 * Runs the main window against the block list, allow list and phone book in the data folder, and
 * checks what a test call or a log row becomes in the list, the log, the tray rows, the status
 * line and the files. Files written before Start are in force from the first call; other tests
 * change them later, on disk or by menu command, and expect the next call or the shown rows to
 * follow. Dialog handlers and message box answers are set before the click that needs them,
 * because the boxes open while that click and the pending messages are handled.
 */
#include "app/main_window.h"

#include "app/held_requests.h"
#include "callerid/test_call.h"
#include "calllog/call_export.h"
#include "calllog/log_view.h"
#include "paging/page_queue.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

using ScreeningTest = MonitorTest;

// Runs Test Settings' call; true when its Incoming Call box was shown.
bool RunTestCall(HWND main) {
  // Only the handler sets this, so false means that no box opened. It does not tell a blocked call
  // from one never placed; callers check the rows or the status line for that.
  bool boxShown = false;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxShown = true;
    td::CloseWindow(box);
  });
  // OK to the question of Test Settings is what places the call; cancelled, there would be no call
  // to screen.
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();
  return boxShown;
}

std::string Status(HWND main) { return td::Text(GetDlgItem(main, IDC_STATUS)); }

// A pager number is set so that zero pending pages comes from the block and not from the lack of a
// pager. The comment line ahead of the quoted number must not keep that number from matching.
TEST_F(ScreeningTest, ABlockedCallIsLoggedWithItsEventRowAndNeitherShownNorPaged) {
  AddIni("[Paging Settings]\nPagerNo=5550100");
  WriteBytes(DataFile("blocked.txt"), std::string("# robocalls\n\"") + callerid::kTestCallNumber + "\"\n");
  Start();
  EXPECT_FALSE(RunTestCall(main));
  const Lines rows = Rows();
  // One blocked call makes two rows: the call itself, then an indented event row without the tabs
  // that separate a call's fields.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find(std::string("\t") + callerid::kTestCallNumber + "\t" + callerid::kTestCallName),
            std::string::npos)
      << rows[0];
  EXPECT_EQ(rows[1], std::string("     Blocked ") + callerid::kTestCallNumber + " (marked only).");
  EXPECT_EQ(pendingPages, 0);
  EXPECT_EQ(Status(main), std::string("Blocked ") + callerid::kTestCallNumber + ".");
}

// The call has two reasons to be stopped, its number in blocked.txt and OnlyKnown=1, and one to
// pass, its name in allowed.txt, which wins. The single row shows that no Blocked event was
// logged.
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
  // The rename puts the finished file in place in one step, so the watch cannot read half a list.
  // Both paths must lie on one file system, or rename fails and the test ends here.
  ASSERT_EQ(std::rename(TempFile("blocked.new").c_str(), DataFile("blocked.txt").c_str()), 0);
  td::RunUntil([&] { return Status(main).find("blocked.txt") != std::string::npos; }, 10000);
  EXPECT_EQ(Status(main), "blocked.txt line 1: a double quote is not closed");
  EXPECT_FALSE(RunTestCall(main));
  // One row for the call that rang, then two for the blocked one, the call and its event row.
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ScreeningTest, TheBoxTheListTheTrayAndExportsShowThePhoneBooksNameAndTheLogKeepsTheSentOne) {
  WriteBytes(DataFile("phonebook.txt"),
             std::string("alias NAME * = \"Grandma Rosalind Featherstonehaugh\" if ") +
                 callerid::kTestCallNumber + "\n");
  Start();
  std::string boxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    // The text is copied out while the box is open, since its controls are gone once it closes.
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
  // The alias changes only what is shown. The stored row keeps the name that came with the call,
  // which is why a later edit of the phone book can bring it back.
  EXPECT_NE(calllog::LogCalls().Text(0).find(callerid::kTestCallName), std::string_view::npos);
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  EXPECT_NE(Rows()[0].find("\tGrandma Rosalind Featherstonehaugh"), std::string::npos) << Rows()[0];
  EXPECT_EQ(td::ListRowToolTip(list, 0), std::string("Sent as: ") + callerid::kTestCallName);
  EXPECT_NE(app::RecentCallRows(main, 1).at(0).find("Grandma"), std::string::npos);
  EXPECT_NE(calllog::ExportCalls(calllog::LogCalls(), calllog::ExportFormat::kCsv, nullptr).find("Grandma"),
            std::string::npos);

  // The phone book edited on disk: the list shows the new name at once.
  WriteBytes(DataFile("phonebook.txt"), "");
  // The folder's watch needs the loop to run before it sees the edit. A wait that runs out is not
  // checked here; the next line would then fail.
  td::RunUntil([&] { return Rows()[0].find("Grandma") == std::string::npos; }, 10000);
  EXPECT_NE(Rows()[0].find(callerid::kTestCallName), std::string::npos);
  // With no alias the row already shows the sent name, so there is nothing for a tool tip to add.
  EXPECT_EQ(td::ListRowToolTip(list, 0), "");
}

// A phone book is UTF-8: its names keep every character wherever a call is
// shown, while the log keeps the name the line sent.
TEST_F(ScreeningTest, PhoneBookNamesBeyondLatin1AreShownWholeInTheBoxTheListAndTheTray) {
  struct Named {
    const char* number;
    const char* name;
  };
  // The order matters below: entry 0 belongs to the test call, entries 1 and 2 to the rows added
  // before it.
  const std::vector<Named> book = {
      {callerid::kTestCallNumber,
       "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2"},
      {"212-555-0142", "Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m"},  // Latin-1 letters, as UTF-8
      {"212-555-0199", "\xe7\x8e\x8b\xe5\xb0\x8f\xe6\x98\x8e \xe2\x98\x8e"},
  };
  std::string phoneBook;
  for (const Named& entry : book)
    phoneBook += std::string("alias NAME * = \"") + entry.name + "\" if " + entry.number + "\n";
  WriteBytes(DataFile("phonebook.txt"), phoneBook);
  Start();
  // These rows go in before the test call, so they are rows 0 and 1 and the call becomes row 2.
  AddLogRows({"04/18/26\t 7:26 pm\t212-555-0142\tSENT ONE", "04/18/26\t 7:27 pm\t212-555-0199\tSENT TWO"});
  std::string boxName;
  td::OnDialog("IncomingCallBox10", [&](HWND box) {
    boxName = td::Text(GetDlgItem(box, IDC_CALL_NAME));
    td::CloseWindow(box);
  });
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_TEST_SETTINGS);
  td::RunPending();
  EXPECT_EQ(boxName, book[0].name);

  const Lines rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const Lines tray = app::RecentCallRows(main, 3);
  ASSERT_EQ(tray.size(), 3u);
  const std::string sent[] = {"SENT ONE", "SENT TWO", callerid::kTestCallName};
  for (std::size_t i = 0; i < 3; ++i) {
    // Rows 0, 1 and 2 take book entries 1, 2 and 0, as the test call comes last in the list but
    // first in the book.
    const std::string& name = book[(i + 1) % 3].name;
    EXPECT_EQ(rows[i].substr(rows[i].rfind('\t') + 1), name) << "list row " << i;
    // The tray lists the newest call first, the reverse of the list: tray row 0 is list row 2, the
    // test call.
    EXPECT_EQ(tray[2 - i].substr(tray[2 - i].rfind('\t') + 1), name) << "tray row " << 2 - i;
    const std::string_view logged = calllog::LogCalls().Text(static_cast<int>(i));
    EXPECT_EQ(logged.substr(logged.rfind('\t') + 1), sent[i]) << "log row " << i;
  }

  // The tray's row, with the phone book's name, is dialed back as it reads.
  std::optional<int> dialedRow;
  td::OnDialog("DialBox", [&](HWND box) {
    dialedRow = SelectedRow();
    td::PressKey(box, VK_ESCAPE);
  });
  // The tray's middle row stands for list row 1. The request must find that row although its text
  // carries the phone book's name and the log holds SENT TWO. The dial box may open only later,
  // hence the wait.
  app::RequestDialBack(main, tray[1]);
  ASSERT_TRUE(td::RunUntil([&] { return dialedRow.has_value(); }, 5000)) << Status(main);
  EXPECT_EQ(*dialedRow, 1);
}

TEST_F(ScreeningTest, APauseLetsEveryCallRingForAnHourShownOnTheStatusLineThenScreeningIsBack) {
  WriteBytes(DataFile("blocked.txt"), std::string("\"") + callerid::kTestCallNumber + "\"\n");
  Start();
  td::ClickMenu(main, IDM_PAUSE_SCREENING);
  const auto side = [&] { return GetDlgItemSideText(main, IDC_STATUS); };
  // A result of 0 from rfind with start 0 means that the text begins with this prefix; the time
  // after it varies.
  EXPECT_EQ(side().rfind("Screening paused until ", 0), 0u) << side();
  const std::string paused = side();
  EXPECT_TRUE(RunTestCall(main));
  EXPECT_EQ(side(), paused);  // still in sight after the call wrote its own word
  // On the virtual clock 59 minutes fall short of the hour, and the 2 more below make 61, past its
  // end.
  td::RunFor(59 * 60 * 1000);
  EXPECT_EQ(side(), paused);
  td::RunFor(2 * 60 * 1000);
  EXPECT_EQ(side(), "");
  EXPECT_EQ(Status(main), "Screening is on again.");
  EXPECT_FALSE(RunTestCall(main));

  // Chosen again while on, it ends the pause at once.
  td::ClickMenu(main, IDM_PAUSE_SCREENING);
  // The first click starts a new pause and this one ends it, with no time run in between.
  td::ClickMenu(main, IDM_PAUSE_SCREENING);
  EXPECT_EQ(Status(main), "Screening is on again.");
  EXPECT_FALSE(RunTestCall(main));
}

// A row of the list selected, as the user clicks it.
void SelectRow(HWND main, int row) { td::SelectListRow(GetDlgItem(main, IDC_LOG_LIST), row); }

TEST_F(ScreeningTest, BlockThisCallerAddsALineKeepingTheUsersAndUndoTakesItOutAgain) {
  // The last line has no line end on purpose: the added entry must begin on a line of its own and
  // not run on from "SPAM".
  const std::string mine = "# robocalls, by hand\n^800   # toll free\n\"SPAM\"";
  WriteBytes(DataFile("blocked.txt"), mine);
  Start();
  AddLogRows({std::string("04/18/26\t 7:26 pm\t") + callerid::kTestCallNumber + "\tVANTU TEST CALL"});
  SelectRow(main, 0);
  td::PressKey(main, 'B', td::Alt);
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), mine + "\n\"555-123-4567\" #= VANTU TEST CALL\n");
  EXPECT_EQ(Status(main), "Calls from 555-123-4567 are blocked from now on.");
  // In force for the very next call, without waiting for the folder's watch.
  EXPECT_FALSE(RunTestCall(main));

  td::ClickMenu(main, IDM_UNDO_SCREENING);
  // Undo removes the added line but leaves the line end that was put after the user's last line,
  // so the file is one byte longer than at the start.
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), mine + "\n");
  EXPECT_EQ(Status(main), "Undone: Block 555-123-4567.");
  EXPECT_TRUE(RunTestCall(main));
}

TEST_F(ScreeningTest, TheRowMenuAllowsACallerAndAddsOneToThePhoneBookShownAtOnce) {
  Start();
  AddLogRows({"04/18/26\t 7:26 pm\t555-0143\tDOE JANE", "     Paged 555-0143."});
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  ASSERT_TRUE(td::ChooseFromRowMenu(list, 0, IDM_ALLOW_CALLER));
  EXPECT_EQ(ReadBytes(DataFile("allowed.txt")), "\"555-0143\" #= DOE JANE\n");

  td::OnDialog("PhoneBookNameBox", [](HWND box) {
    EXPECT_EQ(td::Text(GetDlgItem(box, IDC_BOOK_PROMPT)), "Name for 555-0143:");
    EXPECT_EQ(td::Text(GetDlgItem(box, IDC_BOOK_NAME)), "DOE JANE");
    td::TypeText(GetDlgItem(box, IDC_BOOK_NAME), "Aunt Jane");
    td::Click(GetDlgItem(box, IDOK));
  });
  ASSERT_TRUE(td::ChooseFromRowMenu(list, 0, IDM_ADD_TO_PHONE_BOOK));
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")), "alias NAME * = \"Aunt Jane\" if \"555-0143\"\n");
  // Read without running the loop for the folder's watch, so the command itself has to refresh the
  // list.
  EXPECT_EQ(Rows()[0], "04/18/26\t 7:26 pm\t555-0143\tAunt Jane");

  // Undo takes back the last change only.
  td::ClickMenu(main, IDM_UNDO_SCREENING);
  // The two commands changed different files. One undo empties the phone book again and leaves the
  // earlier allow entry alone.
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")), "");
  EXPECT_EQ(ReadBytes(DataFile("allowed.txt")), "\"555-0143\" #= DOE JANE\n");
  EXPECT_EQ(Rows()[0], "04/18/26\t 7:26 pm\t555-0143\tDOE JANE");
}

TEST_F(ScreeningTest, WithoutACallSelectedOrAWritableFileNothingChangesAndTheUserIsTold) {
  Start();
  AddLogRows({"04/18/26\t 7:26 pm\t555-0143\tDOE JANE", "     Paged 555-0143."});
  SelectRow(main, 1);  // the paging row is no call
  td::ClickMenu(main, IDM_BLOCK_CALLER);
  EXPECT_EQ(Status(main), "Pick a call in the list first.");
  // A refused command must not leave an empty list file behind.
  EXPECT_FALSE(FileExists(DataFile("blocked.txt")));

  WriteBytes(DataFile("blocked.txt"), "# read-only\n");
  // Mode 0444 keeps the list readable, so only the attempt to add a line fails.
  ASSERT_EQ(chmod(DataFile("blocked.txt").c_str(), 0444), 0);
  SelectRow(main, 0);
  td::AnswerMessageBox(IDOK);
  td::ClickMenu(main, IDM_BLOCK_CALLER);
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), "# read-only\n");
  ASSERT_FALSE(td::MessageBoxesShown().empty());
  EXPECT_EQ(td::MessageBoxesShown().back().text.rfind("Could not write blocked.txt", 0), 0u)
      << td::MessageBoxesShown().back().text;
  // Nothing was added, so nothing is to be undone.
  td::ClickMenu(main, IDM_UNDO_SCREENING);
  EXPECT_EQ(ReadBytes(DataFile("blocked.txt")), "# read-only\n");
}

}  // namespace
