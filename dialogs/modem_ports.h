// Putting the modem ports in line with the Modem Settings dialog's choices.
#pragma once

#include "platform/window.h"

#include <cstdint>

// The dialog's working copies, with the widths of the Settings fields.
struct ModemChoices {
  char ComPort[5];
  char SecondComPort[16];
  char InitString[30];
  char BaudRate[7];
  std::int16_t Parity;
  std::int16_t DataBits;
  std::int16_t StopBits;
};

namespace dialogs {

// Reopens what the choices change, before they are copied into Settings:
// the primary port when one of its settings was chosen (its failure
// reported in a box owned by dialog, caption "Warning"), and the secondary
// when it was chosen, when it shared the old primary, or when the new
// primary is the port it holds. A secondary about to be replaced lets go of
// its port first, so two ports can swap roles in one OK. The new primary is
// watched for caller-ID input again. A primary port that is not open (its
// modem went away) is opened again too when its device is there: the way
// back for a device that is not opened without the user (a pseudo-terminal).
void ReopenModemPorts(HWND dialog, const ModemChoices& choices, bool primaryChanged, bool secondaryChanged);

}  // namespace dialogs
