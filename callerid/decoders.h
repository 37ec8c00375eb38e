// Turns the message in szCallerData into the CallRecord.
#pragma once

#include <string_view>
#include <vector>

#include "callerid/call_record.h"
#include "callerid/call_year.h"

namespace callerid {

// One problem met in the data: the status-line text and the dump text.
struct DataError {
  const char* status;  // null: recorded in the dump file only
  const char* dump;
};

// What decoding one message gives. callReady is false when an error ended the
// decoding; the record then holds what was decoded before it.
struct DecodeOutcome {
  CallRecordData record;
  std::vector<DataError> errors;  // in the order they were met
  bool callReady = false;
};

DecodeOutcome DecodeMdmfText(std::string_view text, const Today& today);
DecodeOutcome DecodeSdmfText(std::string_view text, const Today& today);
DecodeOutcome DecodeFormattedText(std::string_view text, const Today& today);
// A labelled report (callerid/labelled.h) from its first item line on. No
// call when it has no item with a value (a MESG that is not a whole message
// does not count).
DecodeOutcome DecodeLabelledText(std::string_view text, const Today& today);

}  // namespace callerid

// The main window's handlers of UM_MDMF_READY, UM_SDMF_READY and
// UM_FORMATTED_READY (and DecodeLabelled of UM_LABELLED_READY): decode
// szCallerData into CallRecord, report each problem, and send UM_CALL_READY
// for a complete call. Return 0.
long DecodeMdmf();
long DecodeSdmf();
long DecodeFormatted();

namespace callerid {

long DecodeLabelled();  // as above, for UM_LABELLED_READY

// What every decoding ends with, whatever brought the call: the record
// becomes CallRecord, each problem is reported in turn, and a complete call
// is sent on as UM_CALL_READY (box, log, paging).
void DeliverDecodedCall(const DecodeOutcome& outcome);

// Runs the handler above that goes with a message the framing posted; other
// messages are ignored. For the programs that stand in for the main window.
void DecodePostedMessage(unsigned message);

}  // namespace callerid

// Writes status into the status line (unless it is null), then appends a
// dump record for dump.
void ReportDataError(const char* status, const char* dump);
