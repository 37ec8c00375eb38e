#include "calllog/call_log.h"

#include "calllog/log_list.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

const char* kRowA = "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
const char* kRowB = "04/18/26\t 8:02 pm\tPRIVATE\tPRIVATE";

class CallLogTest : public MonitorTest {
 protected:
  // Starts on a named log file in the test folder.
  void StartOn(const char* name, const std::string& bytes) {
    path = TempFile(name);
    WriteBytes(path, bytes);
    Start(path);
  }
  std::string path;
};

// ---- Reading and writing files ---------------------------------------------

TEST_F(CallLogTest, WrittenLogReadsBackWithTheSameRowsAndBytes) {
  // A name as the modem sends it: single bytes, not UTF-8.
  const std::string file = "01/02/26\t 9:05 am\t555-1234\tM\xDCLLER\n\n" + std::string(kRowB) + "\n";
  StartOn("calls.log", file);
  EXPECT_EQ(Rows(), (Lines{"01/02/26\t 9:05 am\t555-1234\tM\xC3\x9CLLER", kRowB}));
  EXPECT_EQ(SelectedRow(), 1);
  ASSERT_EQ(WriteLogFile(main, path), 1);
  // Only the empty row is lost; the name's byte is written as it came.
  EXPECT_EQ(ReadBytes(path), "01/02/26\t 9:05 am\t555-1234\tM\xDCLLER\n" + std::string(kRowB) + "\n");
}

TEST_F(CallLogTest, CrLfFileWithBlankLineAndNoFinalLineEnd) {
  StartOn("dos.log", std::string(kRowA) + "\r\n\r\n" + kRowB);
  EXPECT_EQ(Rows(), (Lines{kRowA, "", kRowB}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CallLogTest, ReadAddsBelowExistingRowsAndEmptyFileAddsNothing) {
  Start();
  AppendLogRow(main, kRowA);
  const std::string lines = TempFile("more.log");
  WriteBytes(lines, std::string(kRowB) + "\n");
  EXPECT_EQ(ReadLogFile(main, lines), 1);
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));

  ListBox_SetCurSel(GetDlgItem(main, IDC_LOG_LIST), 0);
  const std::string empty = TempFile("empty.log");
  WriteBytes(empty, "");
  EXPECT_EQ(ReadLogFile(main, empty), 1);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(SelectedRow(), 0);  // an empty file leaves the selection alone
}

TEST_F(CallLogTest, FilesThatGiveNoRowsFailWithoutAMessage) {
  Start();
  const std::string feeds = TempFile("feeds.log");
  WriteBytes(feeds, "\n\n\n");
  EXPECT_EQ(ReadLogFile(main, feeds), 0);
  EXPECT_EQ(ReadLogFile(main, TempFile("missing.log")), 0);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Rows().empty());
}

struct SizeCase {
  long size;
  bool warns;
  bool refused;
};

class LogSizeTest : public CallLogTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(LogSizeTest, ReadingWarnsNearTheMaximumAndRefusesFromIt) {
  const SizeCase c = GetParam();
  Start();
  const std::string big = TempFile("big.log");
  WriteBytes(big, LogOfSize(c.size));
  ASSERT_EQ(static_cast<long>(ReadBytes(big).size()), c.size);
  td::ClearMessageBoxesShown();

  EXPECT_EQ(ReadLogFile(main, big), c.refused ? 0 : 1);
  const auto& boxes = td::MessageBoxesShown();
  if (c.refused) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Log file too large - can not open.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(Rows().empty());
  } else if (c.warns) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Your log file is approaching the maximum length.");
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_FALSE(Rows().empty());
  } else {
    EXPECT_TRUE(boxes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LogSizeTest,
                         testing::Values(SizeCase{28999, false, false}, SizeCase{29000, true, false},
                                         SizeCase{31999, true, false}, SizeCase{32000, false, true}));

TEST_F(CallLogTest, EverySaveWarnsOnceTheFileReachesTheWarningLength) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  StartOn("near.log", LogOfSize(28990));
  td::ClearMessageBoxesShown();
  AppendLogRow(main, "0123456789");  // 28990 + 11 bytes: past the line
  AppendLogRow(main, "x");
  EXPECT_EQ(BoxTexts(), (Lines{"Your log file is approaching the maximum length.",
                              "Your log file is approaching the maximum length."}));
  EXPECT_EQ(ReadBytes(path).size(), 28990u + 11 + 2);
}

// ---- Rows, LogDirty and saving ----------------------------------------------

struct AppendCase {
  int autoSave;
  bool savedAtOnce;
};

class AppendLogRowTest : public CallLogTest, public testing::WithParamInterface<AppendCase> {};

