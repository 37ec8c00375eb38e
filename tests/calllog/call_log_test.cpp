/*
 * Tests the call log from the main window's side: how files become rows, when rows are written
 * back, and when a save must be refused. A test usually prepares files and settings, starts the
 * window, acts on it, then compares the list, the bytes on disk, the message boxes, the caption
 * and LogDirty. Answers to dialogs and boxes are queued before the call that shows them. LogDirty
 * is 1 while the list holds rows that still count as unsaved.
 */
#include "calllog/call_log.h"

#include "calllog/log_list.h"
#include "calllog/log_text.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

// A row is date, time, number and name with tabs between. It is 41 characters, or 42 bytes in the
// file with its line feed, which the size sums below use.
const char* kRowA = "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
const char* kRowB = "04/18/26\t 8:02 pm\tPRIVATE\tPRIVATE";

// Adds a named starting log to the monitor fixture and remembers its path, so that tests can
// compare the file afterwards.
class CallLogTest : public MonitorTest {
 protected:
  // Starts on a named log file in the test folder.
  void StartOn(const char* name, const std::string& bytes) {
    // The file has to exist before Start, which reads it into the list.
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
  // With LF line ends the empty line between the two rows gives no row, while the CR LF file in
  // the next test keeps its blank line as an empty row.
  StartOn("calls.log", file);
  // The list holds UTF-8, so the single byte DC from the file appears as the pair C3 9C. Saving
  // turns it back into the one byte.
  EXPECT_EQ(Rows(), (Lines{"01/02/26\t 9:05 am\t555-1234\tM\xC3\x9CLLER", kRowB}));
  // Reading selects the last row added, here index 1.
  EXPECT_EQ(SelectedRow(), 1);
  td::AnswerFileDialog(path);   // the whole list, written over the file
  td::AnswerMessageBox(IDYES);  // "... already exists. Do you want to replace it?"
  ASSERT_EQ(SaveLogAs(main), 1);
  // Only the empty row is lost; the name's byte is written as it came.
  EXPECT_EQ(ReadBytes(path), "01/02/26\t 9:05 am\t555-1234\tM\xDCLLER\n" + std::string(kRowB) + "\n");
}

TEST_F(CallLogTest, CrLfFileWithBlankLineAndNoFinalLineEnd) {
  StartOn("dos.log", std::string(kRowA) + "\r\n\r\n" + kRowB);
  // The last line has no line end and still counts as a row.
  EXPECT_EQ(Rows(), (Lines{kRowA, "", kRowB}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CallLogTest, ReadAddsBelowExistingRowsAndEmptyFileAddsNothing) {
  Start();
  AppendLogRow(main, kRowA);
  const std::string lines = TempFile("more.log");
  WriteBytes(lines, std::string(kRowB) + "\n");
  // A result of 1 means the file was read. The new rows go below those already in the list instead
  // of replacing them.
  EXPECT_EQ(ReadLogFile(main, lines), 1);
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));

  // Reading rows would move the selection to the last one, so the first is selected to show that
  // an empty file does not.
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
  // A file of line feeds alone gives no rows and counts as a failure, unlike an empty file.
  // ReadLogFile shows no box for it; OpenLog adds the "Could not read file" message.
  EXPECT_EQ(ReadLogFile(main, feeds), 0);
  EXPECT_EQ(ReadLogFile(main, TempFile("missing.log")), 0);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(Rows().empty());
}

// One file size and what reading it should do. A refused file has warns false, because it shows
// the error box alone.
struct SizeCase {
  long size;
  bool warns;
  bool refused;
};

// GoogleTest finds this by its name and parameter type and uses it to print the case in failure
// messages.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.size << " bytes " << (c.refused ? "refused" : c.warns ? "read with a warning" : "read quietly");
}

