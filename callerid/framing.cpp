#include <cstring>
#include <deque>
#include <string>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/dump.h"
#include "callerid/hex_text.h"
#include "callerid/host.h"
#include "callerid/labelled.h"
#include "callerid/messages.h"

using namespace callerid;

char cInBuf[kInBufSize];
char szCallerData[kCallerDataSize];

namespace {

// Messages posted and not yet decoded, oldest first. The framing posts one
// only when this is empty; the test call may add one of its own.
std::deque<std::string> postedTexts;

// Where one kind of message starts in the text, and how much of it there is.
struct Candidate {
  bool found = false;
  bool complete = false;
  std::size_t at = 0;
  std::string_view frame;
};

// An MDMF or SDMF frame: line feed, type, length value n, 2n characters of
// data and a two-character checksum.
Candidate FindHexFrame(std::string_view text, std::string_view start) {
  Candidate hex;
  hex.at = text.find(start);
  if (hex.at == std::string_view::npos || text.size() - hex.at < 5) {
    return {};
  }
  std::string_view frame = text.substr(hex.at);
  std::size_t expected = 2 * static_cast<std::size_t>(callerid::HexPair(frame, 3)) + 7;
  hex.found = true;
  hex.frame = frame.substr(0, expected);
  hex.complete = hex.frame.size() == expected;
  return hex;
}

// The formatted line: at least 45 characters with "/" at 10 and ":" at 20. It
// runs to the end of its line, so a message after it keeps its line feed.
Candidate FindFormattedLine(std::string_view text) {
  Candidate line;
  line.at = text.find("\n01");
  if (line.at == std::string_view::npos) {
    return {};
  }
  std::string_view rest = text.substr(line.at);
  if (rest.size() < 45 || rest[10] != '/' || rest[20] != ':') {
    return {};
  }
  line.found = line.complete = true;
  line.frame = rest.substr(0, rest.find('\n', 45));
  return line;
}

void CopyToCallerData(std::string_view text) {
  std::size_t size = text.size() < kCallerDataSize - 1 ? text.size() : kCallerDataSize - 1;
  std::memmove(szCallerData, text.data(), size);
  szCallerData[size] = '\0';
}

// A labelled report that has begun before limit (see FindLabelledReport).
Candidate FindReport(std::string_view text, std::size_t limit, bool quiet) {
  const callerid::LabelledSpan span = callerid::FindLabelledReport(text, limit, quiet);
  Candidate report;
  report.found = span.found;
  report.complete = span.complete;
  report.at = span.at;
  if (span.found) report.frame = text.substr(span.at, span.end - span.at);
  return report;
}

}  // namespace

FramingResult callerid::FrameReceivedText(std::string_view text, bool quiet) {
  const Candidate mdmf = FindHexFrame(text, "\n80");
  const Candidate sdmf = FindHexFrame(text, "\n04");
  const Candidate formatted = FindFormattedLine(text);
  const struct {
    const Candidate& candidate;
    unsigned message;
  } kinds[] = {{mdmf, UM_MDMF_READY}, {sdmf, UM_SDMF_READY}, {formatted, UM_FORMATTED_READY}};

  FramingResult result;
  const Candidate* first = nullptr;
  for (const auto& kind : kinds) {
    if (kind.candidate.complete && (first == nullptr || kind.candidate.at < first->at)) {
      first = &kind.candidate;
      result.message = kind.message;
    }
  }
  const Candidate report = FindReport(text, first != nullptr ? first->at : text.size(), quiet);
  if (report.complete) {
    first = &report;
    result.message = UM_LABELLED_READY;
  }
  if (first != nullptr) {
    result.hasCallerData = true;
    result.callerData = first->frame;
    result.consumed = first->at + first->frame.size();
    return result;
  }
  // Nothing complete: szCallerData shows the frame start found last, the
  // SDMF one when both kinds have begun, else a report that has begun.
  for (const Candidate* started : {&sdmf, &mdmf, &report}) {
    if (started->found) {
      result.hasCallerData = true;
      result.callerData = started->frame;
      break;
    }
  }
  return result;
}

