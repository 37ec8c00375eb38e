// A figure taken several times: its median and how far the runs spread.
#pragma once

#include <string>
#include <vector>

namespace bench {

// "NAME=MEDIAN (min A, q1 B, q3 C, max D; N runs)", the values printed with
// the given number of decimals; "NAME=n/a" when there are none.
std::string Spread(const std::string& name, std::vector<double> values, int decimals);
double Median(std::vector<double> values);

}  // namespace bench
