// Feeds arbitrary bytes, as a server's stream in chunks, to the NCID client's
// line cutting and parsing, and takes each call on to Vantu's record, and
// back to a line as Vantu's server would send it. Checks what the client
// promises: no line beyond the bound reaches the parser, every record field
// is terminated within its width and free of control bytes, a row keeps
// within its length unless the number alone is longer, a ring is a count or
// one of the ends, a message has a text, and a call sent on is one line that
// parses back as a call with the same fields.
//
// Input: byte 0 sets the chunk size (1 to 256) and the line's country, the
// rest is the stream.
#include "network/call_fields.h"
#include "network/line_splitter.h"
#include "network/ncid_lines.h"
#include "record_checks.h"

#include <algorithm>
#include "settings/settings.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxLine = 1024;

void TakeLine(std::string_view text) {
  CHECK(text.size() <= kMaxLine);  // no line beyond the bound reaches the parser
  using Kind = network::ServerLineKind;
  const network::ServerLine line = network::ParseServerLine(text);
  if (line.kind == Kind::kRing) CHECK(line.ring >= -2);
  if (line.kind == Kind::kMessage || line.kind == Kind::kLoggedMessage) CHECK(!line.message.text.empty());
  if (line.kind != Kind::kCall && line.kind != Kind::kLoggedCall && line.kind != Kind::kHungUp &&
      line.kind != Kind::kLoggedHungUp)
    return;
  const CallRecordData record =
      network::RecordFromCall(line.call, network::ClockReading{2026, 12, 25, 9, 30});
  fuzz::CheckRecord(record);
  CHECK(std::strlen(record.date) == 8 && std::strlen(record.timeCode) == 4);  // a date and a time
  const std::size_t row = std::strlen(record.date) + std::strlen(record.time) + std::strlen(record.number) +
                          std::strlen(record.name) + 3;
  CHECK(row <= network::kMaxRowLength || std::strlen(record.name) <= callerid::kModemNameLength);

  network::NcidCall expected = network::CallFromRecord(record);
  for (std::string* field : {&expected.date, &expected.time, &expected.number, &expected.name})
    for (char& c : *field)
      if (c == '*') c = ' ';  // a '*' would end its field early
  const std::string sent = network::FormatCallLine("CID", network::CallFromRecord(record));
  CHECK(sent.find_first_of("\r\n") == std::string::npos);  // one line
  const network::ServerLine back = network::ParseServerLine(sent);
  CHECK(back.kind == network::ServerLineKind::kCall);
  CHECK(back.call == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the read size and the line's country.
  const std::size_t chunk = static_cast<std::size_t>(data[0]) + 1;
  static constexpr const char* kCountries[] = {"US", "GB", "DE", "AU", "JP"};
  std::strcpy(Settings.Country, kCountries[data[0] % 5]);
  network::LineSplitter splitter(kMaxLine);
  std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!stream.empty()) {
    const std::size_t take = std::min(chunk, stream.size());
    splitter.Feed(stream.substr(0, take), TakeLine);
    stream.remove_prefix(take);
  }
  return 0;
}
