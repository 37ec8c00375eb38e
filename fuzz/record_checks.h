// What every fuzz target checks of the call records it makes, and how a
// broken check ends the run: a line on stderr naming the check, then an
// abort, so that the fuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "callerid/call_record.h"
#include "settings/fixed_text.h"

#define CHECK(condition) ((condition) ? void() : fuzz::Fail(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

// A field of a call record ends within its width and holds no control byte
// (one would split the call's row in the log or shift its columns).
template <std::size_t N>
void CheckField(const char (&field)[N]) {
  CHECK(Terminated(field));
  for (const char* c = field; *c != '\0'; ++c) {
    CHECK(!settings::IsControlByte(*c));
  }
}

inline void CheckRecord(const CallRecordData& record) {
  CheckField(record.date);
  CheckField(record.time);
  CheckField(record.number);
  CheckField(record.name);
  CheckField(record.timeCode);
}

}  // namespace fuzz
