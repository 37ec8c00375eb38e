// Feeds arbitrary modem text through the framing as labelled reports would
// come, with quiet gaps between some reads, and decodes each message posted.
// Aborts when a field of the call record is not terminated within its width
// or holds a control byte, when a posted report does not begin with an item
// line or keeps a line end, when a report still waits once the end of the
// text has completed it, or when text without hex frames or formatted lines
// gives other calls in reads of one size than in reads of another.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "callerid/buffers.h"
#include "callerid/decoders.h"
#include "callerid/labelled.h"
#include "callerid/messages.h"
#include "callerid_driver.h"

namespace {

std::vector<std::string> calls;

void KeepCall() {
  calls.push_back(std::string(CallRecord.date) + "|" + CallRecord.time + "|" + CallRecord.number + "|" +
                  CallRecord.name);
}

// A labelled report begins with an item line and keeps no line end.
void CheckPostedReport(unsigned message) {
  if (message != UM_LABELLED_READY) return;
  const std::string_view frame(szCallerData);
  const std::size_t lineEnd = frame.find_first_of("\r\n");
  CHECK(callerid::ParseLabelledLine(frame.substr(0, lineEnd)).has_value());
  CHECK(!frame.empty() && frame.back() != '\r' && frame.back() != '\n');
}

void Deliver() { fuzz::DeliverPosted(CheckPostedReport); }

// The calls the text gives in reads of readSize, with a quiet gap after every
// gapEvery-th read (0: none) and at the end.
std::vector<std::string> Replay(std::string_view text, std::size_t readSize, unsigned gapEvery) {
  fuzz::ResetReceiving();
  calls.clear();
  unsigned reads = 0;
  for (std::size_t at = 0; at < text.size(); at += readSize) {
    const std::size_t count = text.size() - at < readSize ? text.size() - at : readSize;
    AppendReceivedText(text.data() + at, static_cast<int>(count));
    Deliver();
    if (gapEvery != 0 && ++reads % gapEvery == 0) {
      callerid::NoteQuietGap();
      Deliver();
    }
  }
  for (int i = 0; callerid::ReportWaiting(); ++i) {
    CHECK(i < 1000);
    callerid::NoteQuietGap();
    Deliver();
  }
  CHECK(callerid::FrameReceivedText(callerid::FramedText(), true).message == 0);
  return calls;
}

bool HasOtherMessages(std::string_view text) {
  return text.find('\0') != std::string_view::npos || text.find("\n80") != std::string_view::npos ||
         text.find("\n04") != std::string_view::npos || text.find("\n01") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (fuzz::onCall = KeepCall, fuzz::SetUpCallerIdHost(), true);
  (void)ready;
  if (size < 2) {
    return 0;
  }
  // The first byte picks the read size, the second how often the line falls
  // quiet and the line's country.
  const std::size_t readSize = data[0] % callerid::kMaxReadSize + 1;
  const unsigned gapEvery = data[1] % 8;
  fuzz::PickCountry(static_cast<std::uint8_t>(data[1] / 8));
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  Replay(text, readSize, gapEvery);
  if (text.size() < callerid::kOverflowLimit - callerid::kMaxReadSize && !HasOtherMessages(text)) {
    const std::vector<std::string> inOneSize = Replay(text, readSize, 0);
    CHECK(inOneSize == Replay(text, callerid::kMaxReadSize, 0));
  }
  fuzz::CheckRecord(callerid::DecodeLabelledText(text, fuzz::year).record);
  return 0;
}
