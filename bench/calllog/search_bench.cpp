// vantu-bench-log-search: `vantu-log search` beside `grep -i` on the same
// made-up log of years, in the same run, each run of one right after the
// same run of the other. Both print to a pipe this program empties (grep
// stops at its first find when its output is /dev/null); grep runs in the C
// locale, where it is fastest. Prints each query's times with their spread,
// and vantu-log's median over grep's.
// Usage: vantu-bench-log-search [--vantu-log PATH] [--runs N] [--bytes N]
#include "bench/calllog/log_bench_options.h"
#include "bench/calllog/sample_log.h"
#include "bench/support/spread.h"
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::Child;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vantu-bench-log-search: %s\n", why.c_str());
  std::exit(1);
}

struct Run {
  double ms = 0;
  std::size_t lines = 0;
};

// Starts the program, reads all it prints and waits for its end: in big
// reads and a blocking wait, so that the time is the program's and not a
// poll's.
Run Time(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const auto start = std::chrono::steady_clock::now();
  Child child = test_support::Spawn(args, env, false);
  if (child.pid < 0) Fail("cannot start " + args[0]);
  Run run;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = read(child.out, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + got, '\n'));
  }
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  close(child.out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) Fail(args[0] + " failed");
  run.ms = std::chrono::duration<double, std::milli>(end - start).count();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::string vantuLog = VANTU_LOG_PROGRAM;
  bench::LogBenchOptions options{15};
  const std::string wrong =
      bench::ReadLogBenchOptions(argc, argv, options, [&](const std::string& option, const char* value) {
        if (option != "--vantu-log") return false;
        vantuLog = value;
        return true;
      });
  if (!wrong.empty()) Fail(wrong);
  const int runs = options.runs;
  const std::size_t bytes = options.bytes;
  char pattern[] = "/tmp/vantu-bench-log-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
  const std::string root = pattern;
  const std::string log = root + "/calls.log";
  {
    const std::string text = bench::SampleLog(bytes);
    std::ofstream(log, std::ios::binary) << text;
  }
  std::vector<std::string> env = test_support::ScratchUserFolders(root + "/user");
  env.push_back("LC_ALL=C");
  std::printf("# a log of %zu bytes made up as bench/calllog/sample_log.cpp says; %d runs a query\n", bytes,
              runs);
  std::printf("# wall time from the start of each program to its end, its output read from a pipe\n");
  struct Query {
    const char* label;
    const char* text;
  };
  const Query queries[] = {
      {"name", "miller"},          {"digits", "5551234"}, {"date", "04/22"},
      {"two_words", "smith john"}, {"absent", "zzqqxx"},  {"letter", "a"},
  };
  for (const Query& query : queries) {
    // Once each before timing: the file and both programs in the cache.
    Time({"grep", "-i", query.text, log}, env);
    Time({vantuLog, "search", query.text, log}, env);
    std::vector<double> grep, vantu;
    Run grepRun, vantuRun;
    for (int i = 0; i < runs; ++i) {
      grepRun = Time({"grep", "-i", query.text, log}, env);
      vantuRun = Time({vantuLog, "search", query.text, log}, env);
      grep.push_back(grepRun.ms);
      vantu.push_back(vantuRun.ms);
    }
    const std::string name = std::string(query.label);
    std::printf("# \"%s\": grep -i prints %zu rows, vantu-log %zu\n", query.text, grepRun.lines,
                vantuRun.lines);
    std::printf("%s\n", bench::Spread("grep_ms_" + name, grep, 1).c_str());
    std::printf("%s\n", bench::Spread("vantu_log_ms_" + name, vantu, 1).c_str());
    std::vector<double> ratios;
    for (std::size_t i = 0; i < grep.size(); ++i) ratios.push_back(vantu[i] / grep[i]);
    std::printf("%s\n", bench::Spread("ratio_" + name, ratios, 2).c_str());
    std::fflush(stdout);
  }
  fs::remove_all(root);
  return 0;
}
