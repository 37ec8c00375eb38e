// Feeds arbitrary modem text through the framing in reads of 1 to 128 bytes,
// decodes each message posted as the main window would, and decodes the raw
// bytes directly with each decoder. Aborts when a buffer or a field of the
// call record is no longer terminated within its width or holds a control
// byte, when the receive buffer grows past 639 characters, when a posted
// frame is not what its first characters and length value say, when a second
// message is posted before the one ahead of it was decoded, or when a
// complete message is left in the buffer once the posted ones are decoded,
// or when a line outside North America refuses a call for its number's
// length.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "callerid/buffers.h"
#include "callerid/data_errors.h"
#include "callerid/decoders.h"
#include "callerid/hex_text.h"
#include "callerid/messages.h"
#include "callerid_driver.h"

namespace {

using fuzz::CheckRecord;
using fuzz::Terminated;

void CheckPostedFrame(unsigned message) {
  std::string_view frame(szCallerData);
  if (message == UM_LABELLED_READY) {
    CHECK(!frame.empty() && frame.back() != '\r' && frame.back() != '\n');
    return;
  }
  if (message == UM_FORMATTED_READY) {
    CHECK(frame.size() >= 45 && frame.substr(0, 3) == "\n01" && frame[10] == '/' && frame[20] == ':');
    return;
  }
  CHECK(frame.substr(0, 3) == (message == UM_MDMF_READY ? "\n80" : "\n04"));
  CHECK(frame.size() == 2 * static_cast<std::size_t>(callerid::HexPair(frame, 3)) + 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (fuzz::SetUpCallerIdHost(), true);
  (void)ready;
  if (size < 2) {
    return 0;
  }
  // The first byte picks the pattern of read sizes, the second the year,
  // today's date in it and the line's country.
  unsigned pattern = data[0];
  fuzz::year = 1900 + data[1] * 2;
  fuzz::PickCountry(data[1]);
  const callerid::Today today(fuzz::year, 1 + data[1] % 12, 1 + data[1] % 31);
  const char* text = reinterpret_cast<const char*>(data + 2);
  size -= 2;

  fuzz::ResetReceiving();
  std::size_t at = 0;
  unsigned state = pattern;
  while (at < size) {
    state = state * 1103515245u + 12345u;
    std::size_t count = pattern < 128 ? pattern + 1 : (state >> 16) % callerid::kMaxReadSize + 1;
    if (count > size - at) {
      count = size - at;
    }
    AppendReceivedText(text + at, static_cast<int>(count));
    at += count;
    CHECK(std::strlen(cInBuf) < kInBufSize);
    CHECK(Terminated(szCallerData));
    fuzz::DeliverPosted(CheckPostedFrame);
    CHECK(callerid::FrameReceivedText(cInBuf).message == 0);
  }

  // The decoders on the raw bytes, zero bytes included, as any text they
  // might be handed.
  std::string_view raw(text, size);
  for (const auto decode : {callerid::DecodeMdmfText, callerid::DecodeSdmfText, callerid::DecodeFormattedText,
                            callerid::DecodeLabelledText}) {
    const callerid::DecodeOutcome outcome = decode(raw, today);
    CheckRecord(outcome.record);
    if (fuzz::NorthAmerican()) continue;
    for (const callerid::DataError& error : outcome.errors)
      for (const callerid::DataError& refusal : {callerid::kError03, callerid::kError04, callerid::kError08})
        CHECK(std::string_view(error.dump) != refusal.dump);
  }
  return 0;
}
