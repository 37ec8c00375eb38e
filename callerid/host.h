// What the caller-ID code needs from the program around it. The monitor fills
// this with the main window's services; tests and vantu-cid fill it with their
// own. Nothing in callerid/ knows about windows.
#pragma once

#include "callerid/call_year.h"

namespace callerid {

struct Host {
  // Posts UM_MDMF_READY, UM_SDMF_READY or UM_FORMATTED_READY to the main window.
  void (*postToMain)(unsigned message) = nullptr;
  // Sends UM_CALL_READY to the main window; returns when the call is handled.
  void (*sendCallReady)() = nullptr;
  // Writes the status line (IDC_STATUS).
  void (*setStatusText)(const char* text) = nullptr;
  // Shows the modal "Input buffer overflow - flushing." warning; returns when closed.
  void (*showOverflowBox)() = nullptr;
  // The clock's year (e.g. 2026), read at the moment of decoding.
  int (*currentYear)() = nullptr;
  // Today's date, read at the moment of decoding; when set it stands for
  // currentYear, and a call's date takes the year closest to today.
  Today (*today)() = nullptr;
};

void SetHost(const Host& host);
const Host& GetHost();

// The year of the local clock now (e.g. 2026).
int LocalYear();

}  // namespace callerid
