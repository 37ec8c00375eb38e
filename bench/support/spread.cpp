/*
 * Sums up repeated measurements for a printed report: both public functions sort their own copy of
 * the values, then read quantiles from it.
 */
#include "bench/support/spread.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// The value at fraction q of the sorted runs, between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
  // Four runs at q 0.25 give position 0.75, so the result lies three quarters of the way from the
  // first value to the second. The callers have turned an empty list away, since size() - 1 would
  // wrap around.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double part = at - static_cast<double>(below);
  return sorted[below] + (sorted[above] - sorted[below]) * part;
}

}  // namespace

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return Quantile(values, 0.5);
}

std::string Spread(const std::string& name, std::vector<double> values, int decimals) {
  if (values.empty()) return name + "=n/a";
  std::sort(values.begin(), values.end());
  char text[256];
  std::snprintf(text, sizeof text, "%s=%.*f (min %.*f, q1 %.*f, q3 %.*f, max %.*f; %zu runs)", name.c_str(),
                decimals, Quantile(values, 0.5), decimals, values.front(), decimals, Quantile(values, 0.25),
                decimals, Quantile(values, 0.75), decimals, values.back(), values.size());
  return text;
}

}  // namespace bench
