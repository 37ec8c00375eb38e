// The command line both log benchmarks share: --runs N and --bytes N, and
// each one's options of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

struct LogBenchOptions {
  int runs;
  std::size_t bytes = 31999999;  // the largest log the window opens
};

// Reads the options, each followed by its value, into options; every other
// one goes to other, which returns false for an option it does not know.
// Empty, or what was wrong.
std::string ReadLogBenchOptions(
    int argc, char** argv, LogBenchOptions& options,
    const std::function<bool(const std::string& option, const char* value)>& other);

}  // namespace bench
