// Mistakes in the program's own use of the window services.
#include "platform/internal.h"

#include <cstdio>
#include <cstdlib>

namespace platform::internal {

namespace {
#ifdef NDEBUG
bool g_strict = false;
#else
bool g_strict = true;
#endif
}  // namespace

void SetStrictChecks(bool strict) { g_strict = strict; }

void ProgrammerError(const std::string& what) {
  std::fprintf(stderr, "vantu platform: %s\n", what.c_str());
  if (g_strict) std::abort();
}

}  // namespace platform::internal
