#include "calllog/call_store.h"
#include "calllog/call_export.h"
#include "calllog/call_match.h"
#include "calllog/call_stats.h"
#include "calllog/log_text.h"
#include "calllog/shown_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using calllog::CallMatcher;
using calllog::CallStore;
using calllog::QuickFilter;

// ---- The store -------------------------------------------------------------

// Rows of every kind: which are call rows, and their fields.
TEST(CallStoreTest, KeepsEachRowAsItsTextAndParsesCallRows) {
  struct Case {
    const char* row;
    bool call;
    const char* number;
    const char* name;
  };
  const Case cases[] = {
      {"04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN", true, "555-123-4567", "SMITH JOHN"},
      {"04/18/26\t 8:02 pm\tPRIVATE\tPRIVATE", true, "PRIVATE", "PRIVATE"},
      {"04/18/26\t 8:02 pm\t555-1234\t", true, "555-1234", ""},          // no name
      {"04/18/26\t 8:02 pm\t555-1234\tA\tB", true, "555-1234", "A\tB"},  // a tab in the name stays in it
      {"     Paged 555-1234 at 8:05 pm", false, "", ""},                 // a paging row
      {"", false, "", ""},                                               // an empty row
      {"4/18/26\t 7:26 pm\t555-1234\tX", false, "", ""},                 // not a log date
      {"04/18/26\t 7:26 pm\t555-1234", false, "", ""},                   // a field short
      {"M\xDC"
       "LLER\r",
       false, "", ""},  // bytes kept as they are
  };
  CallStore store;
  for (const Case& c : cases) store.Append(c.row);
  ASSERT_EQ(store.Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < store.Count(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.row);
    EXPECT_EQ(store.Text(i), c.row);
    const auto call = store.Call(i);
    ASSERT_EQ(call.has_value(), c.call);
    if (!call) continue;
    EXPECT_EQ(call->date, "04/18/26");
    EXPECT_EQ(call->number, c.number);
    EXPECT_EQ(call->name, c.name);
  }
}

// A row whose tabs lie past what the index holds is kept whole, as text.
TEST(CallStoreTest, LongHandEditedRowIsKeptAsText) {
  CallStore store;
  const std::string row = "04/18/26\t" + std::string(300, ' ') + "\t555-1234\tX";
  store.Append(row);
  EXPECT_EQ(store.Text(0), row);
  EXPECT_FALSE(store.Call(0));
  EXPECT_TRUE(calllog::ParseCallRow(row));  // the row itself still reads as a call
}

// A file's text is cut exactly as the log reader cuts it.
TEST(CallStoreTest, LogTextIsCutAsTheReaderCutsIt) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "a\nb\n"s,    "a\r\n\r\nb"s, "\n\n\n"s,     ""s,         "a\rb\r\r\n"s,
      "x\ny\0z\n"s, "only\r"s,     "\nlead\n\n"s, "a\n\nb\n"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    CallStore store;
    store.Append("before");
    const auto added = store.AppendLogText(text);
    const calllog::SplitText split = calllog::SplitLogText(text);
    ASSERT_EQ(added.rows, static_cast<int>(split.rows.size()));
    EXPECT_EQ(added.cutAtNul, split.cutAtNul);
    for (int i = 0; i < added.rows; ++i)
      EXPECT_EQ(store.Text(i + 1), split.rows[static_cast<std::size_t>(i)]);
  }
}

TEST(CallStoreTest, MemoryStaysCloseToTheTextsSize) {
  CallStore store;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "04/18/26\t 7:26 pm\t555-123-4567\tSMITH JOHN\n";
  store.AppendLogText(text);
  for (int i = 0; i < 1000; ++i) store.Append("04/19/26\t 7:26 pm\t555-123-4567\tSMITH JOHN");
  EXPECT_LE(store.MemoryUse(), 2 * text.size());
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
}

// ---- The matcher -----------------------------------------------------------

// ---- The names shown --------------------------------------------------------

