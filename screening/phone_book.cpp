/*
 * Reads the phone book line by line, each line that is not blank giving either one alias or one
 * problem with its line number, so a bad line never stops the rest. The aliases are only parsed
 * here: whether FROM and VALUE are usable patterns is found when a Screen is built.
 */
#include "screening/phone_book.h"

#include "screening/list_words.h"

#include <strings.h>

namespace screening {

namespace {

bool SameWord(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// Leaves field as it was when word is no keyword, so the alias keeps its default of number or
// name.
bool ReadKeyword(const std::string& word, AliasField& field) {
  if (SameWord(word, "NMBR"))
    field = AliasField::kNumber;
  else if (SameWord(word, "NAME"))
    field = AliasField::kName;
  else if (SameWord(word, "LINE"))
    field = AliasField::kLine;
  else
    return false;
  return true;
}

// "" when words make an alias, else what is wrong with them.
std::string ReadAlias(std::vector<std::string>& words, Alias& alias) {
  if (!SameWord(words[0], "alias")) return "a phone-book line starts with \"alias\"";
  std::size_t at = 1;
  // NMBR, NAME or LINE is a keyword only when another word stands between it and the "=". "alias
  // NAME = Mom" has "=" at words[2], so NAME is the FROM text there.
  if (words.size() > 3 && words[2] != "=" && ReadKeyword(words[1], alias.field)) at = 2;
  if (words.size() < at + 3 || words[at + 1] != "=") return "no \"FROM = TO\" after \"alias\"";
  alias.from = std::move(words[at]);
  alias.to = std::move(words[at + 2]);
  if (alias.from.empty()) return "nothing before the \"=\"";
  if (alias.to.empty()) return "nothing after the \"=\"";
  at += 3;
  if (at == words.size()) return "";
  if (!SameWord(words[at], "if") || at + 2 != words.size())
    return "more words after the alias than \"if VALUE\"";
  if (alias.field != AliasField::kNumber && alias.field != AliasField::kName)
    return "\"if\" needs NMBR or NAME after \"alias\"";
  alias.condition = std::move(words[at + 1]);
  if (alias.condition.empty()) return "nothing after \"if\"";
  return "";
}

}  // namespace

PhoneBookText ReadPhoneBook(std::string_view text) {
  PhoneBookText book;
  int number = 0;
  const std::vector<std::string_view> lines = SplitLines(text);
  book.aliases.reserve(lines.size());
  LineWords words;
  for (const std::string_view line : lines) {
    ++number;
    SplitLine(line, true, words);
    std::string error = words.error;
    Alias alias;
    alias.line = number;
    // An error is looked at before the blank-line test, so that a line that failed to split
    // without yielding words is still reported.
    if (error.empty() && words.words.empty()) continue;
    if (error.empty()) error = ReadAlias(words.words, alias);
    if (error.empty())
      book.aliases.push_back(std::move(alias));
    else
      book.problems.push_back({number, std::move(error)});
  }
  return book;
}

}  // namespace screening
