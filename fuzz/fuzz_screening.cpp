// Feeds arbitrary bytes to the phone-book and list readers as file text, then
// screens a call made of the input's first line, and checks what the readers
// promise: every entry and problem names a line of the file, in order, no
// entry holds an empty expression or a control byte, and screening never fails.
//
// Input: byte 0 picks the syntax and the reader's role, the rest is the text.
#include "screening/list_words.h"
#include "screening/screen_call.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckText(const std::string& text) {
  if (text.size() > screening::kMaxLineLength) Fail("a word longer than a line may be");
  for (const char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) Fail("a control byte in an entry");
}

template <typename Items>
void CheckLines(const Items& items, int lines) {
  int last = 0;
  for (const auto& item : items) {
    if (item.line < 1 || item.line > lines) Fail("a line number outside the file");
    if (item.line < last) Fail("lines out of order");
    last = item.line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto syntax = data[0] & 1 ? screening::PatternSyntax::kRegex : screening::PatternSyntax::kSimple;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int lines = static_cast<int>(screening::SplitLines(text).size());

  screening::PhoneBookText book = screening::ReadPhoneBook(text);
  screening::ScreenListText list = screening::ReadScreenList(text);
  screening::ScreenListText none;
  CheckLines(book.aliases, lines);
  CheckLines(book.problems, lines);
  CheckLines(list.entries, lines);
  CheckLines(list.problems, lines);
  for (const auto& alias : book.aliases) {
    if (alias.from.empty() || alias.to.empty()) Fail("an alias without both sides");
    CheckText(alias.from);
    CheckText(alias.to);
    CheckText(alias.condition);
  }
  for (const auto& entry : list.entries) {
    if (entry.expression.empty()) Fail("an empty expression");
    CheckText(entry.expression);
    CheckText(entry.match_name);
  }

  const bool asAllowed = data[0] & 2;
  const screening::Screen screen(book, asAllowed ? list : none, asAllowed ? none : list, syntax);
  CheckLines(book.problems, lines);
  CheckLines(list.problems, lines);
  const std::string_view first = text.substr(0, text.find('\n'));
  const std::string_view half = first.substr(0, first.size() / 2);
  for (const bool onlyKnown : {false, true}) {
    const screening::ScreenDecision decision =
        screen.Decide(half, first.substr(half.size()), {.only_known = onlyKnown});
    if (decision.blocked && asAllowed && !onlyKnown) Fail("an allow list alone blocked a call");
  }
  return 0;
}
