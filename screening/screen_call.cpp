#include "screening/screen_call.h"

#include <algorithm>
#include <cctype>

namespace screening {

bool IsWithheld(std::string_view number) {
  return std::none_of(number.begin(), number.end(),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

Screen::Screen(PhoneBookText& book, ScreenListText& allowed, ScreenListText& blocked, PatternSyntax syntax)
    : allowed_(Compile(allowed, syntax)), blocked_(Compile(blocked, syntax)) {
  std::string error;
  for (const Alias& alias : book.aliases) {
    if (alias.field == AliasField::kLine) continue;
    CompiledAlias compiled{alias.field, Pattern::Make(alias.from, syntax, PatternReach::kWhole, error),
                           nullptr, alias.to};
    if (compiled.from && !alias.condition.empty())
      compiled.condition = Pattern::Make(alias.condition, syntax, PatternReach::kWhole, error);
    if (!compiled.from || (!alias.condition.empty() && !compiled.condition)) {
      book.problems.push_back({alias.line, error});
      continue;
    }
    aliases_.push_back(std::move(compiled));
  }
  std::sort(book.problems.begin(), book.problems.end(),
            [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
}

std::vector<Screen::CompiledEntry> Screen::Compile(ScreenListText& list, PatternSyntax syntax) {
  std::vector<CompiledEntry> compiled;
  compiled.reserve(list.entries.size());
  std::string error;
  for (const ListEntry& entry : list.entries) {
    if (auto pattern = Pattern::Make(entry.expression, syntax, PatternReach::kPart, error))
      compiled.push_back({std::move(pattern), entry.match_name, entry.line});
    else
      list.problems.push_back({entry.line, error});
  }
  std::stable_sort(list.problems.begin(), list.problems.end(),
                   [](const LineProblem& a, const LineProblem& b) { return a.line < b.line; });
  return compiled;
}

const Screen::CompiledEntry* Screen::FindEntry(const std::vector<CompiledEntry>& list, const CallText& call) {
  for (const CompiledEntry& compiled : list)
    if (compiled.pattern->MatchesEither(call)) return &compiled;
  return nullptr;
}

bool Screen::ApplyPhoneBook(const CallText& call, std::string& number, std::string& name) const {
  bool numberSet = false;
  bool nameSet = false;
  for (const CompiledAlias& alias : aliases_) {
    switch (alias.field) {
      case AliasField::kNumberOrName:
        if (!numberSet && alias.from->MatchesNumber(call)) {
          number = alias.to;
          numberSet = true;
        }
        if (!nameSet && alias.from->MatchesName(call)) {
          name = alias.to;
          nameSet = true;
        }
        break;
      case AliasField::kNumber:
        if (!numberSet && alias.from->MatchesNumber(call) &&
            (!alias.condition || alias.condition->MatchesName(call))) {
          number = alias.to;
          numberSet = true;
        }
        break;
      case AliasField::kName:
        if (!nameSet && alias.from->MatchesName(call) &&
            (!alias.condition || alias.condition->MatchesNumber(call))) {
          name = alias.to;
          nameSet = true;
        }
        break;
      case AliasField::kLine:
        break;
    }
  }
  return numberSet || nameSet;
}

ScreenDecision Screen::Decide(std::string_view number, std::string_view name,
                              const ScreenOptions& options) const {
  ScreenDecision decision;
  decision.shown_number = number;
  decision.shown_name = name;
  const CallText call(number, name, options.country);
  const bool known = ApplyPhoneBook(call, decision.shown_number, decision.shown_name);
  const CompiledEntry* entry = nullptr;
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
    const bool letThrough = IsWithheld(number) && !options.block_withheld;
    decision.reason = letThrough ? ScreenReason::kWithheld : ScreenReason::kUnknown;
    decision.blocked = !letThrough;
  }
  if (entry) {
    decision.list_line = entry->line;
    if (decision.shown_name == name && !entry->match_name.empty()) decision.shown_name = entry->match_name;
  }
  decision.name_changed = decision.shown_name != name;
  return decision;
}

}  // namespace screening
