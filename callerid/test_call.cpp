#include "callerid/test_call.h"

#include "callerid/buffers.h"

using namespace callerid;

// Line feed, "80", length "20", then date and time 04/18 19:26, number
// 5551234567, name "VANTU TEST CALL", and a checksum over the bytes sent.
const char callerid::kTestCallMessage[] =
    "\n8020"
    "01083034313831393236"
    "020A35353531323334353637"
    "070F56414E545520544553542043414C4C"
    "61";

void callerid::LoadTestCallMessage() {
  static_assert(sizeof kTestCallMessage <= kCallerDataSize);
  QueuePostedMessage(kTestCallMessage);
}
