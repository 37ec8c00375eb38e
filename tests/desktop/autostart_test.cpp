/*
 * Checks the desktop entry that starts Vantu with the session: its path, its text, writing and
 * removing it, the log remembered for it, and telling a build folder from an installed program.
 * Every test gets a fresh folder under /tmp and points XDG_CONFIG_HOME into it, so the entry of
 * the person running the tests is left alone. The last test hands a written entry to
 * desktop-file-validate where that is installed.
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
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array. The config folder is not created here, so writing the entry has to create the folders
    // it needs.
    char pattern[] = "/tmp/vantu-autostart-XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A file that cannot be opened gives an empty string, and the check on its text then fails.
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
  ASSERT_TRUE(desktop::WriteAutostartEntry("/usr/bin/vantu", "", &error)) << error;
  EXPECT_TRUE(desktop::AutostartEntryExists());
  const std::string text = Read(desktop::AutostartEntryPath());
  // The line breaks at both ends pin the whole line, so an extra argument would fail too.
  EXPECT_NE(text.find("\nExec=/usr/bin/vantu --autostart\n"), std::string::npos) << text;
  ASSERT_TRUE(desktop::RemoveAutostartEntry(&error)) << error;
  EXPECT_FALSE(desktop::AutostartEntryExists());
  EXPECT_TRUE(desktop::RemoveAutostartEntry(&error)) << "removing what is gone is no failure";
}

TEST_F(AutostartTest, ProgramAndLogPathsWithReservedCharactersAreQuoted) {
  // The dollar sign becomes \$ by quoting and \\$ in the file; the one backslash becomes two and
  // then four. The literal below doubles each of them once more for C++.
  const std::string text = desktop::AutostartEntryText("/home/a b/100%/$x\\y/vantu", "/home/a b/calls.log");
  // Quoted, with $ and \ escaped inside the quotes, % doubled, and each
  // backslash doubled again for the entry's string escapes.
  EXPECT_NE(
      text.find("\nExec=\"/home/a b/100%%/\\\\$x\\\\\\\\y/vantu\" --autostart \"/home/a b/calls.log\"\n"),
      std::string::npos)
      << text;
}

// The log goes into the entry as the start named it, made absolute: the
// session starts the entry in a folder of its own.
TEST_F(AutostartTest, TheStartedLogIsKeptAbsolute) {
  struct Case {
    std::string named, kept;
  } const cases[] = {
      {"", ""},
      {"/home/a/calls.log", "/home/a/calls.log"},
      {"calls/../2026.log", fs::current_path().string() + "/2026.log"},
  };
  for (const Case& c : cases) {
    desktop::RememberStartedLog(c.named);
    EXPECT_EQ(desktop::StartedLog(), c.kept) << c.named;
  }
  // The remembered log outlives the test object, so it is emptied for the tests that follow.
  desktop::RememberStartedLog("");
}

TEST_F(AutostartTest, AProgramInABuildFolderIsToldFromAnInstalledOne) {
  fs::create_directories(root_ + "/build/app");
  // CMakeCache.txt marks the build folder, and it is found from the folder itself and from one
  // below. The temporary stream closes at the end of the statement, so the file is there for the
  // next line.
  std::ofstream(root_ + "/build/CMakeCache.txt") << "# a build folder\n";
  EXPECT_EQ(desktop::BuildFolderOf(root_ + "/build/app/vantu"), root_ + "/build");
  EXPECT_EQ(desktop::BuildFolderOf(root_ + "/build/vantu"), root_ + "/build");
  EXPECT_EQ(desktop::BuildFolderOf(root_ + "/installed/bin/vantu"), "");
  EXPECT_EQ(desktop::BuildFolderOf("/usr/bin/vantu"), "");
}

TEST_F(AutostartTest, UnwritableFolderIsReportedNotIgnored) {
  fs::create_directories(root_ + "/config");
  // A plain file in the folder's place makes the write fail even for root, whom permission bits
  // would not stop.
  std::ofstream(root_ + "/config/autostart") << "a file where the folder belongs";
  std::string error;
  EXPECT_FALSE(desktop::WriteAutostartEntry("/usr/bin/vantu", "", &error));
  EXPECT_NE(error.find(root_ + "/config/autostart"), std::string::npos) << error;
}

TEST_F(AutostartTest, EntryPassesTheDesktopEntryValidator) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup-deps test installs it)";
  std::string error;
  // Both paths contain spaces, so the validator sees the quoted form.
  ASSERT_TRUE(desktop::WriteAutostartEntry("/opt/my programs/vantu", "/home/a/my calls.log", &error))
      << error;
  const std::string command = "desktop-file-validate '" + desktop::AutostartEntryPath() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // The output is read to its end first; pclose then gives the exit status, which is 0 when the
  // validator accepts the entry.
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

}  // namespace
