/*
 * Compiles the phone book and the two lists into patterns with an index for each, then decides
 * calls against them. A call is turned into one CallText, which the phone book and the lists are
 * all matched with, so a changed number or name never affects a later match. Candidate numbers
 * from each FirstMatch are indexes into the vector filled beside it, and the two must grow
 * together.
 */
#include "screening/screen_call.h"

#include <algorithm>
#include <cctype>

namespace screening {

// An empty number counts as withheld too, since it has no digit. The cast is needed because
// isdigit is undefined for negative char values.
bool IsWithheld(std::string_view number) {
  return std::none_of(number.begin(), number.end(),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

Screen::Screen(PhoneBookText& book, ScreenListText& allowed, ScreenListText& blocked, PatternSyntax syntax)
    : allowed_(Compile(allowed, syntax)), blocked_(Compile(blocked, syntax)) {
  std::string error;
  aliases_.reserve(book.aliases.size());
  for (const Alias& alias : book.aliases) {
    if (alias.field == AliasField::kLine) continue;
    CompiledAlias compiled{alias.field, Pattern::Make(alias.from, syntax, PatternReach::kWhole, error),
                           nullptr, alias.to};
    // Skipped when FROM failed, so that error still holds what was wrong with FROM.
    if (compiled.from && !alias.condition.empty())
      compiled.condition = Pattern::Make(alias.condition, syntax, PatternReach::kWhole, error);
    if (!compiled.from || (!alias.condition.empty() && !compiled.condition)) {
      book.problems.push_back({alias.line, error});
      continue;
    }
    // Stored first, as AddAliasRules reads the alias back by its index. That index counts only the
    // aliases kept, not the lines or entries of the book.
    aliases_.push_back(std::move(compiled));
    AddAliasRules(static_cast<std::uint32_t>(aliases_.size() - 1));
  }
  // The problems of reading the file are already there, and those found here were appended after
  // them.
  std::sort(book.problems.begin(), book.problems.end(),
            [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
}

// An alias changes the number when its FROM matches the number (and its
// condition the name), the name when FROM matches the name (and its
// condition the number). It is found by FROM, or by the condition when FROM
// is "*": "alias NAME * = Mom if 5551234567" is how most names are given.
void Screen::AddAliasRules(std::uint32_t index) {
  const CompiledAlias& alias = aliases_[index];
  // When neither FROM nor the condition has a key, the alias is added by its condition and ends up
  // among the candidates tried on each call.
  const bool byCondition = alias.condition && !alias.from->IndexKey();
  const auto add = [&](AliasRules& rules, bool fromOnNumber) {
    rules.aliases.push_back(index);
    // The condition looks at the other field, so the flags swap. For "alias NAME * = Mom if
    // 5551234567" fromOnNumber is false, and the condition is indexed on the number.
    if (byCondition)
      rules.first.Add(*alias.condition, !fromOnNumber, fromOnNumber);
    else
      rules.first.Add(*alias.from, fromOnNumber, !fromOnNumber);
  };
  // An alias without a keyword goes into both sets of rules, and either can apply without the
  // other.
  if (alias.field != AliasField::kName) add(number_rules_, true);
  if (alias.field != AliasField::kNumber) add(name_rules_, false);
}

Screen::CompiledList Screen::Compile(ScreenListText& list, PatternSyntax syntax) {
  CompiledList compiled;
  compiled.entries.reserve(list.entries.size());
  std::string error;
  for (const ListEntry& entry : list.entries) {
    if (auto pattern = Pattern::Make(entry.expression, syntax, PatternReach::kPart, error)) {
      // Must come before the next line, which moves pattern away. An expression that fails takes
      // neither a candidate number nor an entry, which keeps the two in step.
      compiled.first.Add(*pattern, true, true);
      compiled.entries.push_back({std::move(pattern), entry.match_name, entry.line});
    } else {
      list.problems.push_back({entry.line, error});
    }
  }
  // Stable because one line can hold several bad expressions, which then stay in the order they
  // were found.
  std::stable_sort(list.problems.begin(), list.problems.end(),
                   [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
  return compiled;
}

// The pointer is into the list's own entries, so it is good only while the Screen is neither
// changed nor destroyed. It is null when no entry matches.
const Screen::CompiledEntry* Screen::FindEntry(const CompiledList& list, const CallText& call) {
  const std::optional<std::uint32_t> found =
      list.first.Find(call, [&](std::uint32_t i) { return list.entries[i].pattern->MatchesEither(call); });
  return found ? &list.entries[*found] : nullptr;
}

// Both rules are chosen before either text is set. A field without a rule is left untouched, and
// the result is true even when TO equals what the line sent.
bool Screen::ApplyPhoneBook(const CallText& call, std::string& number, std::string& name) const {
  const std::optional<std::uint32_t> numberRule = number_rules_.first.Find(call, [&](std::uint32_t i) {
    const CompiledAlias& alias = aliases_[number_rules_.aliases[i]];
    return alias.from->MatchesNumber(call) && (!alias.condition || alias.condition->MatchesName(call));
  });
  const std::optional<std::uint32_t> nameRule = name_rules_.first.Find(call, [&](std::uint32_t i) {
    const CompiledAlias& alias = aliases_[name_rules_.aliases[i]];
    return alias.from->MatchesName(call) && (!alias.condition || alias.condition->MatchesNumber(call));
  });
  if (numberRule) number = aliases_[number_rules_.aliases[*numberRule]].to;
  if (nameRule) name = aliases_[name_rules_.aliases[*nameRule]].to;
  return numberRule || nameRule;
}

bool Screen::InPhoneBook(std::string_view number, std::string_view name, std::string_view country) const {
  std::string shownNumber, shownName;
  return ApplyPhoneBook(CallText(number, name, country), shownNumber, shownName);
}

ScreenDecision Screen::Decide(std::string_view number, std::string_view name,
                              const ScreenOptions& options) const {
  ScreenDecision decision;
  decision.shown_number = number;
  decision.shown_name = name;
  const CallText call(number, name, options.country);
  const bool known = ApplyPhoneBook(call, decision.shown_number, decision.shown_name);
  const CompiledEntry* entry = nullptr;
  // The order of these tests is the precedence: allowed beats blocked, and blocked beats the phone
  // book. A paused screen skips both lists, so entry stays null, but the phone book's names are
  // still shown.
  if (options.paused) {
    decision.reason = ScreenReason::kPaused;
  } else if ((entry = FindEntry(allowed_, call))) {
    decision.reason = ScreenReason::kAllowed;
  } else if ((entry = FindEntry(blocked_, call))) {
    decision.reason = ScreenReason::kBlocked;
    decision.blocked = true;
  } else if (known) {
    decision.reason = ScreenReason::kKnown;
  } else if (options.only_known) {
    // With only_known set, "PRIVATE" rings as kWithheld unless block_withheld is set; then it is
    // blocked as kUnknown, like any other unknown caller.
    const bool letThrough = IsWithheld(number) && !options.block_withheld;
    decision.reason = letThrough ? ScreenReason::kWithheld : ScreenReason::kUnknown;
    decision.blocked = !letThrough;
  }
  if (entry) {
    decision.list_line = entry->line;
    // The list's name is used only if the phone book left the name as sent.
    if (decision.shown_name == name && !entry->match_name.empty()) decision.shown_name = entry->match_name;
  }
  decision.name_changed = decision.shown_name != name;
  return decision;
}

}  // namespace screening
