// The problems the decoders report, each text written once: what the status
// line shows (none for one only dumped) and what the dump file records.
#pragma once

#include "callerid/decoders.h"

namespace callerid {

inline constexpr DataError kError02{"Error 02 in Caller ID Data", "Error 02 in Caller ID Data"};
inline constexpr DataError kError03{"Error 03 in Caller ID Data", "Error 03 in Caller ID Data"};
inline constexpr DataError kError04{"Error 04 in Caller ID Data", "Error 04 in Caller ID Data"};
inline constexpr DataError kError08{"Error 08 in Caller ID Data", "Error 08 in Caller ID Data"};
inline constexpr DataError kError20{"Error 20 in Caller ID Data", "Error 20 in Caller ID Data"};
inline constexpr DataError kError99{"Caller ID data error", "Error 99 in Caller ID Data"};
// Dumped only: the report's other items still make the call.
inline constexpr DataError kUnusedMessage{nullptr, "MESG item not used in Caller ID Data"};

}  // namespace callerid
