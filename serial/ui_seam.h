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
};

void SetUi(const Ui& ui);
const Ui& GetUi();

}  // namespace serial
