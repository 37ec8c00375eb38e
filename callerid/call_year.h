// The year a call's date belongs to. A modem reports only month and day; a
// call dated a few days ahead of today (the modem's or the network's clock
// is off, or the call sat in a buffer over the new year: 12/31 arriving on
// 01/03) belongs to the year in which that date lies closest to today.
#pragma once

namespace callerid {

// Today's date as the decoders see it. A month of 0 stands for a day not
// known (a host that gives only the year): the year is then taken as it is.
struct Today {
  Today(int year) : year(year) {}  // NOLINT: a year alone converts
  Today(int year, int month, int day) : year(year), month(month), day(day) {}
  int year;
  int month = 0;
  int day = 0;
};

// Today by the local clock.
Today LocalToday();

// Of the years before, of and after today's, the one in which month/day lies
// closest to today; today's year for a month or day that is no calendar's
// (0, 13, a negative digit text).
int CallYear(int month, int day, const Today& today);

}  // namespace callerid
