// The help file as a user finds their way in it: from the contents and the
// keyword search to each topic, and what it says of the program's limits.
#include "calllog/log_text.h"
#include "platform/help_file.h"
#include "settings/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::internal::HelpTopic;

std::vector<HelpTopic> Topics() {
  const auto path = platform::internal::FindHelpFile("vantu.hlp");
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return platform::internal::ParseHelpFile(text.str());
}

const HelpTopic* Find(const std::vector<HelpTopic>& topics, int context) {
  const auto found =
      std::find_if(topics.begin(), topics.end(), [&](const HelpTopic& t) { return t.context == context; });
  return found == topics.end() ? nullptr : &*found;
}

// 32000000 as "32 000 000".
std::string Grouped(long value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

TEST(HelpTopicsTest, DialingBackIsReachedFromTheContentsAndTheKeywordSearch) {
  const std::vector<HelpTopic> topics = Topics();
  const HelpTopic* contents = Find(topics, 1);
  const HelpTopic* dialBack = Find(topics, 500);
  ASSERT_NE(contents, nullptr);
  ASSERT_NE(dialBack, nullptr);
  EXPECT_NE(contents->body.find("<a href=\"500\">"), std::string::npos);
  for (const char* keyword : {"dial", "dial back", "call back"})
    EXPECT_NE(std::find(dialBack->keywords.begin(), dialBack->keywords.end(), keyword),
              dialBack->keywords.end())
        << keyword;
}

TEST(HelpTopicsTest, EachTopicHasANumberOfItsOwn) {
  const std::vector<HelpTopic> topics = Topics();
  ASSERT_FALSE(topics.empty());
  std::vector<int> numbers;
  for (const HelpTopic& topic : topics) numbers.push_back(topic.context);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
      << "two topics share a number: a Help button would open the wrong one";
}

TEST(HelpTopicsTest, TheLogSizeThatCannotBeReadIsTheProgramsOwn) {
  const std::vector<HelpTopic> topics = Topics();
  const HelpTopic* contents = Find(topics, 1);
  ASSERT_NE(contents, nullptr);
  const std::string limit = Grouped(calllog::kLogMaxLength) + " bytes or more";
  EXPECT_NE(contents->body.find(limit), std::string::npos) << limit;
}

// Installed with a ~/.local prefix, the help must not sit in (or around) the
// folder of the user's call logs, which an uninstall by hand might remove.
TEST(HelpTopicsTest, InstalledHelpNeverSharesTheUsersDataFolder) {
  const char* homeSet = std::getenv("HOME");
  const std::string home = homeSet != nullptr ? homeSet : "";
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const std::string savedDataHome = dataHome ? dataHome : "";
  setenv("HOME", "/home/u", 1);
  unsetenv("XDG_DATA_HOME");
  const std::filesystem::path data = settings::DataDir();
  setenv("HOME", home.c_str(), 1);
  if (dataHome) setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
  ASSERT_EQ(data, "/home/u/.local/share/vantu");

  struct Case {
    const char* programDir;
    const char* helpDir;
  } const cases[] = {
      {"/usr/bin", "/usr/share/help/C/vantu"},
      {"/usr/local/bin", "/usr/local/share/help/C/vantu"},
      {"/home/u/.local/bin", "/home/u/.local/share/help/C/vantu"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> folders = platform::internal::InstalledHelpFolders(c.programDir);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), c.helpDir);
    for (const std::filesystem::path folder : folders) {
      const std::string inside = folder.lexically_relative(data).string();
      const std::string around = data.lexically_relative(folder).string();
      EXPECT_TRUE(inside.rfind("..", 0) == 0 && around.rfind("..", 0) == 0) << folder << " against " << data;
    }
  }
}

// The build tree keeps its copy where the built program looks, so a program
// run from build/ finds its help as an installed one does.
TEST(HelpTopicsTest, TheBuiltProgramFindsTheBuildTreesCopy) {
  const std::vector<std::string> folders = platform::internal::InstalledHelpFolders(VANTU_PROGRAM_DIR);
  ASSERT_FALSE(folders.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folders.front()) / "vantu.hlp"))
      << folders.front();
}

}  // namespace