// A row as the window shows it is UTF-8: the log's bytes as the Latin-1
// characters they are, and a phone book's name with every character it has.
TEST(ShownRowTest, GivesTheRowInUtf8WithThePhoneBooksNameWhole) {
  struct Case {
    const char* what;
    const char* row;       // Latin-1, as the log holds it
    const char* bookName;  // what the phone book calls the caller, UTF-8; "" for none
    const char* shown;
  };
  const Case cases[] = {
      {"ASCII, no phone-book name", "04/18/26\t 7:26 pm\t555-1234\tSMITH", "",
       "04/18/26\t 7:26 pm\t555-1234\tSMITH"},
      {"Latin-1 bytes sent", "04/18/26\t 7:26 pm\t555-1234\tM\xdcLLER", "",
       "04/18/26\t 7:26 pm\t555-1234\tM\xc3\x9cLLER"},
      {"Cyrillic", "04/18/26\t 7:26 pm\t555-1234\tIVAN", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd",
       "04/18/26\t 7:26 pm\t555-1234\t\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"},
      {"Latin-1 letters from the phone book", "04/18/26\t 7:26 pm\t555-1234\tZOE",
       "Zo\xc3\xab \xc3\x85ngstr\xc3\xb6m",
       "04/18/26\t 7:26 pm\t555-1234\tZo\xc3\xab \xc3\x85ngstr\xc3\xb6m"},
      {"beyond the basic plane", "04/18/26\t 7:26 pm\t555-1234\t", "\xe2\x98\x8e \xf0\x9f\x93\x9e",
       "04/18/26\t 7:26 pm\t555-1234\t\xe2\x98\x8e \xf0\x9f\x93\x9e"},
      {"a phone-book name beside Latin-1 bytes elsewhere in the row", "04/18/26\t 7:26 pm\t\xe9\tX",
       "\xd0\x98", "04/18/26\t 7:26 pm\t\xc3\xa9\t\xd0\x98"},
      {"a paging row is no call", "     Paged 555-1234 at 8:05 pm \xb0", "\xd0\x98",
       "     Paged 555-1234 at 8:05 pm \xc2\xb0"},
  };
  for (const Case& c : cases) {
    calllog::SetNameLookup([&c](std::string_view, std::string_view) { return std::string(c.bookName); });
    EXPECT_EQ(calllog::ShownRow(c.row), c.shown) << c.what;
  }
  calllog::SetNameLookup(nullptr);
  EXPECT_EQ(calllog::ShownRow("04/18/26\t 7:26 pm\t555-1234\tM\xdcLLER"),
            "04/18/26\t 7:26 pm\t555-1234\tM\xc3\x9cLLER")
      << "no phone book";
}

TEST(CallMatcherTest, FindsNamesNumbersAndDates) {
  const std::string smith = "04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN";
  const std::string muller = "04/22/26\t 9:02 am\t555-1234\tM\xDCLLER";
  const std::string withheld = "05/01/26\t 9:02 am\tPRIVATE\tPRIVATE";
  const std::string away = "05/01/26\t 9:02 am\tOUT OF AREA\tOUT OF AREA";
  const std::string silent = "05/01/26\t 9:03 am\tNO CALLER ID\t";
  const std::string paged = "     Paged 555-123-4567";
  struct Case {
    const char* query;
    QuickFilter quick;
    const std::string& row;
    bool matches;
  };
  const Case cases[] = {
      {"smith", QuickFilter::kAll, smith, true},
      {"SMI", QuickFilter::kAll, smith, true},
      {"john smith", QuickFilter::kAll, smith, true},  // every word, in any order
      {"smith jane", QuickFilter::kAll, smith, false},
      {"m\xC3\xBCller", QuickFilter::kAll, muller, true},  // typed ü finds the log's Ü
      {"muller", QuickFilter::kAll, muller, false},
      {"5551234", QuickFilter::kAll, smith, true},  // digits across the punctuation
      {"5551234", QuickFilter::kAll, muller, true},
      {"(555) 123-4567", QuickFilter::kAll, smith, true},
      {"1234567", QuickFilter::kAll, smith, true},  // the end of the number
      {"5554567", QuickFilter::kAll, smith, false},
      {"555-123-4567", QuickFilter::kAll, paged, true},  // text finds a paging row
      {"5551234567", QuickFilter::kAll, paged, false},   // digits look at a call's number only
      {"04/22", QuickFilter::kAll, smith, true},
      {"04/", QuickFilter::kAll, withheld, false},
      {"05/", QuickFilter::kAll, withheld, true},
      {"0422", QuickFilter::kAll, smith, false},  // a date is text, not digits
      {"", QuickFilter::kAll, paged, true},
      {"", QuickFilter::kWithheld, withheld, true},
      {"", QuickFilter::kWithheld, away, true},
      {"", QuickFilter::kWithheld, silent, true},  // rang without caller ID
      {"", QuickFilter::kWithheld, smith, false},
      {"", QuickFilter::kWithheld, paged, false},
      {"area", QuickFilter::kWithheld, away, true},
      {"area", QuickFilter::kWithheld, withheld, false},
      {"   ", QuickFilter::kAll, smith, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.row);
    EXPECT_EQ(CallMatcher(c.query, c.quick).Matches(c.row), c.matches);
  }
}

