// The built-in test call that Settings > Test Settings runs through the
// decoder: an MDMF message for April 18, 19:26, a ten-digit number and a
// fifteen-character name. Its length value (32) is smaller than its
// parameters (39 bytes); the decoder reads the last parameter whole anyway.
#pragma once

namespace callerid {

extern const char kTestCallMessage[];
inline constexpr const char* kTestCallNumber = "555-123-4567";
inline constexpr const char* kTestCallName = "VANTU TEST CALL";

// Copies the test message into szCallerData and queues it for the
// UM_MDMF_READY that the caller posts next.
void LoadTestCallMessage();

}  // namespace callerid
