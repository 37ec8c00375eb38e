// The modem ports: the primary port that carries caller-ID text, and the
// secondary port on which the pager and dial-back numbers are dialed (often
// the primary itself). Opening, initialising, resetting and closing them.
#pragma once

#include <string>

#include "serial/ui_seam.h"

// Handles of the two ports; negative means not open. SecondaryPort is the
// very same handle as PrimaryPort when 2ndComPort is "Same as Primary" or
// equal to ComPort.
extern int PrimaryPort;
extern int SecondaryPort;

// True when a secondary of this name uses the primary's handle: "Same as
// Primary", or exactly the primary's name.
bool SharesPrimary(const char* secondName, const char* primaryName);
// Opens the primary port with its line settings and sends the init string.
// An open failure is reported with the given caption (owned by owner) and
// nothing is sent; a failed init string gives "Error initializing modem.".
void OpenPrimaryPort(serial::OwnerWindow owner, const char* caption, const char* port,
                     const char* baud, int parity, int dataBits, int stopBits,
                     const char* initString);
// The caller-ID modem went away (its port hung up): releases the handle, and
// the secondary role's too when it shares it. Both are then not open.
void DropLostPrimaryPort();
// Opens the primary port again from Settings, as at start-up, but without a
// message when it cannot be opened (the modem is still away); a failed init
// string is reported as at start-up. A secondary role sharing the primary
// takes the new handle. True when the port is open.
bool ReopenPrimaryPort(serial::OwnerWindow owner);
// Shares the primary's handle, or opens a port of its own at 1200,n,8,1; an
// open failure is reported in a box owned by the UI seam's main window.
void OpenSecondaryPort(const char* secondName, const char* primaryName);
// What the status line says while no call is being handled: "Waiting for
// Call", or, while the caller-ID port is not open (a modem unplugged or
// missing, looked for until it is back), that the modem is disconnected.
// With a note (the state of the NCID server Vantu takes calls from) the text
// is "Waiting for Call - " and the note, or the note alone while no modem is
// open: a Vantu that takes its calls from the network may well have none.
// The text stays valid until the next call.
const char* IdleStatusText();
void SetIdleStatusNote(const std::string& note);
// Writes the text and one carriage return to PrimaryPort in one write; false
// when the write fails or not all of it was taken.
bool SendInitString(const char* text);
// Resets the modem as ModemResetOnExit says, then closes the primary port and
// a secondary port of its own, reporting failed closes of open handles (a port
// that never opened is not closed and not reported). Both handles are not
// open afterwards.
void CloseModemPorts(serial::OwnerWindow owner);
// Start-up: both ports from Settings, messages owned by mainWindow with the
// caption "Vantu". Without reportMissingModem a caller-ID port that cannot be
// opened shows no box (a Vantu that takes its calls from an NCID server).
void OpenModemPortsAtStartup(serial::OwnerWindow mainWindow, bool reportMissingModem = true);
