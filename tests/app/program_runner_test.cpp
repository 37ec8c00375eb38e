// The runner of the OnCall program on real processes: a full queue names
// the run it drops, one run's output and the file it goes to stay bounded.
#include "app/program_runner.h"
#include "app/program_log.h"
#include "tests/support/child_process.h"
#include "tests/support/qt_loop_wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

// Each test works in a temporary folder of its own, which holds the program log and whatever the
// shell commands write. Tests of the runner collect its callback texts in reports and turn the Qt
// loop until the runs are over.
class ProgramRunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/program-runner-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }
  app::ProgramJob Job(std::vector<std::string> words, std::string about) {
    // The third value reaches the program's standard input, as the cat in the output test shows.
    return {"OnCall", std::move(words), "the call's lines\n", std::move(about)};
  }
  std::string LogPath() const { return root + "/programs.txt"; }
  std::string root;
  std::vector<std::string> reports;
};

TEST_F(ProgramRunnerTest, RunsBeyondTheQueueAreNamedAndTheWaitingOnesRunInTurn) {
  app::ProgramLimits limits;
  // With one run going and one waiting, call 1 starts, call 2 queues and call 3 finds no room.
  limits.maxRunning = 1;
  limits.maxWaiting = 1;
  app::ProgramRunner runner(
      LogPath(), [&](const std::string& text) { reports.push_back(text); }, limits);
  const std::string marks = root + "/marks";
  // The sleep keeps call 1 running while the others are handed in; were call 2 started beside it,
  // "second" would be written first.
  runner.run(Job({"/bin/sh", "-c", "sleep 1; echo first >> '" + marks + "'"}, "call 1"));
  runner.run(Job({"/bin/sh", "-c", "echo second >> '" + marks + "'"}, "call 2"));
  runner.run(Job({"/bin/sh", "-c", "echo third >> '" + marks + "'"}, "call 3"));
  // No loop has turned yet, so the refusal is reported from within run() itself.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "OnCall program sh not run: 1 runs already wait");
  EXPECT_NE(ReadFile(LogPath()).find("OnCall program /bin/sh for call 3 not run"), std::string::npos);
  // Both counts are needed, as a job still queued does not show in running().
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return runner.running() + runner.waiting() == 0; }));
  EXPECT_EQ(ReadFile(marks), "first\nsecond\n");
}

TEST_F(ProgramRunnerTest, OneRunsOutputIsCutAndItsStandardInputReadToTheEnd) {
  app::ProgramLimits limits;
  limits.maxOutputPerRun = 100;
  app::ProgramRunner runner(
      LogPath(), [&](const std::string& text) { reports.push_back(text); }, limits);
  // Far more than a pipe holds: the runner keeps reading, so it never blocks.
  runner.run(Job({"/bin/sh", "-c", "cat; head -c 1000000 /dev/zero | tr '\\0' x"}, "a call"));
  // cat ends only at the end of its input, so finishing also proves that standard input was
  // closed.
  ASSERT_TRUE(test_support::RunQtLoopUntil([&] { return runner.running() == 0; }));
  const std::string log = ReadFile(LogPath());
  EXPECT_NE(log.find("for a call ended\nthe call's lines\nxxx"), std::string::npos) << log.substr(0, 300);
  EXPECT_NE(log.find("[the rest of its output was not kept]"), std::string::npos);
  EXPECT_LT(log.size(), 400u);
  // The cut is noted in the log file only, not through the callback.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProgramRunnerTest, TheFileIsRenamedOnceItWouldPassItsLimitAndAFailedWriteIsTold) {
  // Lines of 61 and 31 bytes make 92, within the limit of 100; the next 31 would make 123, so the
  // file is renamed first and the third line starts a new one.
  EXPECT_EQ(app::AppendProgramLog(LogPath(), std::string(60, 'a') + "\n", 100), "");
  EXPECT_EQ(app::AppendProgramLog(LogPath(), std::string(30, 'b') + "\n", 100), "");
  EXPECT_EQ(app::AppendProgramLog(LogPath(), std::string(30, 'c') + "\n", 100), "");
  EXPECT_EQ(ReadFile(LogPath()), std::string(30, 'c') + "\n");
  EXPECT_EQ(ReadFile(root + "/programs.old.txt"), std::string(60, 'a') + "\n" + std::string(30, 'b') + "\n");
  const std::string error = app::AppendProgramLog(root + "/no-folder/programs.txt", "x\n", 100);
  EXPECT_NE(error.find("cannot write " + root + "/no-folder/programs.txt"), std::string::npos) << error;
}

}  // namespace
