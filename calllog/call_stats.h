// What the Call Statistics window and `vantu-log stats` show: calls per week
// over the last year, calls by hour of the day, the callers who call most,
// and the share of withheld calls.
#pragma once

#include "calllog/call_store.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace calllog {

// A day as the number of days since 1970-01-01.
int DaysFromCivil(int year, int month, int day);
// A day as "2026-04-22".
std::string IsoDay(int days);
// The day of a log date ("04/22/26", 20YY), or nothing for another form.
std::optional<int> DayOfLogDate(std::string_view logDate);

inline constexpr int kStatsWeeks = 52;
inline constexpr int kTopCallers = 10;

struct TopCaller {
  std::string number;  // as the log holds it (Latin-1)
  std::string name;    // the name of its newest call
  int calls = 0;
};

struct CallStats {
  int today = 0;     // the day the weeks count back from
  int calls = 0;     // every call row
  int withheld = 0;  // of which PRIVATE or OUT OF AREA
  // The 52 weeks up to today, oldest first; the last is the 7 days ending
  // today. Calls of other days are in none.
  std::array<int, kStatsWeeks> perWeek{};
  std::array<int, 24> byHour{};       // calls whose time can be read
  std::vector<TopCaller> topCallers;  // most calls first; withheld numbers are none
};

CallStats ComputeStats(const CallStore& store, int today);

// The statistics as lines of text (UTF-8), for a terminal or a screen reader.
std::string StatsText(const CallStats& stats);

// The percentage of withheld calls, rounded; 0 without calls.
int WithheldPercent(const CallStats& stats);

}  // namespace calllog
