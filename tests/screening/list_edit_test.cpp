#include "screening/list_edit.h"

#include "screening/phone_book.h"
#include "screening/screen_call.h"
#include "screening/screen_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace screening {
namespace {

TEST(ListEdit, AddedLinesReadBackAsTheCallersEntry) {
  const std::string blockLine = ListLineFor("555-123-4567", "SPAM \"LIKELY\"");
  EXPECT_EQ(blockLine, "\"555-123-4567\" #= SPAM  LIKELY");
  PhoneBookText book = ReadPhoneBook(WithLineAdded("", PhoneBookLineFor("555-123-4567", "Mom \"Rosa\"")));
  ScreenListText blocked = ReadScreenList(WithLineAdded("# robocalls", blockLine));
  ScreenListText allowed;
  ASSERT_TRUE(book.problems.empty());
  ASSERT_TRUE(blocked.problems.empty());
  const Screen screen(book, allowed, blocked, PatternSyntax::kSimple);
  const ScreenDecision decision = screen.Decide("5551234567", "WIRELESS CALLER", {});
  EXPECT_TRUE(decision.blocked);
  EXPECT_EQ(decision.shown_name, "Mom  Rosa");
  EXPECT_FALSE(screen.Decide("555-123-4568", "X", {}).blocked);
}

TEST(ListEdit, LinesAreAddedAtTheEndAndTheLastCopyRemovedLeavingTheRestAsWritten) {
  struct Case {
    const char* text;
    const char* expectedAfterAdd;
    std::optional<std::string> afterRemove;  // of "x" from the text as given
  };
  const Case cases[] = {
      {"", "x\n", std::nullopt},
      {"# mine\n", "# mine\nx\n", std::nullopt},
      {"# no line end", "# no line end\nx\n", std::nullopt},
      {"x\n# keep\nx\n", "x\n# keep\nx\nx\n", "x\n# keep\n"},
      {"a\r\nx\r\nb\r\n", "a\r\nx\r\nb\r\nx\n", "a\r\nb\r\n"},
      {"x", "x\nx\n", ""},
      {"\n\nx y\n", "\n\nx y\nx\n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithLineAdded(c.text, "x"), c.expectedAfterAdd) << c.text;
    EXPECT_EQ(WithLineRemoved(c.text, "x"), c.afterRemove) << c.text;
    EXPECT_EQ(
        WithLineRemoved(WithLineAdded(c.text, "x"), "x"),
        std::string(c.text) + (std::string(c.text).empty() || std::string(c.text).back() == '\n' ? "" : "\n"))
        << c.text;
  }
}

TEST(ListEdit, ALineIsChangedOrTakenOutInPlaceOnlyWhileItStillReadsAsShown) {
  struct Case {
    const char* text;
    int line;
    const char* was;
    std::optional<std::string> changed;  // to "y"
    std::optional<std::string> removed;
  };
  const Case cases[] = {
      {"a\nx\nb\n", 2, "x", "a\ny\nb\n", "a\nb\n"},
      {"a\r\nx\r\nb\r\n", 2, "x", "a\r\ny\r\nb\r\n", "a\r\nb\r\n"},  // its CR LF kept
      {"a\nx", 2, "x", "a\ny", "a\n"},                               // the last line, no line end
      {"x\n", 1, "x", "y\n", ""},
      {"a\nz\nb\n", 2, "x", std::nullopt, std::nullopt},  // changed on disk meanwhile
      {"a\n", 2, "x", std::nullopt, std::nullopt},        // gone
      {"a\n", 0, "a", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithLineChanged(c.text, c.line, c.was, "y"), c.changed) << c.text;
    EXPECT_EQ(WithLineChanged(c.text, c.line, c.was, std::nullopt), c.removed) << c.text;
  }
}

TEST(ListEdit, ALinesCommentIsWhatFollowsAHashOutsideQuotes) {
  EXPECT_EQ(LineComment("alias NAME * = \"A#1\" if 555 # contacts.vcf line 3 \r"), "contacts.vcf line 3");
  EXPECT_EQ(LineComment("\"555\" #= SPAM"), "");
  EXPECT_EQ(LineComment("alias a#b = c"), "");
  EXPECT_EQ(LineComment("# whole line"), "whole line");
}

}  // namespace
}  // namespace screening
