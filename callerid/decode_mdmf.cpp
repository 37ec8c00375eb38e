// An MDMF message: line feed, "80", the length value n, n bytes of
// parameters (each a type, a length value m and m bytes), a checksum.
#include "callerid/data_errors.h"
#include "callerid/decode_fields.h"
#include "callerid/decoders.h"
#include "callerid/hex_text.h"

using namespace callerid;

namespace {

constexpr int kPrivateByte = 0x50;    // "P"
constexpr int kOutOfAreaByte = 0x4F;  // "O"

// The one reason byte of parameters 04, 06 and 08; -1 when the parameter has
// no data byte at all.
int ReasonByte(std::string_view text, std::size_t p, int m) { return m >= 1 ? HexPair(text, p + 4) : -1; }

// Parameter 07: each byte is one character; a zero byte adds nothing. A name
// parameter replaces whatever name an earlier parameter set, and only its
// first 16 characters are kept (control bytes as blanks, as in every field).
void DecodeName(std::string_view text, std::size_t p, int m, CallRecordData& record) {
  char name[callerid::kModemNameLength + 1];
  std::size_t length = 0;
  for (int i = 0; i < m && length < sizeof name - 1; ++i) {
    int byte = HexPair(text, p + 4 + 2 * static_cast<std::size_t>(i));
    if (byte != 0) {
      name[length++] = static_cast<char>(byte);
    }
  }
  if (length > 0) {
    callerid::SetField(record.name, std::string_view(name, length));
  }
}

}  // namespace

DecodeOutcome callerid::DecodeMdmfText(std::string_view text, const Today& today) {
  DecodeOutcome outcome;
  CallRecordData& record = outcome.record;
  ClearCallRecord(record);

  const std::size_t areaEnd = 5 + 2 * static_cast<std::size_t>(HexPair(text, 3));
  std::size_t p = 5;
  // A parameter that begins inside the area is read whole, even where its data
  // runs past the area's end; reading stops at the end of the text.
  while (p < areaEnd && p < text.size()) {
    const std::string_view type = text.substr(p, 2);
    const int m = HexPair(text, p + 2);
    const std::size_t next = p + 4 + 2 * static_cast<std::size_t>(m);

    if (type == "01") {
      if (m == 8) {
        callerid::DecodeDateTime(text, p + 4, today, record);
      } else {
        outcome.errors.push_back(kError02);
      }
    } else if (type == "02" || type == "03") {
      if (!callerid::DecodeNumber(text, p + 4, m, record.number)) {
        outcome.errors.push_back(type == "02" ? kError03 : kError04);
        return outcome;
      }
      if (type == "03" && record.name[0] == '\0') {
        callerid::SetField(record.name, callerid::kNameUnavailable);
      }
    } else if (type == "04") {
      callerid::SetField(record.number,
                         ReasonByte(text, p, m) == kPrivateByte ? callerid::kPrivate : callerid::kOutOfArea);
      // A reason for the number that ends the message stands for the name too.
      if (next == areaEnd && record.name[0] == '\0') {
        callerid::SetField(record.name, callerid::kNameUnavailable);
      }
    } else if (type == "06" || type == "08") {
      if (record.name[0] == '\0') {
        int reason = ReasonByte(text, p, m);
        callerid::SetField(record.name, reason == kPrivateByte     ? callerid::kPrivate
                                        : reason == kOutOfAreaByte ? callerid::kOutOfArea
                                                                   : callerid::kNameUnavailable);
      }
    } else if (type == "07") {
      DecodeName(text, p, m, record);
    } else {
      // An unknown parameter is skipped by its length value.
      outcome.errors.push_back(kError99);
    }
    p = next;
  }
  outcome.callReady = true;
  return outcome;
}
