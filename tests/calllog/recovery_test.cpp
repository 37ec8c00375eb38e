// Unsaved rows kept in the recovery file beside the log, and taken back by
// the next start after a Vantu that did not save them ended.
#include "calllog/call_log.h"
#include "calllog/recovery_file.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

const char* kRowA = "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
const char* kRowB = "04/18/26\t 8:02 pm\tPRIVATE\tPRIVATE";

class RecoveryTest : public MonitorTest {
 protected:
  std::string Recovery(const char* suffix = ".recover") const { return DataFile("DEFAULT.LOG") + suffix; }
  std::string Status() const { return td::Text(GetDlgItem(main, IDC_STATUS)); }
  // What a crash leaves: the window gone without its shutdown, the files as
  // they were.
  void Crash() {
    calllog::ResetRecovery();
    calllog::ResetLogState();
    DestroyWindow(main);
    main = nullptr;
  }
};

TEST_F(RecoveryTest, UnsavedRowsAreKeptAsTheyComeAndASaveEmptiesTheFile) {
  WriteBytes(DataFile("DEFAULT.LOG"), "old\n");
  Start();
  EXPECT_FALSE(FileExists(Recovery())) << "made only for a row to keep";
  AppendLogRow(main, kRowA);
  AppendLogRow(main, "M\xC3\x9CLLER");
  EXPECT_EQ(ReadBytes(Recovery()), std::string(kRowA) + "\nM\xDCLLER\n") << "bytes as the log holds them";
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), "old\n") << "the log changes only when saved";
  ASSERT_EQ(SaveLog(main), 1);
  EXPECT_EQ(ReadBytes(Recovery()), "");
  AppendLogRow(main, kRowB);
  EXPECT_EQ(ReadBytes(Recovery()), std::string(kRowB) + "\n");
  // Let go at the close question: nothing is left to recover.
  td::AnswerMessageBox(IDNO);
  td::CloseWindow(main);
  td::RunPending();
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(FileExists(Recovery()));
}

TEST_F(RecoveryTest, RowsLeftByAnEndedVantuComeBackOnceAsUnsavedRows) {
  WriteBytes(DataFile("DEFAULT.LOG"), "old\n");
  Start();
  AppendLogRow(main, kRowA);
  AppendLogRow(main, kRowB);
  Crash();

  Start();
  EXPECT_EQ(Rows(), (Lines{"old", kRowA, kRowB}));
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(LogDirty, 1);
  // After the modem's state, which the modem's own news then keeps it with.
  EXPECT_EQ(Status(), "Modem disconnected - waiting for it - 2 unsaved calls recovered");
  EXPECT_TRUE(BoxTexts().empty());
  // Still unsaved, so still kept: a second crash loses nothing either.
  AppendLogRow(main, "new");
  Crash();

  Start();
  EXPECT_EQ(Rows(), (Lines{"old", kRowA, kRowB, "new"}));
  ASSERT_EQ(SaveLog(main), 1);
  Crash();
  Start();
  EXPECT_EQ(Rows(), (Lines{"old", kRowA, kRowB, "new"})) << "saved rows never come back";
  EXPECT_EQ(LogDirty, 0);
  EXPECT_EQ(Status(), "Modem disconnected - waiting for it");
}

TEST_F(RecoveryTest, AFileARunningVantuHoldsIsLeftAndANumberedOneIsUsed) {
  WriteBytes(Recovery(), std::string(kRowA) + "\n");
  const int held = open(Recovery().c_str(), O_RDWR);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  Start();
  EXPECT_TRUE(Rows().empty());
  AppendLogRow(main, kRowB);
  EXPECT_EQ(ReadBytes(Recovery()), std::string(kRowA) + "\n");
  EXPECT_EQ(ReadBytes(Recovery(".2.recover")), std::string(kRowB) + "\n");
  close(held);  // that Vantu ended without saving

  // The same log again, the row of this Vantu let go: the leftover comes back.
  td::AnswerMessageBox(IDNO);
  td::AnswerFileDialog(DataFile("DEFAULT.LOG"));
  td::ClickMenu(main, IDM_OPEN);
  EXPECT_EQ(Rows(), (Lines{kRowA}));
  EXPECT_EQ(Status(), "Modem disconnected - waiting for it - 1 unsaved call recovered");
}

TEST_F(RecoveryTest, AFileThatCannotBeReadIsNamedAndLeftInPlace) {
  std::filesystem::create_directories(Recovery());
  Start();
  EXPECT_EQ(BoxTexts(), (Lines{"The unsaved calls kept in " + Recovery() +
                               " cannot be read. The file is left as it is."}));
  AppendLogRow(main, kRowA);
  EXPECT_TRUE(std::filesystem::is_directory(Recovery()));
  EXPECT_EQ(ReadBytes(Recovery(".2.recover")), std::string(kRowA) + "\n");
}

// Rows follow the log: Save As to a file that cannot be written keeps them
// beside the new name; an untitled log keeps them in the data folder.
TEST_F(RecoveryTest, RowsFollowTheCurrentLog) {
  Start();
  td::ClickMenu(main, IDM_NEW);
  AppendLogRow(main, kRowA);
  const std::string untitled = DataFile("UNTITLED.LOG.recover");
  EXPECT_EQ(ReadBytes(untitled), std::string(kRowA) + "\n");
  const std::string other = TempFile("calls.log");
  std::filesystem::create_directories(other);  // the save fails
  td::AnswerFileDialog(other);
  td::AnswerMessageBox(IDYES);
  EXPECT_EQ(SaveLogAs(main), 0);
  EXPECT_FALSE(FileExists(untitled));
  EXPECT_EQ(ReadBytes(other + ".recover"), std::string(kRowA) + "\n");
  EXPECT_EQ(LogDirty, 1);
}

}  // namespace
