// Two Vantus on one DEFAULT.LOG: the real program in a child process holds
// the log and saves its calls; the Vantu of this test process, started on the
// same data folder, must never overwrite them.
#include "calllog/call_log.h"
#include "settings/settings.h"
#include "tests/app/monitor_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/pty_modem.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace td = testing_driver;
using Lines = std::vector<std::string>;

namespace {

const char* kOwnRow = "04/18/26\t 8:02 pm\tPRIVATE\tPRIVATE";

using test_support::WaitFor;

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class TwoVantusTest : public MonitorTest {
 protected:
  void TearDown() override {
    test_support::Kill(other_);
    MonitorTest::TearDown();
  }

  // The other Vantu: its own settings, the same data folder, and a
  // pseudo-terminal as its modem; AutoSaveLog on, no Incoming Call box.
  void StartOtherVantu() {
    ASSERT_TRUE(modem_.IsOpen());
    const std::string config = root + "/other-config";
    std::filesystem::create_directories(config + "/vantu");
    WriteBytes(config + "/vantu/VANTU.INI", "[Serial Devices]\nCOM1=" + modem_.DevicePath() +
                                                "\n[General Settings]\nAutoSaveLog=1\nIncomingBoxOn=0\n");
    other_ = test_support::Spawn({VANTU_PROGRAM},
                                 {"HOME=" + root, "XDG_CONFIG_HOME=" + config,
                                  "XDG_DATA_HOME=" + root + "/data", "QT_QPA_PLATFORM=offscreen"},
                                 false);
    ASSERT_GT(other_.pid, 0);
    // The port is open once the modem hears the init string.
    std::string heard;
    ASSERT_TRUE(modem_.WaitForInitString(heard)) << heard;
  }

  // A call on the other Vantu's line, and the wait until its row is saved.
  void CallTheOtherVantu(const char* callText, int rowsAfter) {
    ASSERT_TRUE(modem_.Ring(callText));
    ASSERT_TRUE(WaitFor([&] { return LineCount(ReadBytes(DataFile("DEFAULT.LOG"))) == rowsAfter; }))
        << ReadBytes(DataFile("DEFAULT.LOG"));
  }

  int StopOtherVantu() {
    kill(other_.pid, SIGTERM);
    return test_support::WaitForExit(other_, 30);
  }

  test_support::PtyModem modem_;
  test_support::Child other_;
};

TEST_F(TwoVantusTest, SecondVantuNeverOverwritesTheLogTheFirstHolds) {
  ASSERT_NO_FATAL_FAILURE(StartOtherVantu());
  ASSERT_NO_FATAL_FAILURE(CallTheOtherVantu("0418 1926 5551234567 SMITH JOHN", 1));
  const std::string first = ReadBytes(DataFile("DEFAULT.LOG"));

  AddIni("[General Settings]\nAutoSaveLog=1");
  Start();
  EXPECT_EQ(BoxTexts(), (Lines{"File DEFAULT.LOG is in use by another Vantu. Its rows are shown "
                               "here, but new rows are not saved to it: use Save As to save them "
                               "under another name."}));
  EXPECT_EQ(Rows().size(), 1u);  // the first one's rows are shown

  td::ClearMessageBoxesShown();
  AppendLogRow(main, kOwnRow);
  const std::string inUse =
      "File DEFAULT.LOG is in use by another Vantu, so it is not overwritten. Use Save As to save "
      "the log under another name.";
  EXPECT_EQ(BoxTexts(), (Lines{inUse}));
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), first);
  EXPECT_EQ(LogDirty, 1);

  // The first one goes on saving its calls.
  ASSERT_NO_FATAL_FAILURE(CallTheOtherVantu("0418 1930 5559876543 JONES MARY", 2));
  const std::string both = ReadBytes(DataFile("DEFAULT.LOG"));
  EXPECT_EQ(both.compare(0, first.size(), first), 0);
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(StopOtherVantu(), 0);

  // Its lock is gone with it, but the file now holds rows this one has not
  // read: still not overwritten.
  td::ClearMessageBoxesShown();
  EXPECT_EQ(SaveLog(main), 0);
  EXPECT_EQ(BoxTexts(), (Lines{"File DEFAULT.LOG was changed by another program, so it is not "
                               "overwritten. Use Save As to save the log under another name."}));
  EXPECT_EQ(ReadBytes(DataFile("DEFAULT.LOG")), both);

  const std::string elsewhere = TempFile("mine.log");
  td::AnswerFileDialog(elsewhere);
  EXPECT_EQ(SaveLogAs(main), 1);
  EXPECT_EQ(ReadBytes(elsewhere), first + kOwnRow + "\n");
  EXPECT_EQ(LogDirty, 0);
}

}  // namespace
