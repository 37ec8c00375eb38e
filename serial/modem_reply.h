// What a modem answers: the lines of its result codes, and whether a dial
// went through.
#pragma once

#include <string_view>

namespace serial {

// A line of a modem's answer without the spaces and tabs around it.
std::string_view TrimmedReplyLine(std::string_view line);

// True when line is the result code, in any case: "OK" matches "ok" but not
// "OK OK".
bool IsResultCode(std::string_view line, std::string_view code);

// True when a line of the reply is one of the result codes of a dial that did
// not go through: NO CARRIER, NO DIALTONE (or NO DIAL TONE), NO ANSWER, BUSY
// or ERROR. Only whole lines count, so the caller-ID text a read on the
// caller-ID port may also hold (a name such as "NORTON") is never taken for
// one; OK, other text and an empty reply mean the dial went through.
bool DialReplyFailed(std::string_view reply);

}  // namespace serial
