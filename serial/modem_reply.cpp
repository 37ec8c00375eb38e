#include "serial/modem_reply.h"

#include <algorithm>
#include <array>

#include <strings.h>

using namespace serial;

namespace {

constexpr std::array<std::string_view, 6> kFailureCodes = {"NO CARRIER", "NO DIALTONE", "NO DIAL TONE",
                                                           "NO ANSWER",  "BUSY",        "ERROR"};

bool IsFailureCode(std::string_view line) {
  const std::string_view code = TrimmedReplyLine(line);
  return std::find(kFailureCodes.begin(), kFailureCodes.end(), code) != kFailureCodes.end();
}

}  // namespace

std::string_view serial::TrimmedReplyLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool serial::IsResultCode(std::string_view line, std::string_view code) {
  return line.size() == code.size() && strncasecmp(line.data(), code.data(), line.size()) == 0;
}

bool serial::DialReplyFailed(std::string_view reply) {
  // The modem frames each code with a carriage return and a line feed; a
  // line cut off at the end of the read counts if it is already whole.
  std::size_t start = 0;
  while (start <= reply.size()) {
    const std::size_t end = std::min(reply.find_first_of("\r\n", start), reply.size());
    if (IsFailureCode(reply.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}
