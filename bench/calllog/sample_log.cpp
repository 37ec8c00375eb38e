/*
 * Builds a made-up log of a given length from one seeded random generator, so that a benchmark
 * gets the same rows on each run. A pool of regular callers is drawn first; then a simulated clock
 * moves on from call to call, and each turn stamps a row with it and draws the row's kind. The
 * helpers draw from the same generator as the loop, so a draw added or removed anywhere changes
 * what comes after it.
 */
#include "bench/calllog/sample_log.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace bench {
namespace {

// Latin-1 names split after a \x escape, which would take the next letter.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
constexpr const char* kSurnames[] = {"SMITH",
                                     "JOHNSON",
                                     "WILLIAMS",
                                     "BROWN",
                                     "JONES",
                                     "GARCIA",
                                     "MILLER",
                                     "DAVIS",
                                     "RODRIGUEZ",
                                     "MARTINEZ",
                                     "HERNANDEZ",
                                     "LOPEZ",
                                     "GONZALEZ",
                                     "WILSON",
                                     "ANDERSON",
                                     "THOMAS",
                                     "TAYLOR",
                                     "MOORE",
                                     "JACKSON",
                                     "MARTIN",
                                     "LEE",
                                     "PEREZ",
                                     "THOMPSON",
                                     "WHITE",
                                     "HARRIS",
                                     "SANCHEZ",
                                     "CLARK",
                                     "RAMIREZ",
                                     "LEWIS",
                                     "ROBINSON",
                                     "WALKER",
                                     "YOUNG",
                                     "ALLEN",
                                     "KING",
                                     "WRIGHT",
                                     "SCOTT",
                                     "TORRES",
                                     "NGUYEN",
                                     "HILL",
                                     "FLORES",
                                     "GREEN",
                                     "ADAMS",
                                     "NELSON",
                                     "BAKER",
                                     "HALL",
                                     "RIVERA",
                                     "CAMPBELL",
                                     "MITCHELL",
                                     "CARTER",
                                     "ROBERTS",
                                     "M\xDCLLER",
                                     "BJ\xD6RK",
                                     "DUBOIS",
                                     "FRAN\xC7OIS",
                                     "GARC\xCD"
                                     "A",
                                     "N\xDA\xD1"
                                     "EZ",
                                     "DENTAL OFFICE",
                                     "PHARMACY",
                                     "SCHOOL DIST"};
constexpr const char* kGivenNames[] = {"JOHN",
                                       "MARY",
                                       "JAMES",
                                       "PATRICIA",
                                       "ROBERT",
                                       "JENNIFER",
                                       "MICHAEL",
                                       "LINDA",
                                       "DAVID",
                                       "ELIZABETH",
                                       "ANA",
                                       "J\xD6RG",
                                       "REN\xC9"
                                       "E",
                                       "LUIS",
                                       "KAREN",
                                       "PAUL",
                                       "SUSAN",
                                       "MARK",
                                       "LISA",
                                       "A",
                                       "B",
                                       "C"};
// NOLINTEND(bugprone-suspicious-missing-comma)

struct Caller {
  std::string number;
  std::string name;
};

// The generator comes by reference: with a copy, two calls in a row would give the same number.
// The first two groups run from 200 to 999, and the 12 characters and their null fit in text.
std::string Number(std::mt19937& random) {
  char text[16];
  const auto part = [&](unsigned below) { return static_cast<unsigned>(random() % below); };
  std::snprintf(text, sizeof text, "%03u-%03u-%04u", 200 + part(800), 200 + part(800), part(10000));
  return text;
}

std::string Name(std::mt19937& random) {
  std::string name = kSurnames[random() % std::size(kSurnames)];
  // Three names in four get a given name; the others skip the second draw.
  if (random() % 4 != 0) name += std::string(" ") + kGivenNames[random() % std::size(kGivenNames)];
  // Latin-1 has one byte a letter, so the cut cannot split one: "RODRIGUEZ PATRICIA" becomes
  // "RODRIGUEZ PATRI".
  return name.substr(0, 15);  // what caller ID sends at most
}

}  // namespace

// size must be 1 or more, as the last byte is always made a line feed.
std::string SampleLog(std::size_t size) {
  std::mt19937 random(20260422);
  // A few hundred callers who call again and again, among them the one the
  // benchmark looks for; everyone else calls once.
  std::vector<Caller> regulars = {{"555-123-4567", "SMITH JOHN"}};
  while (regulars.size() < 400) regulars.push_back({Number(random), Name(random)});
  std::string text;
  // A row is begun only below size, and the longest is 17 + 1 + 12 + 1 + 15 characters and a line
  // feed, 47 in all, so the text never has to move while it grows.
  text.reserve(size + 80);
  int day = 0;  // days since the log began, in 2010
  // Minutes since midnight.
  int minute = 8 * 60;
  char row[128];
  while (text.size() < size) {
    // Steps of 2 to 14 minutes, 8 on average.
    minute += 2 + static_cast<int>(random() % 13);  // a busy line: 100 calls a day
    // Calls stop at 10 pm and begin again between 7:00 and 8:59 the next morning, so the hour
    // stays between 7 and 21.
    if (minute >= 22 * 60) {
      day += 1;
      minute = 7 * 60 + static_cast<int>(random() % 120);
    }
    // A year is a flat 365 days: day 400 gives year 11 and day 35 of it.
    const int year = 10 + day / 365, dayOfYear = day % 365;
    const int month = 1 + dayOfYear / 31 % 12, monthDay = 1 + dayOfYear % 28;
    // Noon stays 12 and 13 becomes 1; the am or pm below goes by the 24-hour value.
    const int hour = minute / 60 % 24, hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d\t%2d:%02d %s", month, monthDay, year % 100, hour12,
                  minute % 60, hour < 12 ? "am" : "pm");
    // Of 100 rows, on average 8 are private, 3 out of area, 1 a page, 48 from regulars and 40 from
    // one-time callers.
    const unsigned kind = random() % 100;
    if (kind < 8) {
      std::snprintf(row, sizeof row, "%s\tPRIVATE\tPRIVATE", date);
    } else if (kind < 11) {
      std::snprintf(row, sizeof row, "%s\tOUT OF AREA\tOUT OF AREA", date);
    } else if (kind < 12) {
      std::snprintf(row, sizeof row, "Page sent %s to 555-010-%04u", date,
                    static_cast<unsigned>(random() % 10000));
    } else if (kind < 60) {
      // Each regular is as likely as the next, so the caller looked for has about 48 / 400 of a
      // percent of the rows, 12 in 10,000.
      const Caller& caller = regulars[random() % regulars.size()];
      std::snprintf(row, sizeof row, "%s\t%s\t%s", date, caller.number.c_str(), caller.name.c_str());
    } else {
      std::snprintf(row, sizeof row, "%s\t%s\t%s", date, Number(random).c_str(), Name(random).c_str());
    }
    text += row;
    text += '\n';
  }
  // The last row ends where the size says.
  text.resize(size);
  // The cut may fall inside a row, whose last kept character then gives way to the line feed; if
  // only one was kept, an empty line is left.
  text.back() = '\n';
  return text;
}

}  // namespace bench