// The phone-book filter asks the phone book about each call row's number and
// name; no other row is a call it knows.
TEST(CallMatcherTest, ThePhoneBookFilterShowsTheCallsThePhoneBookKnows) {
  calllog::SetKnownLookup([](std::string_view number, std::string_view name) {
    return number == "555-123-4567" || name == "JONES";
  });
  const struct {
    const char* query;
    const char* row;
    bool matches;
  } cases[] = {
      {"", "04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN", true},  // by the number
      {"", "04/22/26\t 7:26 pm\t555-765-4321\tJONES", true},       // by the name
      {"", "04/22/26\t 7:26 pm\t555-765-4321\tSMITH JOHN", false},
      {"", "     Paged 555-123-4567", false},
      {"", "     Blocked 555-123-4567 (hung up).", false},
      {"smith", "04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN", true},  // with a search
      {"jones", "04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.row);
    EXPECT_EQ(CallMatcher(c.query, QuickFilter::kPhoneBook).Matches(c.row), c.matches);
  }
  calllog::SetKnownLookup(nullptr);
  EXPECT_FALSE(CallMatcher("", QuickFilter::kPhoneBook).Matches(cases[0].row)) << "no phone book, no call";
}

// A blocked call is the call row its event row follows, at once or after the
// rows of calls logged meanwhile; the event rows show with them.
TEST(CallMatcherTest, TheBlockedFilterShowsTheCallsEventRowsFollowAndThoseRows) {
  const struct {
    const char* row;
    bool blocked;
  } rows[] = {
      {"04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN", true},
      {"     Blocked 555-123-4567 (hung up).", true},
      {"04/22/26\t 7:30 pm\t555-765-4321\tJONES", true},  // its event row after another call's
      {"04/22/26\t 7:30 pm\t555-000-1111\tFRIEND", false},
      {"     Blocked 555-765-4321 (marked only).", true},
      {"04/22/26\t 8:00 pm\tPRIVATE\tPRIVATE", false},  // the next event row names another number
      {"     Blocked 555-222-3333 (hung up).", true},
      {"04/22/26\t 8:10 pm\t555-222-3333\tLATER", false},  // an event row before it is none of its
      {"04/22/26\t 9:00 pm\t555-444-5555\tAGAIN", false},  // a later call from it owns the event row
      {"04/22/26\t 9:05 pm\t555-444-5555\tAGAIN", true},
      {"     Blocked 555-444-5555 (marked only).", true},
      {"     Blocked 555-444-5555 (held).", false},  // no event row of a blocked call
      {"     Paged 555-444-5555", false},
      {"04/22/26\t 9:30 pm\t555-666-7777\tLAST", false},  // its event row not written yet
  };
  CallStore store;
  std::vector<int> expected, eventRows;
  for (const auto& r : rows) {
    if (r.blocked) expected.push_back(store.Count());
    if (r.blocked && !calllog::ParseCallRow(r.row)) eventRows.push_back(store.Count());
    store.Append(r.row);
  }
  const CallMatcher matcher("", QuickFilter::kBlocked);
  std::vector<int> found;
  matcher.FindRows(store, 0, [&](int row) { found.push_back(row); });
  EXPECT_EQ(found, expected);
  std::vector<std::uint32_t> all(static_cast<std::size_t>(store.Count()));
  for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  found.clear();
  matcher.FindAmong(store, all, [&](int row) { found.push_back(row); });
  EXPECT_EQ(found, expected) << "among rows picked before";
  found.clear();
  CallMatcher("smith", QuickFilter::kBlocked).FindRows(store, 0, [&](int row) { found.push_back(row); });
  EXPECT_EQ(found, std::vector<int>{0}) << "with a search";
  // A row alone tells only whether it is an event row.
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(matcher.Matches(rows[i].row),
              std::find(eventRows.begin(), eventRows.end(), static_cast<int>(i)) != eventRows.end())
        << rows[i].row;
  EXPECT_EQ(matcher.RowsDecidedLater(), 4);
  EXPECT_EQ(CallMatcher("", QuickFilter::kPhoneBook).RowsDecidedLater(), 0);
}

// Typing on narrows the search only where every row the longer query finds
// the shorter one found too.
TEST(CallMatcherTest, NarrowsOnlyWhereTheShorterQueryFindsEveryRowTheLongerFinds) {
  struct Case {
    const char* wider;
    const char* narrower;
    bool narrows;
  };
  const Case cases[] = {
      {"smi", "smith", true}, {"smith", "smi", false},  {"555", "5551", true}, {"555-", "5551", false},
      {"-", "555-1", false},  {"jo", "smith jo", true}, {"", "x", true},       {"5 1", "555 123", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wider) + " -> " + c.narrower);
    EXPECT_EQ(CallMatcher(c.narrower).Narrows(CallMatcher(c.wider)), c.narrows);
  }
  EXPECT_TRUE(CallMatcher("", QuickFilter::kWithheld).Narrows(CallMatcher("")));
  EXPECT_FALSE(CallMatcher("").Narrows(CallMatcher("", QuickFilter::kWithheld)));
  EXPECT_TRUE(CallMatcher("").MatchesAll());
  EXPECT_FALSE(CallMatcher("", QuickFilter::kWithheld).MatchesAll());
}

