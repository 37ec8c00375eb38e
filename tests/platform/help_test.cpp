// The help viewer: topics by number, keyword search, help on help, quit.
#include "platform/help_file.h"
#include "tests/platform/test_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace td = testing_driver;

namespace {

TEST(HelpFile, TopicsKeywordsAndBodiesAreParsed) {
  auto topics = platform_internal::ParseHelpFile(
      "comment\n@topic 1 First One\r\n@keywords a;  b c ;\nline 1\nline 2\n@topic x\n@topic 2 Two\nbody\n");
  ASSERT_EQ(topics.size(), 2u);  // a topic without a number is skipped
  EXPECT_EQ(topics[0].context, 1);
  EXPECT_EQ(topics[0].title, "First One");
  EXPECT_EQ(topics[0].keywords, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(topics[0].body, "line 1\nline 2\n");
  EXPECT_EQ(topics[1].body, "body\n");
}

class HelpViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VANTU_HELP_DIR", VANTU_TEST_HELP_DIR, 1);
    main_ = MakeSampleWindow();
  }
  void TearDown() override { unsetenv("VANTU_HELP_DIR"); }
  HWND main_;
};

TEST_F(HelpViewerTest, ShowsTopicsSearchesKeywordsAndQuits) {
  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_CONTEXT, 200));
  EXPECT_TRUE(td::HelpVisible());
  EXPECT_EQ(td::HelpTopicShown(), 200);
  EXPECT_NE(td::HelpText().find("Body of the second topic."), std::string::npos);
  EXPECT_FALSE(td::HelpSearchVisible());

  EXPECT_FALSE(WinHelp(main_, "vantu.hlp", HELP_CONTEXT, 999));  // no such topic
  EXPECT_EQ(td::HelpTopicShown(), -1);

  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>("")));
  EXPECT_TRUE(td::HelpSearchVisible());

  EXPECT_TRUE(WinHelp(main_, nullptr, HELP_HELPONHELP, 0));
  EXPECT_NE(td::HelpText().find("Using Help"), std::string::npos);

  EXPECT_TRUE(WinHelp(main_, "vantu.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(td::HelpVisible());
}

TEST_F(HelpViewerTest, MissingFileIsReportedInTheViewer) {
  EXPECT_FALSE(WinHelp(main_, "nothere.hlp", HELP_CONTEXT, 1));
  EXPECT_NE(td::HelpText().find("cannot be found"), std::string::npos);
}

TEST_F(HelpViewerTest, ViewerLeftOpenGoesWithThePlatform) {
  // A program that ends without HELP_QUIT: the viewer must not outlive the
  // application its widgets belong to.
  ASSERT_TRUE(WinHelp(main_, nullptr, HELP_HELPONHELP, 0));
  ShutdownPlatform();
  int argc = 1;
  char name[] = "platform_test";
  char* argv[] = {name, nullptr};
  InitPlatform(argc, argv, ClockKind::Virtual);
  EXPECT_FALSE(td::HelpVisible());
  EXPECT_TRUE(WinHelp(nullptr, nullptr, HELP_HELPONHELP, 0));  // and a new one opens
  EXPECT_TRUE(td::HelpVisible());
}

}  // namespace
