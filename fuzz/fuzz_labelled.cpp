// Feeds arbitrary modem text through the framing as labelled reports would
// come, with quiet gaps between some reads, and decodes each message posted.
// Aborts when a field of the call record is not terminated within its width
// or holds a control byte, when a posted report does not begin with an item
// line or keeps a line end, when a report still waits once the end of the
// text has completed it, or when text without hex frames or formatted lines
// gives other calls in reads of one size than in reads of another.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "callerid/labelled.h"
#include "callerid/messages.h"

namespace {

std::deque<unsigned> posted;
std::vector<std::string> calls;

#define CHECK(condition) \
  do {                   \
    if (!(condition)) {  \
      std::abort();      \
    }                    \
  } while (0)

template <std::size_t N>
void CheckField(const char (&field)[N]) {
  CHECK(std::memchr(field, '\0', N) != nullptr);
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

void Setup() {
  SetDumpFilePath("/dev/null");
  callerid::Host host;
  host.postToMain = [](unsigned message) {
    CHECK(posted.empty());
    posted.push_back(message);
  };
  host.sendCallReady = [] {
    CheckRecord(CallRecord);
    calls.push_back(std::string(CallRecord.date) + "|" + CallRecord.time + "|" + CallRecord.number +
                    "|" + CallRecord.name);
  };
  host.setStatusText = [](const char* text) { CHECK(text != nullptr && *text != '\0'); };
  host.showOverflowBox = [] {};
  host.currentYear = [] { return 2025; };
  callerid::SetHost(host);
}

void Deliver() {
  while (!posted.empty()) {
    const unsigned message = posted.front();
    posted.pop_front();
    if (message == UM_LABELLED_READY) {
      const std::string_view frame(szCallerData);
      const std::size_t lineEnd = frame.find_first_of("\r\n");
      CHECK(callerid::ParseLabelledLine(frame.substr(0, lineEnd)).has_value());
      CHECK(!frame.empty() && frame.back() != '\r' && frame.back() != '\n');
    }
    DecodePostedMessage(message);
  }
}

// The calls the text gives in reads of readSize, with a quiet gap after every
// gapEvery-th read (0: none) and at the end.
std::vector<std::string> Replay(std::string_view text, std::size_t readSize, unsigned gapEvery) {
  ResetReceiveState();
  posted.clear();
  calls.clear();
  unsigned reads = 0;
  for (std::size_t at = 0; at < text.size(); at += readSize) {
    const std::size_t count = text.size() - at < readSize ? text.size() - at : readSize;
    AppendReceivedText(text.data() + at, static_cast<int>(count));
    Deliver();
    if (gapEvery != 0 && ++reads % gapEvery == 0) {
      CompleteWaitingReport();
      Deliver();
    }
  }
  for (int i = 0; ReportWaiting(); ++i) {
    CHECK(i < 1000);
    CompleteWaitingReport();
    Deliver();
  }
  CHECK(FrameReceivedText(cInBuf, true).message == 0);
  return calls;
}

bool HasOtherMessages(std::string_view text) {
  return text.find('\0') != std::string_view::npos || text.find("\n80") != std::string_view::npos ||
         text.find("\n04") != std::string_view::npos || text.find("\n01") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  if (size < 2) {
    return 0;
  }
  // The first byte picks the read size, the second how often the line falls quiet.
  const std::size_t readSize = data[0] % kMaxReadSize + 1;
  const unsigned gapEvery = data[1] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  Replay(text, readSize, gapEvery);
  if (text.size() < kOverflowLimit - kMaxReadSize && !HasOtherMessages(text)) {
    const std::vector<std::string> inOneSize = Replay(text, readSize, 0);
    CHECK(inOneSize == Replay(text, kMaxReadSize, 0));
  }
  CheckRecord(DecodeLabelledText(text, 2025).record);
  return 0;
}
