// Unsaved rows kept in the recovery file beside the log, and taken back by
// the next start after a Vantu that did not save them ended.
#include "calllog/call_log.h"
#include "calllog/recovery_file.h"
#include "files/file_calls.h"
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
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

// A disk that is full for a moment, with room for so many bytes more; or a
// device that refuses to flush.
struct DiskFault {
  const char* what;
  long room;  // bytes written before the disk is full; < 0: no limit
  bool fsyncRefused;
};
DiskFault currentFault{"", -1, false};

ssize_t WriteOnFaultyDisk(int fd, const void* data, std::size_t count) {
  if (currentFault.room < 0) return write(fd, data, count);
  if (currentFault.room == 0) {
    errno = ENOSPC;
    return -1;
  }
  const std::size_t taken = std::min(count, static_cast<std::size_t>(currentFault.room));
  currentFault.room -= static_cast<long>(taken);
  return write(fd, data, taken);
}

int FsyncOnFaultyDisk(int fd) {
  if (!currentFault.fsyncRefused) return fsync(fd);
  errno = EIO;
  return -1;
}

// Calls that came while the file could not be written are in it once it can
// be again, so a kill then loses none of them; the status line says so once
// when it fails, and once when it works again.
TEST_F(RecoveryTest, AfterAFailedWriteTheWholeUnsavedSetIsWrittenAnew) {
  const DiskFault faults[] = {
      {"a full disk", 0, false},
      {"half a row, then a full disk", 20, false},
      {"a refused flush", -1, true},
  };
  const std::string failing = "Unsaved calls cannot be kept in " + Recovery() + ": ";
  for (const DiskFault& fault : faults) {
    SCOPED_TRACE(fault.what);
    std::filesystem::remove(Recovery());
    Start();
    AppendLogRow(main, kRowA);
    currentFault = fault;
    files::SetFileCalls({WriteOnFaultyDisk, FsyncOnFaultyDisk, ftruncate});
    AppendLogRow(main, kRowB);
    EXPECT_EQ(Status().substr(0, failing.size()), failing);
    SetDlgItemText(main, IDC_STATUS, "a call's text");
    AppendLogRow(main, "C");
    EXPECT_EQ(Status(), "a call's text") << "said once";

    files::SetFileCalls(files::SystemFileCalls());
    AppendLogRow(main, "D");
    EXPECT_EQ(Status(), "Unsaved calls are kept in " + Recovery() + " again");
    EXPECT_EQ(ReadBytes(Recovery()), std::string(kRowA) + "\n" + kRowB + "\nC\nD\n");
    Crash();
    Start();
    EXPECT_EQ(Rows(), (Lines{kRowA, kRowB, "C", "D"}));
    td::AnswerMessageBox(IDNO);  // let go, for the next case
    td::CloseWindow(main);
    td::RunPending();
  }
}

}  // namespace
