// Feeds arbitrary lines to the reader of NCID clients' jobs and checks what
// the server relies on: every value of a job read is bounded and free of
// control bytes, double quotes and path-like forms; a dial's number is
// digits only; and no answer line can hold a line break.
//
// Input: the bytes, cut into lines at line feeds.
#include "network/client_jobs.h"
#include "record_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void CheckValue(const std::string& value) {
  CHECK(value.size() <= network::kMaxJobValue);
  CHECK(std::none_of(value.begin(), value.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"'; }));
  CHECK(value.find("../") == std::string::npos && !value.starts_with("/"));
}

void CheckAnswer(const std::vector<std::string>& lines) {
  CHECK(lines.size() >= 2);
  for (const std::string& line : lines) CHECK(line.find_first_of("\r\n") == std::string::npos);
}

void TakeLine(std::string_view line) {
  const network::ClientJob job = network::ParseClientJob(line);
  CHECK(job.command.size() <= 16);
  switch (job.kind) {
    case network::JobKind::kNone:
      CHECK(!line.starts_with("REQ:") && !line.starts_with("WRK:"));
      return;
    case network::JobKind::kMalformed:
      CHECK(!job.why.empty());
      CheckAnswer(network::RefusedJob(job.kind, job.command + ": " + job.why));
      return;
    case network::JobKind::kDial:
      CHECK(!job.number.empty() && job.number.size() <= network::kMaxDialDigits);
      CHECK(std::all_of(job.number.begin(), job.number.end(), [](char c) { return c >= '0' && c <= '9'; }));
      break;
    case network::JobKind::kPause:
      CHECK(job.minutes >= -1 && job.minutes <= network::kMaxPauseMinutes);
      break;
    default:
      break;
  }
  for (const std::string* value :
       {&job.number, &job.name, &job.line, &job.item, &job.comment, &job.alias, &job.aliasType})
    CheckValue(*value);
  CheckAnswer(network::FramedAnswer(job.kind, {job.number, job.name, job.item}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t lf = input.find('\n');
    TakeLine(input.substr(0, lf));
    input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
  }
  return 0;
}
