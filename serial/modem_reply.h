// What a modem answered to a dial command, judged by its verbose result codes.
#pragma once

#include <string_view>

namespace serial {

// True when a line of the reply is one of the result codes of a dial that did
// not go through: NO CARRIER, NO DIALTONE (or NO DIAL TONE), NO ANSWER, BUSY
// or ERROR. Only whole lines count, so the caller-ID text a read on the
// caller-ID port may also hold (a name such as "NORTON") is never taken for
// one; OK, other text and an empty reply mean the dial went through.
bool DialReplyFailed(std::string_view reply);

}  // namespace serial