class LogSizeTest : public CallLogTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(LogSizeTest, ReadingWarnsNearTheMaximumAndRefusesFromIt) {
  const SizeCase c = GetParam();
  Start();
  const std::string big = TempFile("big.log");
  WriteBytes(big, LogOfSize(c.size));
  // The cases lie one byte apart, so the helper's size is checked before anything is concluded
  // from it.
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

// Both limits belong to the stricter side: a file of exactly kLogWarnLength warns, one byte less
// does not, and a file of exactly kLogMaxLength is refused while one byte less is still read.
INSTANTIATE_TEST_SUITE_P(Thresholds, LogSizeTest,
                         testing::Values(SizeCase{calllog::kLogWarnLength - 1, false, false},
                                         SizeCase{calllog::kLogWarnLength, true, false},
                                         SizeCase{calllog::kLogMaxLength - 1, true, false},
                                         SizeCase{calllog::kLogMaxLength, false, true}));

TEST_F(CallLogTest, EverySaveWarnsOnceTheFileReachesTheWarningLength) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  // Starts 10 bytes short of the limit. The first row adds 10 characters and a line feed, ending 1
  // past it, and "x" adds 2 more, which makes the 3 checked at the end. Both saves end past the
  // limit, so both warn.
  StartOn("near.log", LogOfSize(calllog::kLogWarnLength - 10));
  td::ClearMessageBoxesShown();
  AppendLogRow(main, "0123456789");  // 11 bytes more: past the line
  AppendLogRow(main, "x");
  EXPECT_EQ(BoxTexts(), (Lines{"Your log file is approaching the maximum length.",
                               "Your log file is approaching the maximum length."}));
  EXPECT_EQ(ReadBytes(path).size(), static_cast<std::size_t>(calllog::kLogWarnLength) + 3);
}

// ---- Rows, LogDirty and saving ----------------------------------------------

struct AppendCase {
  int autoSave;
  bool savedAtOnce;
};

void PrintTo(const AppendCase& c, std::ostream* os) { *os << "AutoSaveLog=" << c.autoSave; }

class AppendLogRowTest : public CallLogTest, public testing::WithParamInterface<AppendCase> {};

// Rows are written as they arrive only when the setting is exactly 1. Otherwise the row is in the
// list, LogDirty is 1 and the file keeps its old bytes.
TEST_P(AppendLogRowTest, SavesOnlyWithAutoSaveLogOne) {
  AddIni("[General Settings]\nAutoSaveLog=" + std::to_string(GetParam().autoSave));
  StartOn("log.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(LogDirty, GetParam().savedAtOnce ? 0 : 1);
  EXPECT_EQ(ReadBytes(path),
            std::string(kRowA) + "\n" + (GetParam().savedAtOnce ? std::string(kRowB) + "\n" : ""));
}

// The value 2 is here because a plain nonzero test would wrongly save at once. It does have an
// effect when a log without a name is saved, as a later test shows.
INSTANTIATE_TEST_SUITE_P(AutoSaveLog, AppendLogRowTest,
                         testing::Values(AppendCase{0, false}, AppendCase{1, true}, AppendCase{2, false}));

TEST_F(CallLogTest, AutoSaveToAnUnwritableLogReportsEachRowAndKeepsItUnsaved) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  // The folder does not exist, so neither save can create the file. Each row tries again and
  // reports again.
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
  // The close request is only carried out, and the question asked, when pending messages run.
  td::RunPending();
  EXPECT_EQ(BoxTexts(), (Lines{"Save current changes in calls.log?"}));
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(CallLogTest, SaveWithoutAFileAsksForANameUnlessAutoSaveAdoptsTheDefaultLog) {
  Start();
  // Drops the name of the default log that Start took on, so that SaveLog has no file to write to.
  calllog::NewLog(main);
  AppendLogRow(main, kRowA);
  // No value stands for a cancelled dialog. The save then returns 0 and the row stays unsaved.
  td::AnswerFileDialog(std::nullopt);
  EXPECT_EQ(SaveLog(main), 0);
  ASSERT_EQ(td::FileDialogsShown().size(), 1u);
  EXPECT_TRUE(td::FileDialogsShown()[0].save);
  EXPECT_EQ(LogDirty, 1);

  // With AutoSaveLog set, DEFAULT.LOG is adopted: its rows come below the
  // list's rows and the whole list is written back.
  WriteBytes(DataFile("DEFAULT.LOG"), std::string(kRowB) + "\n");
  Settings.AutoSaveLog = 2;
  EXPECT_EQ(SaveLog(main), 1);
  // Still one dialog, the one from the first attempt: this save found its file without asking.
  EXPECT_EQ(td::FileDialogsShown().size(), 1u);
  EXPECT_EQ(Caption(), "Vantu - DEFAULT.LOG");
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), std::string(kRowA) + "\n" + kRowB + "\n");
  EXPECT_EQ(LogDirty, 0);
}

