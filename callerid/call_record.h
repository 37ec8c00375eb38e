// The call being handled, emptied and filled by each decoding.
#pragma once

struct CallRecordData {
  char date[9];   // MM/DD/YY
  char time[10];  // 12-hour time, e.g. "  7:26 pm"
  // NNN-NNN-NNNN, NNN-NNNN, "PRIVATE" or "OUT OF AREA" on a North American
  // line; or a number as its country writes it ("020 7946 0123"), or, where
  // none can be read, every character the network sent. Room for the 255
  // bytes of the longest number a message can carry.
  char number[256];
  // The caller's name, or "NAME UNAVAILABLE", ...: from a modem at most
  // kModemNameLength characters; a name an NCID server sent may be longer.
  char name[61];
  char timeCode[5];  // HHMM, 24-hour
};

extern CallRecordData CallRecord;

namespace callerid {

// The most of a name a modem's caller ID keeps.
inline constexpr unsigned kModemNameLength = 16;

// Empties all five fields.
void ClearCallRecord(CallRecordData& record);

}  // namespace callerid
