// Command lines split as a shell splits words, and nothing more.
#include "programs/split_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
  const char* error;  // "" when it splits
};

class SplitArgumentsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, WordsOrTheReasonThereAreNone) {
  const SplitCase& c = GetParam();
  const programs::SplitCommand split = programs::SplitArguments(c.line);
  EXPECT_EQ(split.words, c.words) << c.line;
  EXPECT_EQ(split.error, c.error) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitArgumentsTest,
    testing::Values(SplitCase{"", {}, ""}, SplitCase{" \t ", {}, ""},
                    SplitCase{
                        "/usr/share/ncid/modules/ncid-notify", {"/usr/share/ncid/modules/ncid-notify"}, ""},
                    SplitCase{"  prog   a\tb  ", {"prog", "a", "b"}, ""},
                    SplitCase{"'/home/me/my scripts/on call' --to 'me@example.org'",
                              {"/home/me/my scripts/on call", "--to", "me@example.org"},
                              ""},
                    SplitCase{R"(say "he said \"hi\"" 'it''s' "back\\slash" "\n")",
                              {"say", "he said \"hi\"", "its", "back\\slash", "\\n"},
                              ""},
                    SplitCase{R"(a"b c"d e\ f \$HOME)", {"ab cd", "e f", "$HOME"}, ""},
                    SplitCase{"prog '' \"\"", {"prog", "", ""}, ""},
                    // What a shell would act on is only text here.
                    SplitCase{"prog; rm -rf ~ | tee $(id) > /tmp/x *",
                              {"prog;", "rm", "-rf", "~", "|", "tee", "$(id)", ">", "/tmp/x", "*"},
                              ""},
                    SplitCase{"prog 'open", {}, "a ' is not closed"},
                    SplitCase{"prog \"open\\\"", {}, "a \" is not closed"},
                    SplitCase{"prog \\", {}, "the line ends in a lone \\"},
                    SplitCase{"prog\nsecond", {}, "a command line holds no line break or NUL byte"},
                    SplitCase{"prog 'in\rquotes'", {}, "a command line holds no line break or NUL byte"}));

TEST(ExpandHomeTest, OnlyALeadingTildeOfTheProgramIsTheHomeFolder) {
  EXPECT_EQ(programs::ExpandHome("~/bin/on-call", "/home/me"), "/home/me/bin/on-call");
  EXPECT_EQ(programs::ExpandHome("~", "/home/me"), "/home/me");
  EXPECT_EQ(programs::ExpandHome("~other/bin", "/home/me"), "~other/bin");
  EXPECT_EQ(programs::ExpandHome("/bin/~/x", "/home/me"), "/bin/~/x");
  EXPECT_EQ(programs::ExpandHome("~/x", ""), "~/x");
}

}  // namespace