// With no log named, Save As and Open show the data folder, where DEFAULT.LOG
// lives, never the folder Vantu was started from.
TEST_F(CallLogTest, SaveAsAndOpenWithoutALogShowTheDataFolder) {
  Start();
  calllog::NewLog(main);
  AppendLogRow(main, kRowA);
  td::AnswerFileDialog("typed.log");  // as typed, in the folder the dialog shows
  ASSERT_EQ(SaveLogAs(main), 1);
  // The bare name was resolved against the folder that the dialog showed, not against the working
  // directory, which is checked two lines below.
  EXPECT_EQ(LogPath, DataFile("typed.log"));
  EXPECT_EQ(ReadBytes(DataFile("typed.log")), std::string(kRowA) + "\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "typed.log"));

  // Clears the name again, so that Open also starts with no log. The rows were just saved, so no
  // question comes up.
  calllog::NewLog(main);
  td::AnswerFileDialog("typed.log");
  calllog::OpenLog(main);
  EXPECT_EQ(LogPath, DataFile("typed.log"));
  EXPECT_EQ(Rows(), (Lines{kRowA}));
}

TEST_F(CallLogTest, SaveAsProposesTheCurrentPathAndAdoptsTheNewName) {
  StartOn("old.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  const std::string target = TempFile("new.log");
  td::AnswerFileDialog(target);
  EXPECT_EQ(SaveLogAs(main), 1);
  const auto& dialog = td::FileDialogsShown().at(0);
  EXPECT_EQ(dialog.proposedFile, path);
  EXPECT_EQ(dialog.flags, 6u);
  EXPECT_EQ(Caption(), "Vantu - new.log");
  EXPECT_EQ(LogPath, target);
  EXPECT_EQ(ReadBytes(target), std::string(kRowA) + "\n" + kRowB + "\n");
  // The old file lacks the second row: Save As writes only to the new name.
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n");
  EXPECT_EQ(LogDirty, 0);

  td::AnswerFileDialog(std::nullopt);
  // Cancelling changes nothing, so the log keeps the name taken on by the first Save As.
  EXPECT_EQ(SaveLogAs(main), 0);
  EXPECT_EQ(LogPath, target);
}

TEST_F(CallLogTest, SaveAsWhoseWriteFailsKeepsTheNewName) {
  Start();
  AppendLogRow(main, kRowA);
  // The folder "gone" does not exist. The new name is taken on before the write is known to work,
  // so the caption changes while LogDirty stays 1.
  td::AnswerFileDialog(TempFile("gone/x.log"));
  EXPECT_EQ(SaveLogAs(main), 0);
  EXPECT_EQ(BoxTexts(), (Lines{"Could not write file x.log"}));
  EXPECT_EQ(td::MessageBoxesShown().back().caption, "Vantu");
  EXPECT_EQ(Caption(), "Vantu - x.log");
  EXPECT_EQ(LogDirty, 1);
}

// ---- New, Open and the save question -----------------------------------------

struct QuestionCase {
  int answer;
  bool listEmptied;
  bool saved;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
  *os << (c.answer == IDYES      ? "Yes"
          : c.answer == IDNO     ? "No"
          : c.answer == IDCANCEL ? "Cancel"
                                 : "other answer");
}

class SaveQuestionTest : public CallLogTest, public testing::WithParamInterface<QuestionCase> {};

// Yes and No both lead to an empty untitled log and differ only in the file. Cancel stops New
// before it touches the list, the name or LogDirty.
TEST_P(SaveQuestionTest, NewAsksAboutUnsavedRows) {
  StartOn("log.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  td::ClearMessageBoxesShown();
  td::AnswerMessageBox(GetParam().answer);
  calllog::NewLog(main);

  const auto& question = td::MessageBoxesShown().at(0);
  EXPECT_EQ(question.text, "Save current changes in log.log?");
  EXPECT_EQ(question.caption, "Vantu");
  EXPECT_EQ(question.flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(Rows().empty(), GetParam().listEmptied);
  EXPECT_EQ(Caption(), GetParam().listEmptied ? "Vantu - (Untitled)" : "Vantu - log.log");
  EXPECT_EQ(LogDirty, GetParam().listEmptied ? 0 : 1);
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n" + (GetParam().saved ? std::string(kRowB) + "\n" : ""));
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest,
                         testing::Values(QuestionCase{IDYES, true, true}, QuestionCase{IDNO, true, false},
                                         QuestionCase{IDCANCEL, false, false}));

// The untitled log needs a name, so Yes leads to the Save As dialog. Cancelling that makes the
// save fail, and a failed save must stop the close or the row would be lost.
TEST_F(CallLogTest, ClosingWithYesThenCancelledSaveAsKeepsTheWindowOpen) {
  Start();
  calllog::NewLog(main);
  AppendLogRow(main, kRowA);
  td::AnswerMessageBox(IDYES);
  td::AnswerFileDialog(std::nullopt);
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_EQ(BoxTexts(), (Lines{"Save current changes in (Untitled)?"}));
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(CallLogTest, OpenReplacesTheRowsWithTheChosenFile) {
  StartOn("first.log", std::string(kRowA) + "\n");
  const std::string other = TempFile("other.log");
  WriteBytes(other, std::string(kRowB) + "\n");
  td::AnswerFileDialog(other);
  calllog::OpenLog(main);
  EXPECT_EQ(td::FileDialogsShown().at(0).flags, 8196u);
  EXPECT_FALSE(td::FileDialogsShown().at(0).save);
  EXPECT_EQ(Rows(), (Lines{kRowB}));
  EXPECT_EQ(Caption(), "Vantu - other.log");
  EXPECT_EQ(LogPath, other);
}

TEST_F(CallLogTest, OpenCancelledKeepsRowsAndNameButClearsTheFlag) {
  StartOn("first.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  // No settles the question before the file dialog appears. LogDirty therefore stays 0 even though
  // the dialog is then cancelled and both rows remain.
  td::AnswerMessageBox(IDNO);
  td::AnswerFileDialog(std::nullopt);
  // A caption that the program would not set itself, so the check below proves that OpenLog writes
  // it anew even when cancelled.
  SetWindowText(main, "something else");
  calllog::OpenLog(main);
  EXPECT_EQ(Rows(), (Lines{kRowA, kRowB}));
  EXPECT_EQ(LogPath, path);
  EXPECT_EQ(Caption(), "Vantu - first.log");
  EXPECT_EQ(LogDirty, 0);
}

TEST_F(CallLogTest, OpenOfAFileThatCannotBeReadLeavesAnEmptyUntitledLog) {
  Start();
  AppendLogRow(main, kRowA);
  // One answer is enough: the first failed open leaves an empty list with LogDirty 0, so the
  // second open asks nothing.
  td::AnswerMessageBox(IDNO);  // the save question
  const std::string feeds = TempFile("feeds.log");
  WriteBytes(feeds, "\n\n");
  td::AnswerFileDialog(feeds);
  calllog::OpenLog(main);
  const std::string tooBig = TempFile("huge.log");
  WriteBytes(tooBig, LogOfSize(calllog::kLogMaxLength));
  td::AnswerFileDialog(tooBig);
  calllog::OpenLog(main);

  // The file that is too large gives two messages, one from reading it and one from OpenLog, while
  // feeds.log gives only OpenLog's.
  EXPECT_EQ(BoxTexts(), (Lines{"Save current changes in DEFAULT.LOG?", "Could not read file feeds.log",
                               "Log file too large - can not open.", "Could not read file huge.log"}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(LogPath.empty());
  EXPECT_EQ(Caption(), "Vantu - (Untitled)");
  EXPECT_EQ(LogDirty, 0);
}

// Yes to the create question makes the file, empty, and the current log.
TEST_F(CallLogTest, OpenWithANewNameCreatesTheEmptyLog) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  StartOn("first.log", std::string(kRowA) + "\n");
  const std::string fresh = TempFile("nosuch.log");
  td::AnswerFileDialog(fresh);
  td::AnswerMessageBox(IDYES);  // "This file does not exist. Do you want to create it?"
  td::ClearMessageBoxesShown();
  calllog::OpenLog(main);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("create it?"), std::string::npos);
  EXPECT_TRUE(FileExists(fresh));
  EXPECT_EQ(ReadBytes(fresh), "");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(LogPath, fresh);
  EXPECT_EQ(Caption(), "Vantu - nosuch.log");
  // AutoSaveLog is 1, so this row is written at once. It goes to the new file, and the log that
  // was open before keeps its bytes.
  AppendLogRow(main, kRowB);
  EXPECT_EQ(ReadBytes(fresh), std::string(kRowB) + "\n");
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n");
}

// ---- Two faults the log files must not have -----------------------------------

// The previous log stays whole when a save cannot be completed: here the
// process may not write files larger than 4 KiB.
TEST_F(CallLogTest, FailedSaveLeavesThePreviousFileWhole) {
  const std::string before = std::string(kRowA) + "\n" + kRowB + "\n";
  StartOn("kept.log", before);
  // Adds 200 * 42 = 8400 bytes, well past the 4096 allowed below. AutoSaveLog is not set, so the
  // rows stay in the list and the file still holds the first two.
  for (int i = 0; i < 200; ++i) AppendLogRow(main, kRowA);

  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered; an unprivileged process could not raise the hard limit again.
  small.rlim_cur = 4096;
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that SaveLog can handle.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = SaveLog(main);
  // Restored before the checks, so that the limit applies to the save alone and not to the test
  // program's own output.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(BoxTexts(), (Lines{"Could not write file kept.log."}));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(LogDirty, 1);
  // No temporary file is left behind beside the log.
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    // rfind from position 0 can match only at the start of the name, so npos means that the name
    // does not begin with the temporary file's prefix.
    EXPECT_EQ(entry.path().filename().string().rfind("kept.log.tmp-", 0), std::string::npos) << entry.path();
  }
}

// A current log that exists but was not read is never replaced by the list's
// rows alone; the rows stay unsaved until Save As puts them elsewhere.
TEST_F(CallLogTest, LogThatWasTooLargeToReadIsNotOverwritten) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  const std::string big = LogOfSize(calllog::kLogMaxLength);
  StartOn("big.log", big);
  // The first box comes from reading the file and the second from starting on a log that could not
  // be read.
  EXPECT_EQ(BoxTexts(), (Lines{"Log file too large - can not open.", "File big.log cannot be read."}));
  td::ClearMessageBoxesShown();

  AppendLogRow(main, kRowA);
  const auto& refusal = td::MessageBoxesShown().at(0);
  EXPECT_EQ(refusal.text,
            "File big.log could not be read, so it is not overwritten. Use Save As to save the log "
            "under another name.");
  EXPECT_EQ(refusal.caption, "Vantu");
  EXPECT_EQ(refusal.flags, MB_OK | MB_ICONEXCLAMATION);
  // An explicit save is refused just as the automatic one was. Writing would replace the big file
  // with a single row.
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(ReadBytes(path), big);
  EXPECT_EQ(LogDirty, 1);

  const std::string elsewhere = TempFile("elsewhere.log");
  td::AnswerFileDialog(elsewhere);
  EXPECT_EQ(SaveLogAs(main), 1);
  EXPECT_EQ(ReadBytes(elsewhere), std::string(kRowA) + "\n");
  EXPECT_EQ(LogDirty, 0);
  // The new file is known to match the list, so automatic saving works again after Save As.
  AppendLogRow(main, kRowB);  // saved at once, to the new file
  EXPECT_EQ(ReadBytes(elsewhere), std::string(kRowA) + "\n" + kRowB + "\n");
  EXPECT_EQ(ReadBytes(path), big);
}

TEST_F(CallLogTest, NamedPipeAsTheLogIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = TempFile("calls.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for reading normally waits until something opens it for writing, and nothing
  // does here.
  Start(fifo);  // a blocking open would never return here
  EXPECT_EQ(BoxTexts(), (Lines{"File calls.fifo cannot be read."}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(SaveLog(main), 0);  // not replaced by a file of the list's rows
  struct stat info {};
  // stat looks at the path without opening it, so the check cannot block. The path must still be a
  // pipe, not a regular file put in its place.
  ASSERT_EQ(stat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(CallLogTest, DefaultLogWithDataAfterANulIsNotOverwritten) {
  // The length is given because a string built from the literal alone would stop at the NUL and be
  // empty.
  const std::string odd = std::string(kRowA) + "\n" + std::string("\0", 1) + kRowB + "\n";
  WriteBytes(DataFile("DEFAULT.LOG"), odd);
  Start();
  // Reading ends at the NUL, so the second row never reaches the list. Saving the list would drop
  // it from the file, which is why SaveLog refuses.
  EXPECT_EQ(Rows(), (Lines{kRowA}));
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), odd);
  // The refused save marks nothing unsaved: the row came from the file.
  EXPECT_EQ(LogDirty, 0);
}

// ---- Logs of any size, and saves that must not happen ------------------------

ino_t InodeOf(const std::string& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0);
  return info.st_ino;
}

// Years of calls: the log is read whole, and a new row is added to the file
// as it stands rather than by writing all the others again.
TEST_F(CallLogTest, HundredThousandRowLogIsReadWholeAndNewRowsAreAppended) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  std::string log;
  for (int i = 0; i < 100000; ++i) log += std::string(kRowA) + "\n";
  // The log is 100000 * 42 = 4,200,000 bytes. No box is expected on reading it, so this size lies
  // below the warning length.
  WriteBytes(DataFile("DEFAULT.LOG"), log);
  const ino_t before = InodeOf(DataFile("DEFAULT.LOG"));
  Start();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Rows().size(), 100000u);
  EXPECT_EQ(SelectedRow(), 99999);

  AppendLogRow(main, kRowB);
  EXPECT_EQ(InodeOf(DataFile("DEFAULT.LOG")), before);
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), log + kRowB + "\n");
  EXPECT_EQ(LogDirty, 0);
}

// Only the first row added after reading such a file needs the line end,
// whatever file was saved to before.
TEST_F(CallLogTest, LastLineWithoutALineEndGetsOneBeforeTheNewRow) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  // The file ends right after the row's last character. Appending without a line feed first would
  // join the new row to that line.
  StartOn("open.log", kRowA);
  AppendLogRow(main, kRowB);
  AppendLogRow(main, kRowA);
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n" + kRowB + "\n" + kRowA + "\n");

  const std::string other = TempFile("other.log");
  WriteBytes(other, kRowB);
  td::AnswerFileDialog(other);
  calllog::OpenLog(main);
  // The missing line end is tracked for the current file: open.log no longer needs one, but
  // other.log does after being opened.
  AppendLogRow(main, kRowA);
  EXPECT_EQ(ReadBytes(other), std::string(kRowB) + "\n" + kRowA + "\n");
}

TEST_F(CallLogTest, SaveIsRefusedRatherThanWriteAFileThatReadingRefuses) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  // The row adds 10 characters and a line feed, so the file would end 6 bytes past the maximum and
  // could not be opened again.
  const std::string big = LogOfSize(calllog::kLogMaxLength - 5);
  StartOn("big.log", big);
  td::ClearMessageBoxesShown();
  AppendLogRow(main, "0123456789");
  EXPECT_EQ(BoxTexts(), (Lines{"Could not write file big.log."}));
  EXPECT_EQ(ReadBytes(path), big);
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(CallLogTest, ReadOnlyLogIsNeverWritten) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  StartOn("ro.log", std::string(kRowA) + "\n");
  // Replacing a file by renaming another over it needs write permission on the folder only, so the
  // log's own mode has to be respected separately.
  chmod(path.c_str(), 0444);
  td::ClearMessageBoxesShown();
  AppendLogRow(main, kRowB);
  td::AnswerFileDialog(path);
  td::AnswerMessageBox(IDYES);  // replace it? Still not.
  EXPECT_EQ(SaveLogAs(main), 0);
  Lines texts = BoxTexts();
  // Save As may first ask whether to replace the existing file. That question is removed, which
  // leaves the two failures: SaveLog's text ends in a period and SaveLogAs's does not.
  std::erase_if(texts, [](const std::string& t) { return t.find("replace it?") != std::string::npos; });
  EXPECT_EQ(texts, (Lines{"Could not write file ro.log.", "Could not write file ro.log"}));
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n");
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(CallLogTest, LogChangedByAnotherProgramIsNotOverwritten) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  StartOn("shared.log", std::string(kRowA) + "\n");
  const std::string edited = std::string(kRowA) + "\n" + kRowA + "\n";
  // Changes the file after it was read into the list. An automatic save that went ahead would mix
  // its row into the other program's version or wipe that version out.
  WriteBytes(path, edited);
  td::ClearMessageBoxesShown();
  AppendLogRow(main, kRowB);
  EXPECT_EQ(BoxTexts(), (Lines{"File shared.log was changed by another program, so it is not "
                               "overwritten. Use Save As to save the log under another name."}));
  EXPECT_EQ(ReadBytes(path), edited);
  EXPECT_EQ(LogDirty, 1);
}

