// What the search field and `vantu-log search` find: the rows a query names.
// A query is words, each of which a row must hold: a word matches part of
// the row's text with case ignored (Latin-1 letters too, "müller" finds
// "MÜLLER"), and a word of digits and a number's punctuation also matches the
// digits of a call's number across its punctuation ("5551234" finds
// 555-123-4567). A date or a month is part of the text ("04/22", "04/").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// The quick filters beside the search field.
enum class QuickFilter {
  kAll,
  kWithheld,  // calls whose number was withheld: PRIVATE or OUT OF AREA
};

class CallMatcher {
 public:
  // query as typed (UTF-8); an empty query with kAll matches every row.
  explicit CallMatcher(std::string_view query, QuickFilter quick = QuickFilter::kAll);

  // row as the log file holds it.
  bool Matches(std::string_view row) const;
  // True when it matches every row.
  bool MatchesAll() const { return words_.empty() && quick_ == QuickFilter::kAll; }
  // True when every row this one matches, wider matched too: a search
  // typed on from wider's can look among wider's rows alone.
  bool Narrows(const CallMatcher& wider) const;

 private:
  struct Word {
    std::string folded;  // lower-case Latin-1
    std::string digits;  // for a word of a number: its digits; else empty
  };
  std::vector<Word> words_;
  QuickFilter quick_;
};

// Latin-1 bytes in lower case, letters with accents too.
std::string FoldCase(std::string_view bytes);

// A number withheld from the caller ID.
bool IsWithheldNumber(std::string_view number);

}  // namespace calllog
