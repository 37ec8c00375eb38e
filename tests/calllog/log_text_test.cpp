#include "calllog/log_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
  const char* what;
  std::string bytes;
  Lines rows;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class SplitLogTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLogTextTest, CutsRowsAtLineFeeds) {
  const calllog::SplitText split = calllog::SplitLogText(GetParam().bytes);
  EXPECT_EQ(split.rows, GetParam().rows);
  EXPECT_FALSE(split.cutAtNul);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SplitLogTextTest,
    testing::Values(SplitCase{"line feeds", "a\tb\nc\n", {"a\tb", "c"}},
                    SplitCase{"last line without end", "a\nb", {"a", "b"}},
                    SplitCase{"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
                    // In a CR LF file a blank line is a lone CR, which becomes an empty row;
                    // in a line-feed file two line feeds in a row give no row at all.
                    SplitCase{"blank line CR LF", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                    SplitCase{"blank line LF", "a\n\n\nb\n", {"a", "b"}},
                    SplitCase{"leading line feeds", "\n\na\n", {"a"}},
                    SplitCase{"only one CR removed", "a\r\r\nb\rc\n", {"a\r", "b\rc"}},
                    SplitCase{"only line feeds", "\n\n\n", {}}, SplitCase{"empty", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(SplitLogText, TextEndsAtTheFirstNulAndSaysSo) {
  const calllog::SplitText split = calllog::SplitLogText(std::string("a\nb\0c\nd\n", 8));
  EXPECT_EQ(split.rows, (Lines{"a", "b"}));
  EXPECT_TRUE(split.cutAtNul);
}

TEST(JoinLogRows, WritesEachRowWithOneLineFeed) {
  EXPECT_EQ(calllog::JoinLogRows({"04/18/26\t 7:26 pm\t555-1234\tSMITH", "     Paged x."}),
            "04/18/26\t 7:26 pm\t555-1234\tSMITH\n     Paged x.\n");
  EXPECT_EQ(calllog::JoinLogRows({}), "");
}

// Whatever rows a file gives, writing them and reading the result gives the
// same rows again.
TEST(JoinLogRows, WritingWhatWasReadReadsBackTheSameRows) {
  for (const std::string bytes :
       {"x\n\r\n", "a\r\n\r\n\r\nb", "a\r\r\nb\r\r\r\n", "\r\n", "\r", "a\rb\n\n\nc\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const Lines rows = calllog::SplitLogText(bytes).rows;
    EXPECT_EQ(calllog::SplitLogText(calllog::JoinLogRows(rows)).rows, rows);
  }
  EXPECT_EQ(calllog::JoinLogRows({"x", "", "y\r"}), "x\n\r\ny\r\r\n");
}

TEST(Latin1Text, EveryByteSurvivesTheRoundTripThroughTheList) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = calllog::Latin1ToUtf8(all);
  EXPECT_EQ(calllog::Latin1ToUtf8("M\xDCLLER"), "M\xC3\x9CLLER");
  EXPECT_EQ(calllog::Utf8ToLatin1(utf8), all);
}

TEST(Latin1Text, CharactersBeyondLatin1AndBrokenUtf8) {
  EXPECT_EQ(calllog::Utf8ToLatin1("\xE2\x82\xAC 5"), "? 5");  // euro sign
  EXPECT_EQ(calllog::Utf8ToLatin1("\xF0\x9F\x93\x9E"), "?");  // telephone receiver
  EXPECT_EQ(calllog::Utf8ToLatin1("a\xC3"), "a\xC3");         // cut sequence kept as bytes
  EXPECT_EQ(calllog::Utf8ToLatin1("\xC0\x80"), "\xC0\x80");   // overlong form kept as bytes
}

}  // namespace
