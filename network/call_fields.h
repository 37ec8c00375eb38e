// Vantu's calls as NCID's fields and back. Vantu keeps MM/DD/YY, a 12-hour
// time, NNN-NNN-NNNN and a single-byte name; NCID sends mmddyyyy, a 24-hour
// hhmm, the number's digits and a UTF-8 name.
#pragma once

#include "callerid/call_record.h"
#include "network/ncid_lines.h"

#include <optional>
#include <string>
#include <string_view>

namespace network {

// The call in Vantu's record (single-byte text from the modem).
NcidCall CallFromRecord(const CallRecordData& record);

// A row of the call log (UTF-8, "date<tab>time<tab>number<tab>name"), or
// nullopt for a row that is no call (a paging event, a hand-edited line).
std::optional<NcidCall> CallFromLogRow(std::string_view row);

// A log row as calls are matched by: its number column in the normalised
// form (numbers/phone_number.h), so that a call logged as "02079460123" and
// the same call now shown as "020 7946 0123" are one call. Other rows as
// they are.
std::string CallRowKey(std::string_view row);

// The local clock's reading, for a call whose date or time is missing.
struct ClockReading {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// The longest log row a call from a server makes, as the log's rows have
// always been; a longer name is cut to fit (never below a modem's 16
// characters).
inline constexpr std::size_t kMaxRowLength = 79;

// The call as Vantu records it. A date or time that is not a real one
// (missing, "MMDDYYYY", 2423) is taken from now, so the call is still logged.
// The number and name are kept whole within kMaxRowLength; a character
// outside Latin-1, which the log's file cannot hold, becomes '?'.
CallRecordData RecordFromCall(const NcidCall& call, const ClockReading& now);

// "yyyymmddhhmm" of the call's date and time, which orders calls in time; an
// empty text when either is not valid.
std::string CallTimeKey(const NcidCall& call);

}  // namespace network
