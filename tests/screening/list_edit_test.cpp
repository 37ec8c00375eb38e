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

}  // namespace
}  // namespace screening