// A refused save of a log that was not read leaves nothing to ask about.
TEST_F(CallLogTest, RefusedSaveOfAnEmptyListMarksNothingUnsaved) {
  WriteBytes(DataFile("DEFAULT.LOG"), LogOfSize(calllog::kLogMaxLength));
  Start();
  // The list is empty and the file was not read, so the save is refused. LogDirty must stay 0, or
  // closing would ask about changes that do not exist.
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(LogDirty, 0);
  td::ClearMessageBoxesShown();
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(CallLogTest, DataFolderThatCannotBeMadeIsNamed) {
  AddIni("[General Settings]\nAutoSaveLog=1");
  std::filesystem::create_directories(root + "/data");
  // A regular file under the folder's name makes creating the folder fail. The message then names
  // the folder and is the only one shown.
  WriteBytes(root + "/data/vantu", "a file where the folder belongs");
  Start();
  td::ClearMessageBoxesShown();
  AppendLogRow(main, kRowA);
  EXPECT_EQ(BoxTexts(), (Lines{"Could not create folder " + root + "/data/vantu for the call log."}));
  EXPECT_EQ(LogDirty, 1);
}

TEST_F(CallLogTest, StartUpRemovesTheTemporaryACrashedSaveLeft) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it copied from the test program.
  if (ended == 0) _exit(0);
  // Waiting also removes the ended child from the process table. Until then its id would still
  // count as an existing process.
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  // The temporary's name carries the id of the process that wrote it. This id belongs to a process
  // that has ended, so the file is a leftover and not a save in progress.
  const std::string leftover = DataFile("DEFAULT.LOG") + ".tmp-" + std::to_string(ended) + "-1";
  WriteBytes(leftover, std::string(kRowA) + "\n");
  Start();
  EXPECT_FALSE(FileExists(leftover));
}

