/*
 * Formats the current local time into a fixed buffer, using the thread-safe localtime_r.
 */
#include "app/local_time.h"

#include <ctime>

std::string app::LocalTimeNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  return std::strftime(text, sizeof text, format, &local) == 0 ? std::string() : std::string(text);
}
