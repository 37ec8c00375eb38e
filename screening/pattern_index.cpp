/*
 * Finds the patterns that may match a call by hashing pieces of the call instead of trying each
 * pattern. Adding a pattern files its key in the map for its place and records the key's length;
 * finding cuts pieces of those lengths out of each form of the call and follows the chain of links
 * behind each hash. What comes out is only candidates, so FirstMatch puts them back in the order
 * they were added in and leaves the real test to its caller.
 */
#include "screening/pattern_index.h"

#include <absl/hash/hash.h>

#include <algorithm>

namespace screening {

namespace {

// The map holds hashes, not texts: a list's texts stay where they are, and a
// position found by a hash its text only shares is tried and refused.
std::uint64_t HashOf(std::string_view text) { return absl::Hash<std::string_view>{}(text); }

}  // namespace

bool PatternIndex::Add(const Pattern& pattern, bool onNumber, bool onName, std::uint32_t position) {
  const std::optional<Pattern::Key> key = pattern.IndexKey();
  if (!key) return false;
  std::uint8_t forms = 0;
  // A text key is compared with whichever fields the caller asked for, a digits key only with the
  // forms of the number.
  if (!key->digits) {
    forms = (onNumber ? kNumberText : 0) | (onName ? kNameText : 0);
  } else if (onNumber) {  // a number's pattern never matches a name
    forms = kDigits | (key->international ? kInternationalDigits : kDialedDigits) |
            (key->optional_one ? kDigitsAfterOne : 0);
  }
  // A digits key asked for on the name alone leaves forms at 0: nothing is stored, yet the result
  // is true, since the pattern can never match and need not be tried on each call.
  if (forms != 0) Add(key->place, key->text, forms, position);
  return true;
}

void PatternIndex::Add(Pattern::Place place, std::string_view key, std::uint8_t forms,
                       std::uint32_t position) {
  const auto at = static_cast<std::size_t>(place);
  const auto link = static_cast<std::uint32_t>(links_.size());
  // For a hash already present try_emplace changes nothing and gives the old head, which becomes
  // the new link's next. Positions 4 and then 9 under one hash read back as 9, 4, kEnd.
  const auto [head, added] = maps_[at].try_emplace(HashOf(key), link);
  links_.push_back({position, added ? kEnd : head->second, forms});
  head->second = link;
  std::vector<std::size_t>& lengths = lengths_[at];
  // Kept sorted and without repeats, so that a search can stop at the first length too long for
  // the field and looks up no length twice.
  const auto length = std::lower_bound(lengths.begin(), lengths.end(), key.size());
  if (length == lengths.end() || *length != key.size()) lengths.insert(length, key.size());
}

// The forms of the call each kind of pattern is compared with, as
// Pattern::MatchesNumber and MatchesName compare them.
void PatternIndex::Find(const CallText& call, std::vector<std::uint32_t>& positions) const {
  if (!call.digits.empty()) {
    Find(call.digits, kDigits, positions);
    if (!call.dialed_digits.empty()) Find(call.dialed_digits, kDialedDigits, positions);
    if (!call.international_digits.empty()) Find(call.international_digits, kInternationalDigits, positions);
    if (call.digits.starts_with('1'))
      Find(std::string_view(call.digits).substr(1), kDigitsAfterOne, positions);
  }
  Find(call.folded_number, kNumberText, positions);
  Find(call.folded_name, kNameText, positions);
}

void PatternIndex::Find(std::string_view field, Form form, std::vector<std::uint32_t>& positions) const {
  constexpr auto kWhole = static_cast<std::size_t>(Pattern::Place::kWhole);
  constexpr auto kBegin = static_cast<std::size_t>(Pattern::Place::kBegin);
  constexpr auto kAnywhere = static_cast<std::size_t>(Pattern::Place::kAnywhere);
  if (!maps_[kWhole].empty()) FindKey(kWhole, field, form, positions);
  for (const std::size_t length : lengths_[kBegin]) {
    if (length > field.size()) break;
    FindKey(kBegin, field.substr(0, length), form, positions);
  }
  for (const std::size_t length : lengths_[kAnywhere]) {
    if (length > field.size()) break;
    // A key may be found at several places: "55" in "5555" at 0, 1 and 2, which appends its
    // position three times.
    for (std::size_t at = 0; at + length <= field.size(); ++at)
      FindKey(kAnywhere, field.substr(at, length), form, positions);
  }
}

void PatternIndex::FindKey(std::size_t place, std::string_view key, Form form,
                           std::vector<std::uint32_t>& positions) const {
  const auto head = maps_[place].find(HashOf(key));
  if (head == maps_[place].end()) return;
  for (std::uint32_t link = head->second; link != kEnd; link = links_[link].next)
    if ((links_[link].forms & form) != 0) positions.push_back(links_[link].position);
}

std::vector<std::uint32_t> FirstMatch::Found(const CallText& call) const {
  std::vector<std::uint32_t> found;
  index_.Find(call, found);
  // Chains run newest first and the forms are searched in turn, so sorting is what makes the first
  // candidate that passes the earliest one added.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void FirstMatch::Add(const Pattern& key, bool onNumber, bool onName) {
  // Counted whether or not the index takes the key, so that candidate numbers follow the calls to
  // Add and callers can use them as indexes into their own vectors.
  const std::uint32_t candidate = count_++;
  if (!index_.Add(key, onNumber, onName, candidate)) tried_.push_back(candidate);
}

}  // namespace screening
