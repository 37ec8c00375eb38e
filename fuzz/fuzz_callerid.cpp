// Feeds arbitrary modem text through the framing in reads of 1 to 128 bytes,
// decodes each message posted as the main window would, and decodes the raw
// bytes directly with each decoder. Aborts when a buffer or a field of the
// call record is no longer terminated within its width or holds a control
// byte, when the receive buffer grows past 639 characters, when a posted
// frame is not what its first characters and length value say, when a second
// message is posted before the one ahead of it was decoded, or when a
// complete message is left in the buffer once the posted ones are decoded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/hex_text.h"
#include "callerid/host.h"
#include "callerid/messages.h"

namespace {

std::deque<unsigned> posted;
int year = 2025;

#define CHECK(condition) \
  do {                   \
    if (!(condition)) {  \
      std::abort();      \
    }                    \
  } while (0)

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

template <std::size_t N>
void CheckField(const char (&field)[N]) {
  CHECK(Terminated(field));
  for (const char* c = field; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    CHECK(byte >= 0x20 && (byte < 0x7F || byte > 0x9F));
  }
}

void CheckRecord(const CallRecordData& record) {
  CheckField(record.date);
  CheckField(record.time);
  CheckField(record.number);
  CheckField(record.name);
  CheckField(record.timeCode);
}

void CheckPostedFrame(unsigned message) {
  std::string_view frame(szCallerData);
  if (message == UM_LABELLED_READY) {
    CHECK(!frame.empty() && frame.back() != '\r' && frame.back() != '\n');
    return;
  }
  if (message == UM_FORMATTED_READY) {
    CHECK(frame.size() >= 45 && frame.substr(0, 3) == "\n01" && frame[10] == '/' &&
          frame[20] == ':');
    return;
  }
  CHECK(frame.substr(0, 3) == (message == UM_MDMF_READY ? "\n80" : "\n04"));
  CHECK(frame.size() == 2 * static_cast<std::size_t>(callerid::HexPair(frame, 3)) + 7);
}

void Setup() {
  SetDumpFilePath("/dev/null");
  callerid::Host host;
  host.postToMain = [](unsigned message) {
    CHECK(posted.empty());
    posted.push_back(message);
  };
  host.sendCallReady = [] { CheckRecord(CallRecord); };
  host.setStatusText = [](const char* text) { CHECK(text != nullptr && *text != '\0'); };
  host.showOverflowBox = [] {};
  host.currentYear = [] { return year; };
  callerid::SetHost(host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  if (size < 2) {
    return 0;
  }
  // The first byte picks the pattern of read sizes, the second the year.
  unsigned pattern = data[0];
  year = 1900 + data[1] * 2;
  const char* text = reinterpret_cast<const char*>(data + 2);
  size -= 2;

  ResetReceiveState();
  posted.clear();
  std::size_t at = 0;
  unsigned state = pattern;
  while (at < size) {
    state = state * 1103515245u + 12345u;
    std::size_t count = pattern < 128 ? pattern + 1 : (state >> 16) % kMaxReadSize + 1;
    if (count > size - at) {
      count = size - at;
    }
    AppendReceivedText(text + at, static_cast<int>(count));
    at += count;
    CHECK(std::strlen(cInBuf) < kInBufSize);
    CHECK(Terminated(szCallerData));
    while (!posted.empty()) {
      unsigned message = posted.front();
      posted.pop_front();
      CheckPostedFrame(message);
      DecodePostedMessage(message);
      CheckRecord(CallRecord);
    }
    CHECK(FrameReceivedText(cInBuf).message == 0);
  }

  // The decoders on the raw bytes, zero bytes included, as any text they
  // might be handed.
  std::string_view raw(text, size);
  CheckRecord(DecodeMdmfText(raw, year).record);
  CheckRecord(DecodeSdmfText(raw, year).record);
  CheckRecord(DecodeFormattedText(raw, year).record);
  CheckRecord(DecodeLabelledText(raw, year).record);
  return 0;
}
