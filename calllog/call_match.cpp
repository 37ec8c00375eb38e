#include "calllog/call_match.h"

#include "calllog/call_store.h"
#include "calllog/log_text.h"

#include <array>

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

}  // namespace

std::string FoldCase(std::string_view bytes) {
  std::string folded(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    folded[i] = static_cast<char>(kFold[static_cast<unsigned char>(bytes[i])]);
  return folded;
}

bool IsWithheldNumber(std::string_view number) { return number == "PRIVATE" || number == "OUT OF AREA"; }

CallMatcher::CallMatcher(std::string_view query, QuickFilter quick) : quick_(quick) {
  const std::string bytes = Utf8ToLatin1(query);
  std::size_t at = 0;
  while (at < bytes.size()) {
    while (at < bytes.size() && IsSpace(bytes[at])) ++at;
    std::size_t end = at;
    while (end < bytes.size() && !IsSpace(bytes[end])) ++end;
    if (end > at) {
      const std::string_view word = std::string_view(bytes).substr(at, end - at);
      words_.push_back({FoldCase(word), NumberDigits(word)});
    }
    at = end;
  }
}

bool CallMatcher::Matches(std::string_view row) const {
  std::optional<CallFields> call;
  if (quick_ == QuickFilter::kWithheld) {
    call = ParseCallRow(row);
    if (!call || !IsWithheldNumber(call->number)) return false;
  }
  if (words_.empty()) return true;
  // Rows are short: folded on the stack, a long one (edited by hand) aside.
  std::array<char, 256> buffer;
  std::string longRow;
  std::string_view folded;
  if (row.size() <= buffer.size()) {
    for (std::size_t i = 0; i < row.size(); ++i)
      buffer[i] = static_cast<char>(kFold[static_cast<unsigned char>(row[i])]);
    folded = std::string_view(buffer.data(), row.size());
  } else {
    longRow = FoldCase(row);
    folded = longRow;
  }
  // The number's digits, gathered once, when a word needs them.
  std::array<char, 256> digitBuffer;
  std::optional<std::string_view> numberDigits;
  for (const Word& word : words_) {
    if (folded.find(word.folded) != std::string_view::npos) continue;
    if (word.digits.empty()) return false;
    if (!numberDigits) {
      if (!call) call = ParseCallRow(row);
      std::size_t n = 0;
      if (call)
        for (const char c : call->number)
          if (IsDigit(c) && n < digitBuffer.size()) digitBuffer[n++] = c;
      numberDigits = std::string_view(digitBuffer.data(), n);
    }
    if (numberDigits->find(word.digits) == std::string_view::npos) return false;
  }
  return true;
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
