// The decoders as the main window runs them: on szCallerData, into
// CallRecord, reporting through the host.
#include "callerid/decoders.h"

#include "callerid/buffers.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "callerid/messages.h"

using namespace callerid;

namespace {

long RunDecoder(DecodeOutcome (*decode)(std::string_view, const Today&)) {
  const callerid::Host& host = callerid::GetHost();
  const Today today = host.today         ? host.today()
                      : host.currentYear ? Today(host.currentYear())
                                         : callerid::LocalToday();
  TakePostedMessage();
  DeliverDecodedCall(decode(szCallerData, today));
  FrameBufferedText();
  return 0;
}

}  // namespace

void callerid::DeliverDecodedCall(const DecodeOutcome& outcome) {
  // Set even when callReady is false, so a decoding that stopped early leaves its partial record
  // here.
  CallRecord = outcome.record;
  for (const DataError& error : outcome.errors) {
    ReportDataError(error.status, error.dump);
  }
  const callerid::Host& host = callerid::GetHost();
  // Errors do not rule out a call: an unknown MDMF parameter is reported, yet the call is still
  // sent.
  if (outcome.callReady && host.sendCallReady) {
    host.sendCallReady();
  }
}

long DecodeMdmf() { return RunDecoder(DecodeMdmfText); }

long DecodeSdmf() { return RunDecoder(DecodeSdmfText); }

long DecodeFormatted() { return RunDecoder(DecodeFormattedText); }

long callerid::DecodeLabelled() { return RunDecoder(DecodeLabelledText); }

void callerid::DecodePostedMessage(unsigned message) {
  if (message == UM_MDMF_READY) DecodeMdmf();
  if (message == UM_SDMF_READY) DecodeSdmf();
  if (message == UM_FORMATTED_READY) DecodeFormatted();
  if (message == UM_LABELLED_READY) DecodeLabelled();
}

void ReportDataError(const char* status, const char* dump) {
  const callerid::Host& host = callerid::GetHost();
  if (status != nullptr && host.setStatusText) {
    host.setStatusText(status);
  }
  DumpCallerIdError(dump);
}