// What a stop signal relies on: unsaved rows saved without a message when
// that is safe, and left alone when it is not.
TEST_F(CallLogTest, UnsavedRowsAreSavedQuietlyOnlyWhenThatIsSafe) {
  StartOn("quiet.log", std::string(kRowA) + "\n");
  AppendLogRow(main, kRowB);
  td::ClearMessageBoxesShown();
  EXPECT_TRUE(calllog::SaveUnsavedRowsIfSafe(main));
  EXPECT_EQ(ReadBytes(path), std::string(kRowA) + "\n" + kRowB + "\n");
  EXPECT_EQ(LogDirty, 0);

  AppendLogRow(main, kRowA);
  // Another program's content is now in the file, so the second call must return false and keep
  // the row marked as unsaved.
  WriteBytes(path, "changed elsewhere\n");
  EXPECT_FALSE(calllog::SaveUnsavedRowsIfSafe(main));
  EXPECT_EQ(ReadBytes(path), "changed elsewhere\n");
  EXPECT_EQ(LogDirty, 1);
  // Covers both calls: neither the save nor the refusal may show a box, as there may be nobody to
  // answer it.
  EXPECT_TRUE(BoxTexts().empty());
}

// ---- The list's keyboard -----------------------------------------------------

WindowProc MainProc = nullptr;
std::vector<WPARAM> CommandsSeen;
// Put in front of the window's own procedure to note the commands it receives. Each message is
// still passed on, so the window behaves as usual. A window procedure is a plain function, so the
// list is kept in a global.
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
  // Exactly one command arrives, and its whole wParam equals IDM_DIAL, so the high word is zero.
  EXPECT_EQ(CommandsSeen, (std::vector<WPARAM>{IDM_DIAL}));

  SetFocus(list);
  td::PressKey(list, VK_TAB);
  td::RunPending();
  EXPECT_EQ(GetFocus(), GetDlgItem(main, IDC_PAGING_BUTTON));
  // Gives the window its own procedure back before the fixture takes it down.
  SetWindowProc(main, MainProc);
}

}  // namespace
