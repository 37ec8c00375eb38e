#include "callerid/call_year.h"

#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace callerid {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar; a day
// past its month's end (02/30) runs on into the next month.
long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

Today LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Today(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int CallYear(int month, int day, const Today& today) {
  if (today.month < 1 || month < 1 || month > 12 || day < 1 || day > 31) return today.year;
  const long now = DaysFromCivil(today.year, today.month, today.day);
  int best = today.year;
  for (const int year : {today.year - 1, today.year + 1}) {
    if (std::labs(DaysFromCivil(year, month, day) - now) < std::labs(DaysFromCivil(best, month, day) - now))
      best = year;
  }
  return best;
}

}  // namespace callerid
