// Lists of 100 000 entries: the time to read and compile a phone book and a
// block list of that size, and to screen one call against them when no entry
// matches, and against a block list of plain numbers (what most real lists
// hold) whose last entry matches. Run with --benchmark_repetitions=10 for the
// spread (mean, median, standard deviation).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "screening/screen_call.h"

namespace {

constexpr int kEntries = 100000;

std::string BlockListText() {
  std::string text = "# a large block list\n";
  char line[64];
  for (int i = 0; i < kEntries; ++i) {
    if (i % 10 == 9)
      std::snprintf(line, sizeof line, "\"SCAM CALLER %d\"\n", i);
    else
      std::snprintf(line, sizeof line, "^1?%03d-%03d-%04d #= Unwanted %d\n", 200 + i % 700, i % 1000,
                    i % 10000, i);
    text += line;
  }
  return text;
}

std::string PhoneBookText() {
  std::string text;
  char line[96];
  for (int i = 0; i < kEntries; ++i) {
    std::snprintf(line, sizeof line, "alias NAME * = \"Friend %d\" if %03d%03d%04d\n", i, 300 + i % 600,
                  i % 1000, i % 10000);
    text += line;
  }
  return text;
}

void BM_ReadLists(benchmark::State& state) {
  const std::string blocked = BlockListText();
  const std::string book = PhoneBookText();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark library's loop
    screening::PhoneBookText bookText = screening::ReadPhoneBook(book);
    screening::ScreenListText blockedText = screening::ReadScreenList(blocked);
    screening::ScreenListText allowedText;
    screening::Screen screen(bookText, allowedText, blockedText, screening::PatternSyntax::kSimple);
    benchmark::DoNotOptimize(&screen);
  }
}
BENCHMARK(BM_ReadLists)->Unit(benchmark::kMillisecond);

void BM_ScreenCall(benchmark::State& state) {
  screening::PhoneBookText bookText = screening::ReadPhoneBook(PhoneBookText());
  screening::ScreenListText blockedText = screening::ReadScreenList(BlockListText());
  screening::ScreenListText allowedText;
  const screening::Screen screen(bookText, allowedText, blockedText, screening::PatternSyntax::kSimple);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark library's loop
    const screening::ScreenDecision decision = screen.Decide("199-555-0100", "NOBODY KNOWN", {});
    benchmark::DoNotOptimize(decision.blocked);
  }
}
BENCHMARK(BM_ScreenCall)->Unit(benchmark::kMicrosecond);

void BM_ScreenCallOnPlainNumbers(benchmark::State& state) {
  std::string text;
  char line[32];
  for (int i = 0; i < kEntries; ++i) {
    std::snprintf(line, sizeof line, "%03d-%03d-%04d\n", 200 + i % 700, i / 1000 % 1000, i % 10000);
    text += line;
  }
  screening::PhoneBookText bookText;
  screening::ScreenListText blockedText = screening::ReadScreenList(text);
  screening::ScreenListText allowedText;
  const screening::Screen screen(bookText, allowedText, blockedText, screening::PatternSyntax::kSimple);
  const std::string last = blockedText.entries.back().expression;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark library's loop
    const screening::ScreenDecision decision = screen.Decide(last, "SOMEONE", {});
    benchmark::DoNotOptimize(decision.blocked);
  }
  if (!screen.Decide(last, "SOMEONE", {}).blocked) state.SkipWithError("the last entry does not block");
}
BENCHMARK(BM_ScreenCallOnPlainNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
