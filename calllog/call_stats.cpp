/*
 * Turns the rows of a call store into counts per week and per hour, the number of withheld calls
 * and a ranking of callers, then into plain text. ComputeStats makes one pass over the store and
 * ranks afterwards; StatsText needs only the finished CallStats. Both place weeks by day numbers
 * counted from 1970-01-01, so today must be such a number too.
 */
#include "calllog/call_stats.h"

#include "calllog/call_export.h"
#include "calllog/call_match.h"
#include "calllog/log_text.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace calllog {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts a leap day at the end of its year: 2024-03-01 gives
  // yearOfEra 24, dayOfYear 0 and the result 19783.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::string IsoDay(int days) {
  days += 719468;
  const int era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = days - era * 146097;
  // The corrections take out leap days before dividing: dayOfEra 1460, a 29 February, gives 1459 /
  // 365 = 3, not 4.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int mp = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<int> DayOfLogDate(std::string_view logDate) {
  if (logDate.size() != 8) return std::nullopt;
  // Reads two digits at 0, 3 and 6 without looking at the separators: "04/22/24" gives month 4,
  // day 22, year 2024.
  const auto two = [&](std::size_t at) { return (logDate[at] - '0') * 10 + (logDate[at + 1] - '0'); };
  const int month = two(0), day = two(3), year = 2000 + two(6);
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return DaysFromCivil(year, month, day);
}

CallStats ComputeStats(const CallStore& store, int today) {
  CallStats stats;
  stats.today = today;
  struct Caller {
    int calls = 0;
    int lastRow = 0;
  };
  // The keys are views, not copies, so the store must not change until the top callers are copied
  // out below.
  std::unordered_map<std::string_view, Caller> callers;
  for (int row = 0; row < store.Count(); ++row) {
    const auto call = store.Call(row);
    if (!call) continue;
    ++stats.calls;
    if (const auto day = DayOfLogDate(call->date)) {
      // A date after today gets -1, because division rounds toward zero and would count tomorrow's
      // call in this week. Six days ago is still week 0, seven is week 1.
      const int weeksAgo = today >= *day ? (today - *day) / 7 : -1;
      if (weeksAgo >= 0 && weeksAgo < kStatsWeeks) ++stats.perWeek[kStatsWeeks - 1 - weeksAgo];
    }
    if (const int hour = HourOf(call->time); hour >= 0) ++stats.byHour[static_cast<std::size_t>(hour)];
    if (IsWithheldNumber(call->number)) {
      ++stats.withheld;
      continue;
    }
    Caller& caller = callers[call->number];
    ++caller.calls;
    caller.lastRow = row;
  }
  std::vector<std::pair<std::string_view, Caller>> ranked(callers.begin(), callers.end());
  // Most calls first; among equals the one heard from last.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // No two callers share a last row, so the order never depends on the map's.
    return a.second.calls != b.second.calls ? a.second.calls > b.second.calls
                                            : a.second.lastRow > b.second.lastRow;
  });
  if (ranked.size() > kTopCallers) ranked.resize(kTopCallers);
  for (const auto& [number, caller] : ranked)
    stats.topCallers.push_back(
        {std::string(number), std::string(store.Call(caller.lastRow)->name), caller.calls});
  return stats;
}

int WithheldPercent(const CallStats& stats) {
  // Adding half the divisor rounds to nearest: 2 of 3 gives 201 / 3 = 67.
  return stats.calls == 0 ? 0 : (stats.withheld * 100 + stats.calls / 2) / stats.calls;
}

std::string StatsText(const CallStats& stats) {
  std::string text = "Calls: " + std::to_string(stats.calls) + "\n";
  text +=
      "Withheld: " + std::to_string(stats.withheld) + " (" + std::to_string(WithheldPercent(stats)) + "%)\n";
  text += "\nTop callers:\n";
  for (const TopCaller& caller : stats.topCallers) {
    text += "  " + std::to_string(caller.calls) + "\t" + Latin1ToUtf8(caller.number) + "\t" +
            Latin1ToUtf8(caller.name) + "\n";
  }
  text += "\nCalls by hour:\n";
  for (int hour = 0; hour < 24; ++hour) {
    char line[32];
    std::snprintf(line, sizeof line, "  %02d:00\t%d\n", hour, stats.byHour[static_cast<std::size_t>(hour)]);
    text += line;
  }
  text += "\nCalls per week (the week ending on the day named):\n";
  for (int week = 0; week < kStatsWeeks; ++week) {
    // The last line ends today, matching the slots ComputeStats fills.
    text += "  " + IsoDay(stats.today - 7 * (kStatsWeeks - 1 - week)) + "\t" +
            std::to_string(stats.perWeek[static_cast<std::size_t>(week)]) + "\n";
  }
  return text;
}

}  // namespace calllog
