/*
 * Defines the shared call record and empties a record by terminating each field at its first
 * character.
 */
#include "callerid/call_record.h"

using namespace callerid;

CallRecordData CallRecord;

void callerid::ClearCallRecord(CallRecordData& record) {
  record.date[0] = '\0';
  record.time[0] = '\0';
  record.number[0] = '\0';
  record.name[0] = '\0';
  record.timeCode[0] = '\0';
}