TEST_P(AppendLogRowTest, SavesOnlyWithAutoSaveLogOne) {
  AddIni("[General Settings]\nAutoSaveLog=" + std::to_string(GetParam().autoSave));
  StartOn("log.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(LogDirty, GetParam().savedAtOnce ? 0 : 1);
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n" +
                                 (GetParam().savedAtOnce ? std::string(kRowB) + "\n" : ""));
}

INSTANTIATE_TEST_SUITE_P(AutoSaveLog, AppendLogRowTest,
                         testing::Values(AppendCase{0, false}, AppendCase{1, true},
                                         AppendCase{2, false}));

TEST_F(CallLogTest, AutoSaveToAnUnwritableLogReportsEachRowAndKeepsItUnsaved) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  Start(TempFile("no-such-folder/calls.log"));
  td::ClearMessageBoxesShown();
  AppendLogRow(main, kRowA);
  AppendLogRow(main, kRowB);
  EXPECT_EQ(BoxTexts(), (Lines{"Could not write file calls.log.", "Could not write file calls.log."}));
  EXPECT_EQ(LogDirty, 1);
  // The rows are not on disk, so closing asks about them; No drops them.
  td::ClearMessageBoxesShown();
  td::AnswerMessageBox(IDNO);
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_EQ(BoxTexts(), (Lines{"Save current changes in calls.log?"}));
  EXPECT_FALSE(IsWindow(main));
}

// A current log that exists but was not read is never replaced by the list's
// rows alone; the rows stay unsaved until Save As puts them elsewhere.
TEST_F(CallLogTest, LogThatWasTooLargeToReadIsNotOverwritten) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  const std::string big = LogOfSize(32000);
  StartOn("big.log", big);
  EXPECT_EQ(BoxTexts(), (Lines{"Log file too large - can not open.", "File big.log cannot be read."}));
  td::ClearMessageBoxesShown();

  AppendLogRow(main, kRowA);
  const auto& refusal = td::MessageBoxesShown().at(0);
  EXPECT_EQ(refusal.text,
            "File big.log could not be read, so it is not overwritten. Use Save As to save the log "
            "under another name.");
  EXPECT_EQ(refusal.caption, "Vantu");
  EXPECT_EQ(refusal.flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(ReadBytes(path), big);
  EXPECT_EQ(LogDirty, 1);

  const std::string elsewhere = TempFile("elsewhere.log");
  td::AnswerFileDialog(elsewhere);
  EXPECT_EQ(SaveLogAs(main), 1);
  EXPECT_EQ(ReadBytes(elsewhere), std::string(kRowA) + "\n");
  EXPECT_EQ(LogDirty, 0);
  AppendLogRow(main, kRowB);  // saved at once, to the new file
  EXPECT_EQ(ReadBytes(elsewhere), std::string(kRowA) + "\n" + kRowB + "\n");
  EXPECT_EQ(ReadBytes(path), big);
}

TEST_F(CallLogTest, NamedPipeAsTheLogIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = TempFile("calls.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Start(fifo);  // a blocking open would never return here
  EXPECT_EQ(BoxTexts(), (Lines{"File calls.fifo cannot be read."}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(SaveLog(main), 0);  // not replaced by a file of the list's rows
  struct stat info {};
  ASSERT_EQ(stat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CallLogTest, DefaultLogWithDataAfterANulIsNotOverwritten) {
  const std::string odd = std::string(kRowA) + "\n" + std::string("\0", 1) + kRowB + "\n";
  WriteBytes(DataFile("DEFAULT.LOG"), odd);
  Start();
  EXPECT_EQ(Rows(), (Lines{kRowA}));
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), odd);
  EXPECT_EQ(LogDirty, 1);
}

// ---- The list's keyboard -----------------------------------------------------

WindowProc MainProc = nullptr;
std::vector<WPARAM> CommandsSeen;
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) CommandsSeen.push_back(wParam);
  return CallWindowProc(MainProc, window, message, wParam, lParam);
}

TEST_F(CallLogTest, EnterAsksForDialAndTabMovesToThePagingButton) {
  Start();
  HWND list = GetDlgItem(main, IDC_LOG_LIST);
  MainProc = SetWindowProc(main, RecordingProc);
  CommandsSeen.clear();
  td::PressKey(list, VK_RETURN);
  td::RunPending();
  EXPECT_EQ(CommandsSeen, (std::vector<WPARAM>{IDM_DIAL}));

  SetFocus(list);
  td::PressKey(list, VK_TAB);
  td::RunPending();
  EXPECT_EQ(GetFocus(), GetDlgItem(main, IDC_PAGING_BUTTON));
  SetWindowProc(main, MainProc);
}

}  // namespace
