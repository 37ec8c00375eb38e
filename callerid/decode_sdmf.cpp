// An SDMF message: line feed, "04", the length value n, date bytes MMDD at 5,
// time bytes HHMM at 13, a number part of n - 8 bytes at 21, a checksum.
#include "callerid/data_errors.h"
#include "callerid/decode_fields.h"
#include "callerid/decoders.h"
#include "callerid/hex_text.h"

using namespace callerid;

DecodeOutcome callerid::DecodeSdmfText(std::string_view text, const Today& today) {
  DecodeOutcome outcome;
  CallRecordData& record = outcome.record;
  ClearCallRecord(record);

  const int numberBytes = callerid::HexPair(text, 3) - 8;
  callerid::DecodeDateTime(text, 5, today, record);
  if (numberBytes == 1) {
    // One byte is the reason the number is missing.
    callerid::SetField(record.number,
                       callerid::HexPair(text, 21) == 0x50 ? callerid::kPrivate : callerid::kOutOfArea);
  } else if (!callerid::DecodeNumber(text, 21, numberBytes, record.number)) {
    outcome.errors.push_back(kError08);
    return outcome;
  }
  callerid::SetField(record.name, callerid::kNameUnavailable);
  outcome.callReady = true;
  return outcome;
}