namespace {

constexpr const char* kCutShortDump = "Caller ID data cut short";
constexpr const char* kTooLongDump = "MESG item too long in Caller ID Data";

// Where the text received before the last quiet gap ends while it holds a
// hex frame cut short, or 0. A caller-ID burst never pauses for a second, so
// the frame takes nothing from after the gap (see NoteQuietGap).
std::size_t cutShortEnd = 0;

bool HexFrameBegun(std::string_view text) {
  return text.find("\n80") != std::string_view::npos || text.find("\n04") != std::string_view::npos;
}

bool MessageBegins(std::string_view text, bool quiet) {
  return HexFrameBegun(text) || text.find("\n01") != std::string_view::npos ||
         callerid::FindLabelledReport(text, std::string_view::npos, quiet).found;
}

// Once the next message begins after the gap, the frame cut short is dumped
// and dropped with the text before the gap. True when the framing may go on.
bool DropCutShortFrame(bool quiet) {
  if (cutShortEnd == 0) return true;
  if (!MessageBegins(callerid::FramedText(), quiet)) return false;
  DumpCallerIdError(kCutShortDump);
  // The last character before the gap stays: it may be the next message's line feed.
  const std::size_t drop = cutShortEnd - 1;
  std::memmove(cInBuf, cInBuf + drop, std::strlen(cInBuf) - drop + 1);
  cutShortEnd = 0;
  return true;
}

// A report still waiting keeps only what its decoding can use, so that long
// items the call does not use never fill the buffer.
void SqueezeReportInBuffer(std::string_view text) {
  const callerid::LabelledSpan report = callerid::FindLabelledReport(text, std::string_view::npos, false);
  if (!report.found) return;
  const callerid::KeptReport squeezed = callerid::SqueezeWaitingReport(text.substr(report.at));
  if (squeezed.cutTooLong) DumpCallerIdError(kTooLongDump);  // the dump keeps the value whole
  std::memcpy(cInBuf + report.at, squeezed.text.c_str(), squeezed.text.size() + 1);
}

void FrameBuffer(bool quiet) {
  if (!postedTexts.empty()) {
    return;  // framed once the message ahead of it has been decoded
  }
  if (!DropCutShortFrame(quiet)) return;
  const std::size_t held = std::strlen(cInBuf);
  const FramingResult found = FrameReceivedText(std::string_view(cInBuf, held), quiet);
  if (found.message == UM_LABELLED_READY) {
    // Cut as it would have been had it waited, whatever the reads were.
    const callerid::KeptReport kept = callerid::CutTooLongMessages(found.callerData);
    CopyToCallerData(kept.text);
    if (kept.cutTooLong) DumpCallerIdError(kTooLongDump);
  } else if (found.hasCallerData) {
    CopyToCallerData(found.callerData);
  }
  if (found.message == 0) {
    SqueezeReportInBuffer(std::string_view(cInBuf, held));
    return;
  }
  // The message and what came before it leave the buffer; the rest stays.
  std::memmove(cInBuf, cInBuf + found.consumed, held - found.consumed + 1);
  const callerid::Host& host = callerid::GetHost();
  if (host.postToMain) {
    postedTexts.emplace_back(szCallerData);
    host.postToMain(found.message);
  }
}

}  // namespace

void callerid::FrameBufferedText() { FrameBuffer(false); }

std::string_view callerid::FramedText() {
  const std::string_view text(cInBuf);
  return cutShortEnd == 0 ? text : text.substr(cutShortEnd - 1);
}

bool callerid::ReportWaiting() {
  return postedTexts.empty() &&
         callerid::FindLabelledReport(FramedText(), std::string_view::npos, true).found;
}

bool callerid::QuietGapAwaited() {
  return ReportWaiting() || (postedTexts.empty() && cutShortEnd == 0 && HexFrameBegun(cInBuf));
}

void callerid::NoteQuietGap() {
  FrameBuffer(true);
  if (postedTexts.empty() && cutShortEnd == 0 && HexFrameBegun(cInBuf)) cutShortEnd = std::strlen(cInBuf);
}

void callerid::EndReceivedText() {
  if (!postedTexts.empty()) return;  // left to the framing after the decoding
  FrameBuffer(true);
  if (cutShortEnd > 0 || HexFrameBegun(cInBuf)) DumpCallerIdError(kCutShortDump);
  cInBuf[0] = '\0';
  cutShortEnd = 0;
}

void callerid::TakePostedMessage() {
  if (!postedTexts.empty()) {
    CopyToCallerData(postedTexts.front());
    postedTexts.pop_front();
  }
}

void callerid::QueuePostedMessage(std::string_view text) {
  CopyToCallerData(text);
  postedTexts.emplace_back(szCallerData);
}

void callerid::ResetReceiveState() {
  cInBuf[0] = '\0';
  cutShortEnd = 0;
  szCallerData[0] = '\0';
  postedTexts.clear();
}

void AppendReceivedText(const char* chunk, int count) {
  const callerid::Host& host = callerid::GetHost();
  std::size_t held = std::strlen(cInBuf);
  if (held >= kOverflowLimit) {
    if (host.showOverflowBox) {
      host.showOverflowBox();
    }
    DumpCallerIdError("Input buffer overflow");
    cInBuf[0] = '\0';
    cutShortEnd = 0;
    return;
  }

  // A zero byte ends the text, so only what comes before it is kept. Never
  // more than the buffer holds, whatever count a caller passes.
  std::size_t room = kInBufSize - 1 - held;
  std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (wanted > room) {
    wanted = room;
  }
  const void* zero = std::memchr(chunk, '\0', wanted);
  if (zero != nullptr) {
    wanted = static_cast<std::size_t>(static_cast<const char*>(zero) - chunk);
  }
  std::memcpy(cInBuf + held, chunk, wanted);
  cInBuf[held + wanted] = '\0';
  FrameBufferedText();
}

void callerid::ResetCallerIdState() {
  ResetReceiveState();
  CallRecord = CallRecordData{};
  SetDumpFilePath("");
}
