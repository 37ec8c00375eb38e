/*
 * Keeps one program-wide set of host callbacks, which SetHost replaces whole, and reads the local
 * clock's year.
 */
#include "callerid/host.h"

#include <ctime>

namespace callerid {

namespace {
Host currentHost;
}

void SetHost(const Host& host) { currentHost = host; }

const Host& GetHost() { return currentHost; }

int LocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace callerid
