/*
 * Tests the desktop entry that starts the program with the session: its path, its text, its
 * writing and its removal. The fixture points XDG_CONFIG_HOME at a new temporary folder, and the
 * functions under test find their path from there, so the user's own autostart entry is left
 * alone. Failures are expected as a false result with a message in the error string.
 */
#include "desktop/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class AutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must be a writable array and not a pointer to a literal, because mkdtemp puts the folder
    // name it chose in place of the X characters.
    char pattern[] = "/tmp/vantu-autostart-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root_;
};

TEST_F(AutostartTest, EntryIsWrittenWhereTheSessionLooksAndRemovedAgain) {
  EXPECT_EQ(desktop::AutostartEntryPath(), root_ + "/config/autostart/vantu.desktop");
  EXPECT_FALSE(desktop::AutostartEntryExists());
  std::string error;
  ASSERT_TRUE(desktop::WriteAutostartEntry("/usr/bin/vantu", &error)) << error;
  EXPECT_TRUE(desktop::AutostartEntryExists());
  const std::string text = Read(desktop::AutostartEntryPath());
  EXPECT_NE(text.find("\nExec=/usr/bin/vantu --autostart\n"), std::string::npos) << text;
  ASSERT_TRUE(desktop::RemoveAutostartEntry(&error)) << error;
  EXPECT_FALSE(desktop::AutostartEntryExists());
  EXPECT_TRUE(desktop::RemoveAutostartEntry(&error)) << "removing what is gone is no failure";
}

TEST_F(AutostartTest, ProgramPathsWithReservedCharactersAreQuoted) {
  // Traced for the two hard characters: $ becomes \$ by quoting and \\$ by the string escapes,
  // while a single backslash becomes two and then four.
  const std::string text = desktop::AutostartEntryText("/home/a b/100%/$x\\y/vantu");
  // Quoted, with $ and \ escaped inside the quotes, % doubled, and each
  // backslash doubled again for the entry's string escapes.
  EXPECT_NE(text.find("\nExec=\"/home/a b/100%%/\\\\$x\\\\\\\\y/vantu\" --autostart\n"), std::string::npos)
      << text;
}

TEST_F(AutostartTest, UnwritableFolderIsReportedNotIgnored) {
  fs::create_directories(root_ + "/config");
  // A plain file under the folder's name makes the write fail for root as well, which taking away
  // permissions would not do.
  std::ofstream(root_ + "/config/autostart") << "a file where the folder belongs";
  std::string error;
  EXPECT_FALSE(desktop::WriteAutostartEntry("/usr/bin/vantu", &error));
  EXPECT_NE(error.find(root_ + "/config/autostart"), std::string::npos) << error;
}

TEST_F(AutostartTest, EntryPassesTheDesktopEntryValidator) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup-deps test installs it)";
  std::string error;
  // The space in this path brings the quoted form of the Exec line before the validator too.
  ASSERT_TRUE(desktop::WriteAutostartEntry("/opt/my programs/vantu", &error)) << error;
  const std::string command = "desktop-file-validate '" + desktop::AutostartEntryPath() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose gives the exit status of the command, and 0 means the validator accepted the entry.
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

}  // namespace