// Searching a whole log at once finds exactly the rows the matcher picks one
// by one: in a file's text (line ends of both kinds, empty lines) and in the
// store, whose rows lie end to end with nothing between them, from a row on
// or among some of its rows.
TEST(CallMatcherTest, SearchingAWholeLogFindsTheRowsMatchedOneByOne) {
  const std::vector<std::string> rows = {
      "04/22/26\t 7:26 pm\t555-123-4567\tSMITH JOHN",
      "04/22/26\t 9:02 am\t555-1234\tM\xDCLLER",
      "05/01/26\t 9:02 am\tPRIVATE\tPRIVATE",
      "     Paged 555-123-4567",
      "",
      "05/02/26\t 9:10 am\t555-765-4321\tJONES SMI",  // "smi" + the next row's "th" is no "smith"
      "TH JOHN",
      "05/03/26\t" + std::string(300, ' ') + "\t(555) 123-4567\tLONG",  // beyond the store's index
      "05/04/26\t10:00 am\tOUT OF AREA\tOUT OF AREA",
      "smith\r",
  };
  struct Case {
    const char* query;
    QuickFilter quick;
  };
  const Case cases[] = {
      {"smith", QuickFilter::kAll},
      {"SMI", QuickFilter::kAll},
      {"th", QuickFilter::kAll},
      {"john smith", QuickFilter::kAll},
      {"5551234", QuickFilter::kAll},
      {"555-123-4567", QuickFilter::kAll},
      {"5551234 smith", QuickFilter::kAll},
      {"04/22", QuickFilter::kAll},
      {"m\xC3\xBCller", QuickFilter::kAll},
      {"", QuickFilter::kAll},
      {"zzz", QuickFilter::kAll},
      {"", QuickFilter::kWithheld},
      {"area", QuickFilter::kWithheld},
      {"4321 5", QuickFilter::kAll},
  };
  std::string text;
  CallStore store;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += rows[i] + (i == 1 ? "\r\n\n" : "\n");  // a carriage return the reader drops, a blank line
    store.Append(rows[i]);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const CallMatcher matcher(c.query, c.quick);
    std::vector<std::string> expected;
    for (const std::string& row : calllog::SplitLogText(text).rows)
      if (matcher.Matches(row)) expected.push_back(row);
    std::vector<int> expectedRows;
    for (int row = 0; row < store.Count(); ++row)
      if (matcher.Matches(store.Text(row))) expectedRows.push_back(row);
    std::vector<std::string> lines;
    matcher.FindLines(text, [&](std::string_view row) { lines.emplace_back(row); });
    EXPECT_EQ(lines, expected);
    std::vector<int> found;
    matcher.FindRows(store, 0, [&](int row) { found.push_back(row); });
    EXPECT_EQ(found, expectedRows);
    std::vector<std::uint32_t> among;
    for (std::uint32_t row = 1; row < static_cast<std::uint32_t>(store.Count()); row += 2)
      among.push_back(row);
    std::vector<int> foundAmong, expectedAmong;
    matcher.FindAmong(store, among, [&](int row) { foundAmong.push_back(row); });
    for (const int row : expectedRows)
      if (row % 2 == 1) expectedAmong.push_back(row);
    EXPECT_EQ(foundAmong, expectedAmong) << "among some rows only";
    std::vector<int> later;
    matcher.FindRows(store, 5, [&](int row) { later.push_back(row); });
    std::erase_if(expectedRows, [](int row) { return row < 5; });
    EXPECT_EQ(later, expectedRows) << "a search from a row on";
  }
}

