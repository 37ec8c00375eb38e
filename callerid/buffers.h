// The receive buffer, the one framed message, and the framing that moves a
// complete caller-ID message from the first to the second.
#pragma once

#include <cstddef>
#include <string_view>

// Text received from the modem and not yet framed; always terminated. The
// overflow test keeps it at 639 characters at most.
inline constexpr std::size_t kInBufSize = 640;
// One framed message. Large enough for the longest frame a length value can
// describe (FF gives 2 * 255 + 7 = 517 characters), so no frame is cut.
inline constexpr std::size_t kCallerDataSize = 518;
namespace callerid {

// The buffer is flushed before an append once it holds this many characters.
inline constexpr std::size_t kOverflowLimit = 512;
// A read from the port delivers at most this many bytes.
inline constexpr int kMaxReadSize = 128;

}  // namespace callerid

extern char cInBuf[kInBufSize];
extern char szCallerData[kCallerDataSize];

namespace callerid {

// What one look at the receive buffer finds.
struct FramingResult {
  // UM_MDMF_READY, UM_SDMF_READY, UM_FORMATTED_READY, or 0 when nothing is
  // complete yet.
  unsigned message = 0;
  // The text that goes into szCallerData: a complete message, or the start of
  // a frame still waiting for its end. Points into the searched text.
  bool hasCallerData = false;
  std::string_view callerData;
  // With a message: the length of the text it uses up (whatever came before
  // it, and the message itself). What follows is framed next.
  std::size_t consumed = 0;
};

// Looks for the complete MDMF, SDMF, formatted or labelled message that
// starts first in text. A formatted line ends at the first line feed from its
// character 45. A labelled report (callerid/labelled.h) that begins before
// another complete message ends where that one begins, so it never holds a
// call back; with quiet set (no more text is coming for now) a report that
// has begun is complete as it is.
FramingResult FrameReceivedText(std::string_view text, bool quiet = false);

}  // namespace callerid

// Hands one read from the primary port (count bytes, 1 to 128) to the
// framing: overflow test, append, and the post of a complete message.
void AppendReceivedText(const char* chunk, int count);

namespace callerid {

// Each posted message is decoded before the next is framed, so that the one
// CallRecord and the Incoming Call box serve one call at a time and the calls
// are logged in the order they came. A decoder begins with
// TakePostedMessage, which moves the oldest posted text into szCallerData,
// and ends with FrameBufferedText, which posts the next complete message
// already in the buffer, if any, without waiting for another read.
void TakePostedMessage();
void FrameBufferedText();

// The modem falls quiet between calls, never within one: after
// kQuietGapMs without a byte a labelled report that has begun is complete as
// it is, and a hex frame cut short (an unplug, a modem that gave up) is given
// up: it takes no text from after the gap, and once the next message begins
// it is dumped as "Caller ID data cut short" and dropped with the text before
// the gap. A frame that never pauses is framed as it always was.
// QuietGapAwaited: something in the buffer waits on such a gap (nothing is
// posted meanwhile); the program calls NoteQuietGap once the modem has been
// quiet that long, and vantu-cid at the end of its input.
bool QuietGapAwaited();
void NoteQuietGap();
inline constexpr unsigned kQuietGapMs = 1000;
// A labelled report has begun in the buffer and waits for its end.
bool ReportWaiting();
// The port's device went away or is opened anew: the text the old one left
// is at its end (a report is completed, a frame cut short is dumped) and the
// new one starts on an empty buffer. While a message waits to be decoded it
// does nothing: the framing takes the text in turn.
void EndReceivedText();
// The text the framing still looks at: the whole buffer, or after the gap
// that gave up a frame cut short, what came after it.
std::string_view FramedText();
// For a message posted by other means than the framing (the test call): it
// waits in line with the framed ones, so neither overwrites the other.
void QueuePostedMessage(std::string_view text);

// Empties both buffers and forgets posted messages (tests, replays).
void ResetReceiveState();
// Every global of the caller-ID module as at start: the buffers and posted
// messages, the call record and the dump file's path. The host services
// stay as the program installed them.
void ResetCallerIdState();

}  // namespace callerid
