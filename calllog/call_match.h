// What the search field and `vantu-log search` find: the rows a query names.
// A query is words, each of which a row must hold: a word matches part of
// the row's text with case ignored (Latin-1 letters too, "müller" finds
// "MÜLLER"), and a word of digits and a number's punctuation also matches the
// digits of a call's number across its punctuation ("5551234" finds
// 555-123-4567). A date or a month is part of the text ("04/22", "04/").
#pragma once

#include "calllog/call_store.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// The quick filters beside the search field.
enum class QuickFilter {
  kAll,
  kWithheld,   // calls that brought no number: PRIVATE, OUT OF AREA or NO CALLER ID
  kPhoneBook,  // calls whose number or name has a phone-book entry (InPhoneBook, shown_names.h)
  // Calls that were blocked, with the event rows that say so: a blocked call's
  // row is followed by "     Blocked 555-123-4567 (hung up)." or "(marked
  // only).", which may come a few rows later when other calls were logged
  // meanwhile. A row alone (Matches, FindLines) can show only the event rows.
  kBlocked,
};

class CallMatcher {
 public:
  // query as typed (UTF-8); an empty query with kAll matches every row.
  explicit CallMatcher(std::string_view query, QuickFilter quick = QuickFilter::kAll);

  // row as the log file holds it.
  bool Matches(std::string_view row) const;
  // True when it matches every row.
  bool MatchesAll() const { return words_.empty() && quick_ == QuickFilter::kAll; }
  QuickFilter Quick() const { return quick_; }
  // How many rows before a row added to a store it may decide about: a
  // blocked call's, before its event row.
  int RowsDecidedLater() const;
  // True when every row this one matches, wider matched too: a search
  // typed on from wider's can look among wider's rows alone.
  bool Narrows(const CallMatcher& wider) const;

  // The rows of a log file's text that match, in order: text is cut as
  // AppendLogText cuts it (the caller ends it at a NUL byte first).
  void FindLines(std::string_view text, const std::function<void(std::string_view row)>& found) const;
  // The store's rows from row first on that match, in order.
  void FindRows(const CallStore& store, int first, const std::function<void(int row)>& found) const;
  // The ones of the store's rows given (in order) that match, in order.
  void FindAmong(const CallStore& store, const std::vector<std::uint32_t>& rows,
                 const std::function<void(int row)>& found) const;

 private:
  struct Word {
    std::string folded;  // lower-case Latin-1
    std::string digits;  // for a word of a number: its digits; else empty
    bool caseless;       // no byte of it has another case
    // The word's first and last bytes in either case (the same twice for a
    // byte of one case).
    std::array<unsigned char, 2> first, last;
  };
  class Places;
  // The fields of a call row, when the matcher reads calls; else nothing.
  std::optional<CallFields> CallOf(std::string_view row) const;
  std::optional<CallFields> CallOf(const CallStore& store, int row) const;
  // call: the row's fields (nothing: not a call row, or not needed);
  // holds(i): whether the row's text holds word i; store and storeRow: where
  // the row is when it is a store's, for a filter that reads the rows after.
  template <typename Holds>
  bool MatchesWith(std::string_view row, const std::optional<CallFields>& call, Holds holds,
                   const CallStore* store = nullptr, int storeRow = 0) const;
  bool PassesQuick(std::string_view row, const std::optional<CallFields>& call, const CallStore* store,
                   int storeRow) const;
  // Where word first occurs in text from from on, case ignored, or npos.
  static std::size_t Find(const Word& word, std::string_view text, std::size_t from = 0);

  std::vector<Word> words_;
  // The word a matching row must hold as text: the longest that cannot
  // match through the number's digits instead. Only the rows that hold it
  // are looked at; -1: none, every row is.
  int clue_ = -1;
  bool readsCalls_ = false;  // the filter or a word of a number looks at a call's fields
  QuickFilter quick_;
};

// Latin-1 bytes in lower case, letters with accents too.
std::string FoldCase(std::string_view bytes);

// A number withheld from the caller ID, or a call that rang without one.
bool IsWithheldNumber(std::string_view number);

// The event row that follows a blocked call's row: "     Blocked
// 555-123-4567 (hung up)." or "(marked only).". Its number when it is one.
std::optional<std::string_view> BlockedEventNumber(std::string_view row);

}  // namespace calllog
