/*
 * Walks the arguments in pairs, raises a run count below 1 to 1, and stops at the first option
 * that other refuses too, with the values read before it already in options.
 */
#include "bench/calllog/log_bench_options.h"

#include <algorithm>
#include <cstdlib>

namespace bench {

std::string ReadLogBenchOptions(
    int argc, char** argv, LogBenchOptions& options,
    const std::function<bool(const std::string& option, const char* value)>& other) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs")
      options.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--bytes")
      options.bytes = static_cast<std::size_t>(std::atol(argv[i + 1]));
    else if (!other(option, argv[i + 1]))
      return "unknown option " + option;
  }
  return "";
}

}  // namespace bench
