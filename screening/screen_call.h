// What happens to a call: the phone book's names for it, and whether it rings
// through or is blocked. Built from the three lists as read; matched against
// the number and the name as the line sent them.
#pragma once

#include "screening/pattern.h"
#include "screening/pattern_index.h"
#include "screening/phone_book.h"
#include "screening/screen_list.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace screening {

struct ScreenOptions {
  bool only_known = false;      // only phone-book and allowed calls ring through
  bool block_withheld = false;  // with only_known, withheld numbers are blocked too
  bool paused = false;          // every call rings through
  std::string country = {};     // the line's, ISO 3166 ("GB"): how numbers compare (see CallText)
};

enum class ScreenReason {
  kNoMatch,   // rings: on no list
  kKnown,     // rings: in the phone book
  kAllowed,   // rings: on the allow list, whatever the block list says
  kPaused,    // rings: screening is paused
  kWithheld,  // rings: withheld, which the only-known mode lets through
  kBlocked,   // blocked: on the block list
  kUnknown,   // blocked: neither in the phone book nor allowed, in the only-known mode
};

struct ScreenDecision {
  bool blocked = false;
  ScreenReason reason = ScreenReason::kNoMatch;
  // What to show for the call: the phone book's number and name, else the
  // "#=" name of the list entry that decided, else what the line sent.
  std::string shown_number;
  std::string shown_name;
  bool name_changed = false;  // shown_name differs from what the line sent
  int list_line = 0;          // the deciding entry's line in its file; 0 for none
};

// A withheld call: a number without digits ("PRIVATE", "OUT OF AREA").
bool IsWithheld(std::string_view number);

class Screen {
 public:
  // Entries whose expression cannot be used (a regular expression that does
  // not compile) are left out and added to the problems of their list. The
  // texts need not outlive the Screen.
  Screen(PhoneBookText& book, ScreenListText& allowed, ScreenListText& blocked, PatternSyntax syntax);
  Screen() = default;

  ScreenDecision Decide(std::string_view number, std::string_view name, const ScreenOptions& options) const;
  // True when a phone-book entry changes the call's number or name.
  bool InPhoneBook(std::string_view number, std::string_view name, std::string_view country = {}) const;

 private:
  struct CompiledAlias {
    AliasField field;
    std::unique_ptr<Pattern> from;
    std::unique_ptr<Pattern> condition;  // empty without "if"
    std::string to;
  };
  struct CompiledEntry {
    std::unique_ptr<Pattern> pattern;
    std::string match_name;
    int line;
  };
  // A list's entries, the first that matches a call deciding.
  struct CompiledList {
    std::vector<CompiledEntry> entries;
    FirstMatch first;
  };
  // The aliases that may change one field of a call, in the file's order.
  struct AliasRules {
    std::vector<std::uint32_t> aliases;  // into aliases_
    FirstMatch first;
  };
  static CompiledList Compile(ScreenListText& list, PatternSyntax syntax);
  static const CompiledEntry* FindEntry(const CompiledList& list, const CallText& call);
  void AddAliasRules(std::uint32_t alias);
  // Sets number and name as the phone book shows them; true when it knows the call.
  bool ApplyPhoneBook(const CallText& call, std::string& number, std::string& name) const;

  std::vector<CompiledAlias> aliases_;
  AliasRules number_rules_;
  AliasRules name_rules_;
  CompiledList allowed_;
  CompiledList blocked_;
};

}  // namespace screening
