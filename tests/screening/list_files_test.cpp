#include "screening/list_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ListFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantu-lists-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(folder_ / screening::kAllowedFile, std::filesystem::perms::owner_all,
                                 ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  void Write(const char* name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(ListFolder, MissingFilesAreEmptyLists) {
  const screening::ListFiles files = screening::ReadListFiles(folder_.string());
  EXPECT_TRUE(files.book.aliases.empty());
  EXPECT_TRUE(files.blocked.entries.empty());
  EXPECT_TRUE(screening::DescribeProblems(files).empty());
}

TEST_F(ListFolder, ProblemsNameTheirFileAndLine) {
  Write(screening::kPhoneBookFile, "alias A = B\nnonsense\n");
  Write(screening::kBlockedFile, "ok\n\"open\n");
  Write(screening::kAllowedFile, "fine\n");
  const screening::ListFiles files = screening::ReadListFiles(folder_.string());
  EXPECT_EQ(files.book.aliases.size(), 1u);
  EXPECT_EQ(files.allowed.entries.size(), 1u);
  EXPECT_EQ(files.blocked.entries.size(), 1u);
  const std::vector<std::string> expected = {
      "phonebook.txt line 2: a phone-book line starts with \"alias\"",
      "blocked.txt line 2: a double quote is not closed",
  };
  EXPECT_EQ(screening::DescribeProblems(files), expected);
}

TEST_F(ListFolder, AnUnreadableFileIsNamedAndTheOthersStillRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  Write(screening::kAllowedFile, "555\n");
  Write(screening::kBlockedFile, "666\n");
  std::filesystem::permissions(folder_ / screening::kAllowedFile, std::filesystem::perms::none);
  const screening::ListFiles files = screening::ReadListFiles(folder_.string());
  EXPECT_TRUE(files.allowed.entries.empty());
  EXPECT_EQ(files.blocked.entries.size(), 1u);
  const std::vector<std::string> problems = screening::DescribeProblems(files);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("allowed.txt cannot be read"), std::string::npos) << problems[0];
}

TEST_F(ListFolder, AFolderInPlaceOfAFileIsNamed) {
  std::filesystem::create_directory(folder_ / screening::kBlockedFile);
  const std::vector<std::string> problems =
      screening::DescribeProblems(screening::ReadListFiles(folder_.string()));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("blocked.txt cannot be read"), std::string::npos) << problems[0];
}

}  // namespace
