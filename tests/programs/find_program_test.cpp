// The program a command line names, found as execvp finds it.
#include "programs/find_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every test gets its own temporary tree: bin and other both hold an executable "runs", so a
// result shows which folder was searched first, and bin also holds "plain", which has no execute
// permission.
class FindProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/find-program-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern has to be a writable string and names the
    // real folder only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root + "/bin");
    fs::create_directories(root + "/other");
    File("bin/runs", fs::perms::owner_all);
    File("bin/plain", fs::perms::owner_read | fs::perms::owner_write);
    File("other/runs", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root); }
  void File(const std::string& name, fs::perms perms) {
    std::ofstream(root + "/" + name) << "#!/bin/sh\n";
    fs::permissions(root + "/" + name, perms);
  }
  std::string root;
};

TEST_F(FindProgramTest, NamesWithASlashAreThatFileOthersAreLookedForInPath) {
  // The first folder doesn't exist and must be skipped over; bin then comes before other, so
  // "runs" resolves to the copy in bin.
  const std::string path = root + "/nowhere:" + root + "/bin:" + root + "/other";
  EXPECT_EQ(programs::FindProgram("runs", path), root + "/bin/runs");
  EXPECT_EQ(programs::FindProgram(root + "/other/runs", path), root + "/other/runs");
  EXPECT_EQ(programs::FindProgram("plain", path), "") << "not executable";
  EXPECT_EQ(programs::FindProgram(root + "/bin/plain", path), "");
  EXPECT_EQ(programs::FindProgram(root + "/bin", path), "") << "a folder";
  EXPECT_EQ(programs::FindProgram("missing", path), "");
  EXPECT_EQ(programs::FindProgram("", path), "");
}

}  // namespace
