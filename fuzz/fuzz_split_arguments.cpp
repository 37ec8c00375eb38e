// Feeds arbitrary bytes to the command-line splitter as an OnCall= line and
// checks what it promises: either words or a reason, never both; no word
// holds a line break or NUL byte; and the words, each put back in single
// quotes, split again into the same words.
#include "programs/split_arguments.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The word as a shell would need it written to mean just that text.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const programs::SplitCommand split = programs::SplitArguments(line);
  if (!split.error.empty() && !split.words.empty()) Fail("words and an error");
  std::string again;
  for (const std::string& word : split.words) {
    if (word.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos)
      Fail("a line break in a word");
    again += Quoted(word) + " ";
  }
  const programs::SplitCommand resplit = programs::SplitArguments(again);
  if (!resplit.error.empty() || resplit.words != split.words) Fail("quoted words split otherwise");
  return 0;
}
