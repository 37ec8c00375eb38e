/*
 * Moves the modem ports over to the dialog's choices by comparing these with the open handles and
 * with Settings, which still holds the old names. What must be redone is decided first, while both
 * old handles are known; then an own secondary is closed, the primary reopened and the secondary
 * opened last.
 */
#include "dialogs/modem_ports.h"

#include "serial/comm.h"
#include "serial/modem_control.h"
#include "serial/port_names.h"
#include "serial/port_presence.h"
#include "settings/settings.h"

namespace {

// A name without a port number gives 0, so two such names never count as the same port.
bool SamePort(const char* a, const char* b) {
  const int number = serial::PortNumber(a);
  return number != 0 && number == serial::PortNumber(b);
}

bool ClosedButThere(const char* port) {
  const std::optional<std::string> path = serial::DevicePathFor(port);
  return PrimaryPort < 0 && path && serial::DeviceProblem(*path).empty();
}

}  // namespace

void dialogs::ReopenModemPorts(HWND dialog, const ModemChoices& choices, bool primaryChanged,
                               bool secondaryChanged) {
  primaryChanged = primaryChanged || ClosedButThere(choices.ComPort);
  const bool secondaryOwn = SecondaryPort != PrimaryPort;
  const bool primaryTakesSecondary = primaryChanged && secondaryOwn && SecondaryPort >= 0 &&
                                     SamePort(choices.ComPort, Settings.SecondComPort);
  const bool redoSecondary = secondaryChanged || (primaryChanged && !secondaryOwn) || primaryTakesSecondary;

  // A shared secondary is the primary's own handle: closing it here would take the port from a
  // primary that stays open.
  if (redoSecondary && secondaryOwn) {
    CloseComm(SecondaryPort);
    SecondaryPort = -1;
  }
  if (primaryChanged) {
    CloseComm(PrimaryPort);  // the outcome is not looked at: the port may never have opened
    PrimaryPort = -1;
    OpenPrimaryPort(dialog, "Warning", choices.ComPort, choices.BaudRate, choices.Parity, choices.DataBits,
                    choices.StopBits, choices.InitString);
  }
  if (redoSecondary) OpenSecondaryPort(choices.SecondComPort, choices.ComPort);
}
