// Finding the patterns of a long list that match a call without trying each:
// a pattern of the simple form is found by hash, looked up with the whole
// field, its beginnings and its parts of the lengths the list's patterns
// have. Only regular expressions and "*" are tried one by one. A call costs a
// few dozen look-ups however long the lists are.
#pragma once

#include "screening/pattern.h"

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace screening {

class PatternIndex {
 public:
  // Adds the pattern under position, to be found when it matches the call's
  // number or name (or either); false when it cannot be indexed and must be
  // tried on each call.
  bool Add(const Pattern& pattern, bool onNumber, bool onName, std::uint32_t position);
  // Appends the positions whose pattern may match the call, some of them
  // more than once, in no order: every one that matches, and now and then
  // one whose text only shares a hash with the call's.
  void Find(const CallText& call, std::vector<std::uint32_t>& positions) const;

 private:
  // The forms of a call a pattern is compared with (CallText).
  enum Form : std::uint8_t {
    kDigits = 1,
    kDialedDigits = 2,
    kInternationalDigits = 4,
    kDigitsAfterOne = 8,  // after a leading 1, for "^1?"
    kNumberText = 16,
    kNameText = 32,
  };
  void Add(Pattern::Place place, std::string_view key, std::uint8_t forms, std::uint32_t position);
  void Find(std::string_view field, Form form, std::vector<std::uint32_t>& positions) const;
  void FindKey(std::size_t place, std::string_view key, Form form,
               std::vector<std::uint32_t>& positions) const;

  // A key's positions, newest first: the map holds the first link of each
  // key's hash, and each link the next.
  struct Link {
    std::uint32_t position;
    std::uint32_t next;  // kEnd after the last
    std::uint8_t forms;  // the Forms the pattern is compared with
  };
  static constexpr std::uint32_t kEnd = UINT32_MAX;
  using Map = absl::flat_hash_map<std::uint64_t, std::uint32_t>;
  std::array<Map, 3> maps_;  // by Pattern::Place
  // The lengths of the keys that begin or lie anywhere, in increasing order.
  std::array<std::vector<std::size_t>, 3> lengths_;
  std::vector<Link> links_;
};

// Candidates in an order, of which the first that passes for a call wins (a
// list's first matching entry, the phone book's first alias for a field):
// each candidate can pass only for a call that a key pattern matches, and
// only the candidates the index finds, and those whose key it cannot hold,
// are tried.
class FirstMatch {
 public:
  // The next candidate, which passes only for calls whose number or name
  // (or either) key matches.
  void Add(const Pattern& key, bool onNumber, bool onName);
  // The first candidate, by the order they were added in, for which
  // passes(candidate) is true; nothing when none is.
  template <typename Passes>
  std::optional<std::uint32_t> Find(const CallText& call, Passes passes) const;

 private:
  // The candidates the index finds, in order, each once.
  std::vector<std::uint32_t> Found(const CallText& call) const;

  PatternIndex index_;
  std::vector<std::uint32_t> tried_;  // candidates the index cannot hold, in order
  std::uint32_t count_ = 0;
};

template <typename Passes>
std::optional<std::uint32_t> FirstMatch::Find(const CallText& call, Passes passes) const {
  std::optional<std::uint32_t> first;
  for (const std::uint32_t found : Found(call))
    if (passes(found)) {
      first = found;
      break;
    }
  for (const std::uint32_t candidate : tried_) {
    if (first && candidate > *first) break;
    if (passes(candidate)) return candidate;
  }
  return first;
}

}  // namespace screening
