/*
 * Turns a list's text into one entry for each expression, so several on a line share its number
 * and "#=" name. A line that cannot be split is reported whole, an empty expression by itself, and
 * reading goes on.
 */
#include "screening/screen_list.h"

#include "screening/list_words.h"

namespace screening {

ScreenListText ReadScreenList(std::string_view text) {
  ScreenListText list;
  int number = 0;
  const std::vector<std::string_view> lines = SplitLines(text);
  list.entries.reserve(lines.size());
  LineWords words;
  for (const std::string_view line : lines) {
    ++number;
    SplitLine(line, false, words);
    if (!words.error.empty()) {
      list.problems.push_back({number, words.error});
      continue;
    }
    for (std::string& word : words.words) {
      if (word.empty()) {
        list.problems.push_back({number, "an empty quoted expression"});
        continue;
      }
      // The name is copied because later words of the line need it too.
      list.entries.push_back({std::move(word), words.match_name, number});
    }
  }
  return list;
}

}  // namespace screening
