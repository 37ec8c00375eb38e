/*
 * Splits a typed command line into words in one pass from left to right, and separately expands a
 * leading ~ in a program name. A word grows across quoted and bare pieces until a blank or the end
 * of the line closes it. An error drops the words found so far, so a caller gets words or an error
 * but not both. SplitArguments leaves ~ as typed; replacing it is a separate call to ExpandHome.
 */
#include "programs/split_arguments.h"

namespace programs {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SplitCommand SplitArguments(std::string_view line) {
  SplitCommand result;
  // The length 3 is spelled out because the set holds a NUL, where a length measured from the
  // literal would stop.
  if (line.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
    result.error = "a command line holds no line break or NUL byte";
    return result;
  }
  std::string word;
  bool inWord = false;  // "" is a word of its own, so a word can be empty
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (Blank(c)) {
      if (inWord) result.words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) {
        result.error = "a ' is not closed";
        result.words.clear();
        return result;
      }
      word.append(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        // The backslash is skipped only before a quote or another backslash: "a\"b" gives a"b,
        // while "a\d" keeps both characters.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i++];
      }
      if (i == line.size()) {
        result.error = "a \" is not closed";
        result.words.clear();
        return result;
      }
      ++i;
    } else if (c == '\\') {
      if (i + 1 == line.size()) {
        result.error = "the line ends in a lone \\";
        result.words.clear();
        return result;
      }
      word += line[i + 1];
      i += 2;
    } else {
      word += c;
      ++i;
    }
  }
  if (inWord) result.words.push_back(std::move(word));
  return result;
}

std::string ExpandHome(const std::string& program, std::string_view home) {
  if (home.empty()) return program;
  if (program == "~") return std::string(home);
  // substr(1) keeps the slash, so ~/bin/x with home /home/u gives /home/u/bin/x; ~name/x is left
  // alone.
  if (program.starts_with("~/")) return std::string(home) + program.substr(1);
  return program;
}

}  // namespace programs
