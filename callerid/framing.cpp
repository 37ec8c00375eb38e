#include <cstring>

#include "callerid/buffers.h"
#include "callerid/dump.h"
#include "callerid/hex_text.h"
#include "callerid/host.h"
#include "callerid/messages.h"

char cInBuf[kInBufSize];
char szCallerData[kCallerDataSize];

namespace {

// An MDMF or SDMF frame: line feed, type, length value n, 2n characters of
// data and a two-character checksum.
bool FindHexFrame(std::string_view text, std::string_view start, FramingResult& result) {
  std::size_t at = text.find(start);
  if (at == std::string_view::npos || text.size() - at < 5) {
    return false;
  }
  std::string_view frame = text.substr(at);
  std::size_t expected = 2 * static_cast<std::size_t>(callerid::HexPair(frame, 3)) + 7;
  result.hasCallerData = true;
  result.callerData = frame.substr(0, expected);
  return result.callerData.size() == expected;
}

// The formatted line: at least 45 characters with "/" at 10 and ":" at 20.
bool FindFormattedLine(std::string_view text, FramingResult& result) {
  std::size_t at = text.find("\n01");
  if (at == std::string_view::npos) {
    return false;
  }
  std::string_view line = text.substr(at);
  if (line.size() < 45 || line[10] != '/' || line[20] != ':') {
    return false;
  }
  result.hasCallerData = true;
  result.callerData = line;
  return true;
}

void ClearInBuf() { cInBuf[0] = '\0'; }

}  // namespace

FramingResult FrameReceivedText(std::string_view text) {
  FramingResult result;
  if (FindHexFrame(text, "\n80", result)) {
    result.message = UM_MDMF_READY;
  } else if (FindHexFrame(text, "\n04", result)) {
    result.message = UM_SDMF_READY;
  } else if (FindFormattedLine(text, result)) {
    result.message = UM_FORMATTED_READY;
  }
  return result;
}

void AppendReceivedText(const char* chunk, int count) {
  const callerid::Host& host = callerid::GetHost();
  std::size_t held = std::strlen(cInBuf);
  if (held >= kOverflowLimit) {
    if (host.showOverflowBox) {
      host.showOverflowBox();
    }
    DumpCallerIdError("Input buffer overflow");
    ClearInBuf();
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

  FramingResult found = FrameReceivedText(std::string_view(cInBuf, held + wanted));
  if (found.hasCallerData) {
    std::size_t size = found.callerData.size();
    if (size > kCallerDataSize - 1) {
      size = kCallerDataSize - 1;
    }
    std::memmove(szCallerData, found.callerData.data(), size);
    szCallerData[size] = '\0';
  }
  if (found.message != 0) {
    ClearInBuf();
    if (host.postToMain) {
      host.postToMain(found.message);
    }
  }
}
