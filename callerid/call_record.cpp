#include "callerid/call_record.h"

CallRecordData CallRecord;

void ClearCallRecord(CallRecordData& record) {
  record.date[0] = '\0';
  record.time[0] = '\0';
  record.number[0] = '\0';
  record.name[0] = '\0';
  record.timeCode[0] = '\0';
}
