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
  char name[17];     // the caller's name, or "NAME UNAVAILABLE", ...
  char timeCode[5];  // HHMM, 24-hour
};

extern CallRecordData CallRecord;

namespace callerid {

// Empties all five fields.
void ClearCallRecord(CallRecordData& record);

}  // namespace callerid
