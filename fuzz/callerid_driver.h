// The program around the caller-ID code as the modem-text fuzz targets give
// it: the dump goes nowhere, a posted message waits in a queue until the
// target delivers it (a second one posted before it aborts), and every call
// handed on has its record checked.
#pragma once

#include <cstring>
#include <deque>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "record_checks.h"
#include "settings/settings.h"

namespace fuzz {

inline std::deque<unsigned> posted;
inline int year = 2025;

// The line's country, picked by a byte of the input: North America keeps the
// 7, 10 and 11-digit rules, the others every digit, whatever the length.
inline void PickCountry(std::uint8_t byte) {
  static constexpr const char* kCountries[] = {"US", "GB", "DE", "AU", "JP"};
  std::strcpy(Settings.Country, kCountries[byte % 5]);
}
inline bool NorthAmerican() { return std::strcmp(Settings.Country, "US") == 0; }
// Called with each call handed on, after its record was checked; may be null.
inline void (*onCall)() = nullptr;

inline void SetUpCallerIdHost() {
  callerid::SetDumpFilePath("/dev/null");
  callerid::Host host;
  host.postToMain = [](unsigned message) {
    CHECK(posted.empty());
    posted.push_back(message);
  };
  host.sendCallReady = [] {
    CheckRecord(CallRecord);
    if (onCall != nullptr) onCall();
  };
  host.setStatusText = [](const char* text) { CHECK(text != nullptr && *text != '\0'); };
  host.showOverflowBox = [] {};
  host.currentYear = [] { return year; };
  callerid::SetHost(host);
}

// Empties the receive buffers and the queue, for the next run of input.
inline void ResetReceiving() {
  callerid::ResetReceiveState();
  posted.clear();
}

// Decodes each posted message as the main window would, after checkFrame has
// seen it and the frame it points to; then checks the call record.
template <typename CheckFrame>
void DeliverPosted(CheckFrame checkFrame) {
  while (!posted.empty()) {
    const unsigned message = posted.front();
    posted.pop_front();
    checkFrame(message);
    callerid::DecodePostedMessage(message);
    CheckRecord(CallRecord);
  }
}

}  // namespace fuzz
