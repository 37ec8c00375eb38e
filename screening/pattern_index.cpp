#include "screening/pattern_index.h"

#include <algorithm>

namespace screening {

void PatternIndex::Keys::Add(Pattern::Place place, std::string_view key, std::uint32_t position) {
  const auto at = static_cast<std::size_t>(place);
  const auto link = static_cast<std::uint32_t>(links_.size());
  const auto [head, added] = maps_[at].try_emplace(key, link);
  links_.push_back({position, added ? kEnd : head->second});
  head->second = link;
  std::vector<std::size_t>& lengths = lengths_[at];
  const auto length = std::lower_bound(lengths.begin(), lengths.end(), key.size());
  if (length == lengths.end() || *length != key.size()) lengths.insert(length, key.size());
}

void PatternIndex::Keys::FindIn(const Map& map, std::string_view key,
                                std::vector<std::uint32_t>& positions) const {
  const auto head = map.find(key);
  if (head == map.end()) return;
  for (std::uint32_t link = head->second; link != kEnd; link = links_[link].next)
    positions.push_back(links_[link].position);
}

void PatternIndex::Keys::Find(std::string_view field, std::vector<std::uint32_t>& positions) const {
  constexpr auto kWhole = static_cast<std::size_t>(Pattern::Place::kWhole);
  constexpr auto kBegin = static_cast<std::size_t>(Pattern::Place::kBegin);
  constexpr auto kAnywhere = static_cast<std::size_t>(Pattern::Place::kAnywhere);
  if (!maps_[kWhole].empty()) FindIn(maps_[kWhole], field, positions);
  for (const std::size_t length : lengths_[kBegin]) {
    if (length > field.size()) break;
    FindIn(maps_[kBegin], field.substr(0, length), positions);
  }
  for (const std::size_t length : lengths_[kAnywhere]) {
    if (length > field.size()) break;
    for (std::size_t at = 0; at + length <= field.size(); ++at)
      FindIn(maps_[kAnywhere], field.substr(at, length), positions);
  }
}

bool PatternIndex::Add(const Pattern& pattern, CallField field, std::uint32_t position) {
  const std::optional<Pattern::Key> key = pattern.IndexKey();
  if (!key) return false;
  if (!key->digits) {
    (field == CallField::kNumber ? number_text_ : name_text_).Add(key->place, key->text, position);
    return true;
  }
  if (field == CallField::kName) return true;  // a number's pattern never matches a name
  (key->international ? international_ : dialed_).Add(key->place, key->text, position);
  if (key->optional_one) after_one_.Add(key->place, key->text, position);
  return true;
}

// The forms of the call each kind of pattern is compared with, as
// Pattern::MatchesNumber and MatchesName compare them.
void PatternIndex::Find(const CallText& call, std::vector<std::uint32_t>& positions) const {
  if (!call.digits.empty()) {
    dialed_.Find(call.digits, positions);
    if (!call.dialed_digits.empty()) dialed_.Find(call.dialed_digits, positions);
    international_.Find(call.digits, positions);
    if (!call.international_digits.empty()) international_.Find(call.international_digits, positions);
    if (call.digits.starts_with('1')) after_one_.Find(std::string_view(call.digits).substr(1), positions);
  }
  number_text_.Find(call.folded_number, positions);
  name_text_.Find(call.folded_name, positions);
}

std::vector<std::uint32_t> FirstMatch::Found(const CallText& call) const {
  std::vector<std::uint32_t> found;
  index_.Find(call, found);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void FirstMatch::Add(const Pattern& key, bool onNumber, bool onName) {
  const std::uint32_t candidate = count_++;
  bool indexed = true;
  if (onNumber) indexed = index_.Add(key, CallField::kNumber, candidate) && indexed;
  if (onName) indexed = index_.Add(key, CallField::kName, candidate) && indexed;
  if (!indexed) tried_.push_back(candidate);
}

}  // namespace screening
