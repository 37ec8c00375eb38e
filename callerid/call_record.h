// The call being handled, emptied and filled by each decoding.
#pragma once

struct CallRecordData {
  char date[9];   // MM/DD/YY
  char time[10];  // 12-hour time, e.g. "  7:26 pm"
  // NNN-NNN-NNNN, NNN-NNNN, "PRIVATE" or "OUT OF AREA"; or, from a modem that
  // reports it as text, a number of another form (an extension, an
  // international number) as the modem sent it
  char number[21];
  char name[17];     // the caller's name, or "NAME UNAVAILABLE", ...
  char timeCode[5];  // HHMM, 24-hour
};

extern CallRecordData CallRecord;

namespace callerid {

// Empties all five fields.
void ClearCallRecord(CallRecordData& record);

}  // namespace callerid
