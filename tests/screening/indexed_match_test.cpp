// The index finds, for every call, the entry and the alias a plain walk
// through the lists in the file's order finds: on mixed lists of every kind
// of entry, with calls made from the entries' own numbers and names in the
// forms lines send them.
#include "screening/pattern.h"
#include "screening/screen_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using screening::AliasField;
using screening::CallText;
using screening::Pattern;
using screening::PatternReach;
using screening::PatternSyntax;

namespace {

const char* const kNumbers[] = {"555-123-4567",  "1-555-123-4567",   "555-123-4568",      "5551234",
                                "020 7946 0123", "+44 20 7946 0123", "0044 20 7946 0124", "+1 555 123 4567",
                                "PRIVATE",       "OUT OF AREA",      "800-555-0100",      "1234"};
const char* const kNames[] = {
    "SMITH JOHN", "smith",      "JOHNSON", "BAD MARKETING",  "Marketing Inc", "PRIVATE",
    "O'BRIEN",    "555 CALLER", "",        "WIRELESS CALLER"};

// An expression from a number or a name: whole, part, beginning, "^1?", "*".
std::string ExpressionFrom(std::mt19937& random) {
  const std::string number = kNumbers[random() % std::size(kNumbers)];
  const std::string name = kNames[random() % std::size(kNames)];
  const std::string source = random() % 3 == 0 && !name.empty() ? name : number;
  const std::size_t start = random() % source.size();
  switch (random() % 7) {
    case 0:
      return "^" + source.substr(0, 1 + random() % source.size());
    case 1:
      return "^1?" + source.substr(0, 1 + random() % source.size());
    case 2:
      return source.substr(start, 1 + random() % (source.size() - start));
    case 3:
      return random() % 20 == 0 ? "*" : source;
    default:
      return source;
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ListText(std::mt19937& random, int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i) text += Quoted(ExpressionFrom(random)) + "\n";
  return text;
}

std::string BookText(std::mt19937& random, int aliases) {
  static const char* const kKinds[] = {"", "NMBR ", "NAME "};
  std::string text;
  for (int i = 0; i < aliases; ++i) {
    const std::string kind = kKinds[random() % 3];
    text += "alias " + kind + Quoted(ExpressionFrom(random)) + " = \"Alias " + std::to_string(i) + "\"";
    if (!kind.empty() && random() % 2 == 0) text += " if " + Quoted(ExpressionFrom(random));
    text += "\n";
  }
  return text;
}

std::unique_ptr<Pattern> Make(const std::string& expression, PatternReach reach) {
  std::string error;
  return Pattern::Make(expression, PatternSyntax::kSimple, reach, error);
}

// The line of the first entry that matches, 0 for none, as a walk finds it.
int WalkList(const screening::ScreenListText& list, const CallText& call) {
  for (const screening::ListEntry& entry : list.entries)
    if (auto pattern = Make(entry.expression, PatternReach::kPart); pattern && pattern->MatchesEither(call))
      return entry.line;
  return 0;
}

// The number and name the first aliases that match give, as a walk finds them.
void WalkBook(const screening::PhoneBookText& book, const CallText& call, std::string& number,
              std::string& name) {
  bool numberSet = false, nameSet = false;
  for (const screening::Alias& alias : book.aliases) {
    const auto from = Make(alias.from, PatternReach::kWhole);
    const auto condition = alias.condition.empty() ? nullptr : Make(alias.condition, PatternReach::kWhole);
    const bool changesNumber = alias.field == AliasField::kNumberOrName || alias.field == AliasField::kNumber;
    const bool changesName = alias.field == AliasField::kNumberOrName || alias.field == AliasField::kName;
    if (!numberSet && changesNumber && from->MatchesNumber(call) &&
        (!condition || condition->MatchesName(call))) {
      number = alias.to;
      numberSet = true;
    }
    if (!nameSet && changesName && from->MatchesName(call) &&
        (!condition || condition->MatchesNumber(call))) {
      name = alias.to;
      nameSet = true;
    }
  }
}

TEST(IndexedMatch, FindsWhatAWalkThroughTheListsFinds) {
  std::mt19937 random(2027);
  for (int round = 0; round < 40; ++round) {
    screening::ScreenListText blocked = screening::ReadScreenList(ListText(random, 60));
    screening::PhoneBookText book = screening::ReadPhoneBook(BookText(random, 60));
    ASSERT_TRUE(blocked.problems.empty() && book.problems.empty());
    screening::PhoneBookText noBook;
    screening::ScreenListText none, noBlocked;
    const screening::Screen blockOnly(noBook, none, blocked, PatternSyntax::kSimple);
    const screening::Screen bookOnly(book, none, noBlocked, PatternSyntax::kSimple);
    for (const char* country : {"", "US", "GB"}) {
      for (const char* number : kNumbers) {
        for (const char* name : kNames) {
          SCOPED_TRACE(std::string(country) + ": " + number + " / " + name);
          const CallText call(number, name, country);
          const screening::ScreenOptions options{.country = country};
          const int line = WalkList(blocked, call);
          const screening::ScreenDecision decision = blockOnly.Decide(number, name, options);
          EXPECT_EQ(decision.blocked, line != 0);
          EXPECT_EQ(decision.list_line, line);
          std::string shownNumber = number, shownName = name;
          WalkBook(book, call, shownNumber, shownName);
          const screening::ScreenDecision known = bookOnly.Decide(number, name, options);
          EXPECT_EQ(known.shown_number, shownNumber);
          EXPECT_EQ(known.shown_name, shownName);
        }
      }
    }
  }
}

}  // namespace
