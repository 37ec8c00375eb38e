#include "calllog/call_match.h"

#include "calllog/log_text.h"
#include "calllog/shown_names.h"

#include <algorithm>
#include <cstring>

namespace calllog {
namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(upper ? c + 0x20 : c);
  }
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

// True when no byte of the folded word has another case: digits,
// punctuation.
bool IsCaseless(std::string_view folded) {
  for (int c = 0; c < 256; ++c)
    if (kFold[static_cast<std::size_t>(c)] != c &&
        folded.find(static_cast<char>(kFold[static_cast<std::size_t>(c)])) != std::string_view::npos)
      return false;
  return true;
}

unsigned char Folded(char c) { return kFold[static_cast<unsigned char>(c)]; }

// A folded byte and the byte that folds to it, or itself twice.
std::array<unsigned char, 2> BothCases(char folded) {
  const unsigned char lower = static_cast<unsigned char>(folded);
  for (int c = 0; c < 256; ++c)
    if (c != lower && kFold[static_cast<std::size_t>(c)] == lower)
      return {lower, static_cast<unsigned char>(c)};
  return {lower, lower};
}

// Sixteen bytes compared at once, as GCC's vectors do it on any processor
// (SSE2 on amd64, NEON on arm64).
using Block = unsigned char __attribute__((vector_size(16)));

Block LoadBlock(const char* bytes) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as people write it: digits, dashes, brackets, dots, a plus.
bool IsNumberPunctuation(char c) { return c == '-' || c == '(' || c == ')' || c == '.' || c == '+'; }

