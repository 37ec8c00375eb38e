// Finding the patterns of a long list that match a call without trying each:
// a pattern of the simple form is found by hash, looked up with the whole
// field, its beginnings and its parts of the lengths the list's patterns
// have. Only regular expressions and "*" are tried one by one. Real lists are
// mostly numbers, and a call costs a few dozen look-ups however long they are.
#pragma once

#include "screening/pattern.h"

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace screening {

enum class CallField { kNumber, kName };

class PatternIndex {
 public:
  // Adds the pattern under position, to be found when it matches the call's
  // field; false when it cannot be indexed and must be tried on each call.
  // The pattern must outlive the index, which refers to its text.
  bool Add(const Pattern& pattern, CallField field, std::uint32_t position);
  // Appends the positions whose pattern matches the call, some of them
  // more than once, in no order.
  void Find(const CallText& call, std::vector<std::uint32_t>& positions) const;

 private:
  // Patterns compared with one kind of field: looked up with the whole
  // field, with its beginnings and with its parts.
  class Keys {
   public:
    void Add(Pattern::Place place, std::string_view key, std::uint32_t position);
    void Find(std::string_view field, std::vector<std::uint32_t>& positions) const;

   private:
    // A key's positions, newest first: each heads a chain through links_.
    using Map = absl::flat_hash_map<std::string_view, std::uint32_t>;
    struct Link {
      std::uint32_t position;
      std::uint32_t next;  // kEnd after the last
    };
    static constexpr std::uint32_t kEnd = UINT32_MAX;
    void FindIn(const Map& map, std::string_view key, std::vector<std::uint32_t>& positions) const;
    std::array<Map, 3> maps_;  // by Place
    std::vector<Link> links_;
    // The lengths of the keys that begin or lie anywhere, in increasing order.
    std::array<std::vector<std::size_t>, 3> lengths_;
  };
  Keys dialed_;         // numbers compared with the digits as sent and as dialed from the line
  Keys international_;  // numbers written with a "+": as sent and in the international form
  Keys after_one_;      // "^1?" numbers: with the digits after a leading 1
  Keys number_text_;    // text compared with the number
  Keys name_text_;      // text compared with the name
};

// Candidates in an order, of which the first that passes for a call wins (a
// list's first matching entry, the phone book's first alias for a field):
// each candidate can pass only for a call that a key pattern matches, and
// only the candidates the index finds, and those whose key it cannot hold,
// are tried.
class FirstMatch {
 public:
  // The next candidate, which passes only for calls whose number or name
  // (or either) key matches; key must outlive this.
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
