// How modem control reports a failure: through a modal message box owned by a
// window. The monitor points this at the window services' MessageBox; tests
// record the calls.
#pragma once

#include <cstdint>
#include <string>

namespace serial {

using OwnerWindow = void*;  // the window services' HWND

struct Ui {
  // flags use the window services' MB_* values (serial/message_box_flags.h
  // repeats the ones used here); returns the button chosen.
  int (*messageBox)(OwnerWindow owner, const std::string& text, const std::string& caption,
                    unsigned flags) = nullptr;
  OwnerWindow mainWindow = nullptr;  // owner of the secondary port's message
  // Descriptors to wake the main loop when readable (the primary port's);
  // unwatch is called when the port is closed or the device hangs up.
  void (*watchReadable)(int fd) = nullptr;
  void (*unwatchReadable)(int fd) = nullptr;
  // The millisecond clock the window layer runs on (virtual in tests): the
  // wait for the modem's answer to the init string is timed by it.
  std::uint32_t (*tickCount)() = nullptr;
  // Asks the window layer to run the main loop's idle read at this tick (the
  // end of that wait), so a virtual clock stops there too.
  void (*scheduleWakeAt)(std::uint32_t tickMs) = nullptr;
  // Called each time the primary port has been opened and its init string
  // sent (start-up, the look for a modem that went away, the Modem Settings
  // dialog), before anything is read from it: what the device before it
  // sent is over.
  void (*primaryOpened)() = nullptr;
};

void SetUi(const Ui& ui);
const Ui& GetUi();

}  // namespace serial