// ---- Dates, times and statistics -------------------------------------------

TEST(CallExportTest, DatesAndTimesInIsoAnd24HourForm) {
  const std::pair<const char*, const char*> times[] = {
      {" 7:41 am", "07:41"}, {" 7:41 pm", "19:41"},    {"12:05 am", "00:05"},     {"12:05 pm", "12:05"},
      {"11:59 pm", "23:59"}, {"13:00 pm", "13:00 pm"}, {"  garbled ", "garbled"}, {"", ""},
  };
  for (const auto& [log, iso] : times) EXPECT_EQ(calllog::Time24(log), iso) << log;
  EXPECT_EQ(calllog::IsoDate("04/22/26"), "2026-04-22");
  EXPECT_EQ(calllog::HourOf("12:30 am"), 0);
  EXPECT_EQ(calllog::HourOf("x"), -1);
  EXPECT_EQ(calllog::IsoDay(calllog::DaysFromCivil(2024, 2, 29)), "2024-02-29");
  EXPECT_EQ(calllog::DaysFromCivil(1970, 1, 1), 0);
  EXPECT_FALSE(calllog::DayOfLogDate("13/01/26"));
}

TEST(CallStatsTest, CountsWeeksHoursTopCallersAndWithheld) {
  CallStore store;
  store.Append("04/22/26\t 7:41 am\t555-1234\tOLD NAME");
  store.Append("04/21/26\t 7:10 am\t555-1234\tNEW NAME");  // last heard: its name is shown
  store.Append("04/15/26\t 1:00 pm\t555-9999\tOTHER");
  store.Append("04/22/25\t 1:00 pm\tPRIVATE\tPRIVATE");  // a year ago: in no week
  store.Append("     Paged 555-1234");
  const calllog::CallStats stats = calllog::ComputeStats(store, calllog::DaysFromCivil(2026, 4, 22));
  EXPECT_EQ(stats.calls, 4);
  EXPECT_EQ(stats.withheld, 1);
  EXPECT_EQ(calllog::WithheldPercent(stats), 25);
  EXPECT_EQ(stats.perWeek[calllog::kStatsWeeks - 1], 2);
  EXPECT_EQ(stats.perWeek[calllog::kStatsWeeks - 2], 1);
  int inWeeks = 0;
  for (int n : stats.perWeek) inWeeks += n;
  EXPECT_EQ(inWeeks, 3);
  EXPECT_EQ(stats.byHour[7], 2);
  EXPECT_EQ(stats.byHour[13], 2);
  ASSERT_EQ(stats.topCallers.size(), 2u);
  EXPECT_EQ(stats.topCallers[0].number, "555-1234");
  EXPECT_EQ(stats.topCallers[0].name, "NEW NAME");
  EXPECT_EQ(stats.topCallers[0].calls, 2);
  const std::string text = calllog::StatsText(stats);
  EXPECT_NE(text.find("Withheld: 1 (25%)"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-04-22\t2"), std::string::npos) << text;
}

}  // namespace