// The word's digits when it is written as (part of) a number, else empty.
std::string NumberDigits(std::string_view word) {
  std::string digits;
  for (const char c : word) {
    if (IsDigit(c))
      digits += c;
    else if (!IsNumberPunctuation(c))
      return {};
  }
  return digits;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls logged while a blocked call is hung up (their boxes closed meanwhile)
// may come between its row and its event row.
constexpr int kRowsToBlockedEvent = 4;

// True when an event row for number follows the store's row, before another
// call from that number, which would own it.
bool BlockedLater(const CallStore& store, int row, std::string_view number) {
  const int last = std::min(store.Count() - 1, row + kRowsToBlockedEvent);
  for (int later = row + 1; later <= last; ++later) {
    const std::string_view text = store.Text(later);
    if (BlockedEventNumber(text) == number) return true;
    std::optional<CallFields> call = store.Call(later);
    if (!call) call = ParseCallRow(text);  // a row too long for the store's index
    if (call && call->number == number) return false;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> BlockedEventNumber(std::string_view row) {
  constexpr std::string_view kStart = "     Blocked ";
  if (!row.starts_with(kStart)) return std::nullopt;
  row.remove_prefix(kStart.size());
  for (const std::string_view end : {" (hung up).", " (marked only)."})
    if (row.ends_with(end)) return row.substr(0, row.size() - end.size());
  return std::nullopt;
}

int CallMatcher::RowsDecidedLater() const {
  return quick_ == QuickFilter::kBlocked ? kRowsToBlockedEvent : 0;
}

std::string FoldCase(std::string_view bytes) {
  std::string folded(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) folded[i] = static_cast<char>(Folded(bytes[i]));
  return folded;
}

bool IsWithheldNumber(std::string_view number) {
  return number == "PRIVATE" || number == "OUT OF AREA" || number == "NO CALLER ID";
}

CallMatcher::CallMatcher(std::string_view query, QuickFilter quick) : quick_(quick) {
  const std::string bytes = Utf8ToLatin1(query);
  std::size_t at = 0;
  while (at < bytes.size()) {
    while (at < bytes.size() && IsSpace(bytes[at])) ++at;
    std::size_t end = at;
    while (end < bytes.size() && !IsSpace(bytes[end])) ++end;
    if (end > at) {
      const std::string_view text = std::string_view(bytes).substr(at, end - at);
      Word& word = words_.emplace_back(Word{FoldCase(text), NumberDigits(text), false, {}, {}});
      word.caseless = IsCaseless(word.folded);
      word.first = BothCases(word.folded.front());
      word.last = BothCases(word.folded.back());
    }
    at = end;
  }
  readsCalls_ = quick_ != QuickFilter::kAll;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (!words_[i].digits.empty()) {
      readsCalls_ = true;
      continue;
    }
    if (clue_ < 0 || words_[i].folded.size() > words_[static_cast<std::size_t>(clue_)].folded.size())
      clue_ = static_cast<int>(i);
  }
}

// The places whose first and last bytes are the word's (in either case),
// sixteen looked at at once, are compared whole, case folded: the text is
// never copied.
std::size_t CallMatcher::Find(const Word& word, std::string_view text, std::size_t from) {
  const std::size_t n = word.folded.size();
  if (from > text.size() || n > text.size() - from) return std::string_view::npos;
  // A word of one case three bytes long or more (a number, a date) the C
  // library finds faster; for a shorter one, whose places lie close
  // together, the cost of starting its search is more than it saves.
  if (word.caseless && n >= 3) {
    const void* at = memmem(text.data() + from, text.size() - from, word.folded.data(), n);
    return at == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
  }
  const char* bytes = text.data();
  const auto same = [&](std::size_t at) {
    for (std::size_t i = 0; i < n; ++i)
      if (Folded(bytes[at + i]) != static_cast<unsigned char>(word.folded[i])) return false;
    return true;
  };
  const std::size_t lastStart = text.size() - n;
  std::size_t at = from;
  const Block first0 = Block{} + word.first[0], first1 = Block{} + word.first[1];
  const Block last0 = Block{} + word.last[0], last1 = Block{} + word.last[1];
  for (; at + 15 <= lastStart; at += 16) {
    const Block starts = LoadBlock(bytes + at), ends = LoadBlock(bytes + at + n - 1);
    const auto candidates = ((starts == first0) | (starts == first1)) & ((ends == last0) | (ends == last1));
    std::uint64_t halves[2];
    std::memcpy(halves, &candidates, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    for (std::size_t k = 0; k < 16; ++k)
      if (candidates[k] != 0 && same(at + k)) return at + k;
  }
  for (; at <= lastStart; ++at)
    if (same(at)) return at;
  return std::string_view::npos;
}

// Where each word is next found in the text of many rows, looked for again
// only once the rows gone through have passed it: each word's search goes
// through the text once, however many rows it has, and a row is read only
// for the words it may hold.
class CallMatcher::Places {
 public:
  Places(const CallMatcher& matcher, std::string_view text, std::size_t from)
      : words_(matcher.words_), text_(text) {
    for (const Word& word : words_) at_.push_back(Find(word, text, from));
  }
  // Where word i is next found from from on, or npos.
  std::size_t Next(std::size_t i, std::size_t from) {
    if (at_[i] != std::string_view::npos && at_[i] < from) at_[i] = Find(words_[i], text_, from);
    return at_[i];
  }
  // True when word i lies within the text from start to end.
  bool Within(std::size_t i, std::size_t start, std::size_t end) {
    const std::size_t at = Next(i, start);
    return at != std::string_view::npos && at + words_[i].folded.size() <= end;
  }

 private:
  const std::vector<Word>& words_;
  std::string_view text_;
  std::vector<std::size_t> at_;
};

bool CallMatcher::PassesQuick(std::string_view row, const std::optional<CallFields>& call,
                              const CallStore* store, int storeRow) const {
  switch (quick_) {
    case QuickFilter::kAll:
      return true;
    case QuickFilter::kWithheld:
      return call && IsWithheldNumber(call->number);
    case QuickFilter::kPhoneBook:
      return call && InPhoneBook(call->number, call->name);
    case QuickFilter::kBlocked:
      return BlockedEventNumber(row) || (call && store && BlockedLater(*store, storeRow, call->number));
  }
  return false;
}

// The words first: the phone book is asked only about the rows they leave.
template <typename Holds>
bool CallMatcher::MatchesWith(std::string_view row, const std::optional<CallFields>& call, Holds holds,
                              const CallStore* store, int storeRow) const {
  const std::optional<std::string_view> number = call ? std::optional(call->number) : std::nullopt;
  // The number's digits, gathered once, when a word needs them.
  std::array<char, 256> digitBuffer;
  std::optional<std::string_view> numberDigits;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (holds(i)) continue;
    const Word& word = words_[i];
    if (word.digits.empty()) return false;
    if (!numberDigits) {
      std::size_t n = 0;
      if (number)
        for (const char c : *number)
          if (IsDigit(c) && n < digitBuffer.size()) digitBuffer[n++] = c;
      numberDigits = std::string_view(digitBuffer.data(), n);
    }
    if (numberDigits->find(word.digits) == std::string_view::npos) return false;
  }
  return PassesQuick(row, call, store, storeRow);
}

bool CallMatcher::Matches(std::string_view row) const {
  return MatchesWith(row, CallOf(row),
                     [&](std::size_t i) { return Find(words_[i], row) != std::string_view::npos; });
}

std::optional<CallFields> CallMatcher::CallOf(std::string_view row) const {
  if (!readsCalls_) return std::nullopt;
  return ParseCallRow(row);
}

// The fields of a hand-edited row too long for the store's index are read
// from its text, as a search of the file's text reads them.
std::optional<CallFields> CallMatcher::CallOf(const CallStore& store, int row) const {
  if (!readsCalls_) return std::nullopt;
  if (auto call = store.Call(row)) return call;
  return CallOf(store.Text(row));
}

void CallMatcher::FindLines(std::string_view text,
                            const std::function<void(std::string_view row)>& found) const {
  Places places(*this, text, 0);
  std::size_t start = 0;
  while (start < text.size()) {
    if (clue_ >= 0) {
      // Straight to the next line that holds the clue: its start is after
      // the last line feed before it.
      const std::size_t at = places.Next(static_cast<std::size_t>(clue_), start);
      if (at == std::string_view::npos) return;
      const void* feed = memrchr(text.data() + start, '\n', at - start);
      if (feed != nullptr) start = static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    if (!row.empty()) {
      if (row.back() == '\r') row.remove_suffix(1);
      const std::size_t rowStart = start;
      if (MatchesWith(row, CallOf(row),
                      [&](std::size_t i) { return places.Within(i, rowStart, rowStart + row.size()); }))
        found(row);
    }
    start = end + 1;
  }
}

void CallMatcher::FindRows(const CallStore& store, int first,
                           const std::function<void(int row)>& found) const {
  const int count = store.Count();
  if (first >= count) return;
  // The rows lie end to end: a place that runs on past its row's end is
  // none of that row's.
  Places places(*this, store.AllText(), store.Offset(first));
  for (int row = first; row < count; ++row) {
    if (clue_ >= 0) {
      const std::size_t at = places.Next(static_cast<std::size_t>(clue_), store.Offset(row));
      if (at == std::string_view::npos) return;
      row = store.RowHolding(at, row);
    }
    const std::size_t start = store.Offset(row), end = start + store.Text(row).size();
    if (MatchesWith(
            store.Text(row), CallOf(store, row), [&](std::size_t i) { return places.Within(i, start, end); },
            &store, row))
      found(row);
  }
}

void CallMatcher::FindAmong(const CallStore& store, const std::vector<std::uint32_t>& rows,
                            const std::function<void(int row)>& found) const {
  if (rows.empty()) return;
  Places places(*this, store.AllText(), store.Offset(static_cast<int>(rows.front())));
  for (const std::uint32_t r : rows) {
    const int row = static_cast<int>(r);
    const std::size_t start = store.Offset(row), end = start + store.Text(row).size();
    const auto within = [&](std::size_t i) { return places.Within(i, start, end); };
    if ((clue_ < 0 || within(static_cast<std::size_t>(clue_))) &&
        MatchesWith(store.Text(row), CallOf(store, row), within, &store, row))
      found(row);
  }
}

bool CallMatcher::Narrows(const CallMatcher& wider) const {
  if (wider.quick_ != QuickFilter::kAll && wider.quick_ != quick_) return false;
  for (const Word& w : wider.words_) {
    bool covered = false;
    for (const Word& v : words_) {
      // A word matched through the number's digits holds each shorter
      // word's digits too, but not its punctuation.
      if (v.folded.find(w.folded) != std::string::npos && (!w.digits.empty() || v.digits.empty())) {
        covered = true;
        break;
      }
    }
    if (!covered) return false;
  }
  return true;
}

}  // namespace calllog
