// The modem ports: the primary port that carries caller-ID text, and the
// secondary port on which the pager and dial-back numbers are dialed (often
// the primary itself). Opening, initialising, resetting and closing them.
#pragma once

#include "serial/ui_seam.h"

#include <chrono>
#include <cstddef>
#include <string>

// Handles of the two ports; negative means not open. SecondaryPort is the
// very same handle as PrimaryPort when 2ndComPort is "Same as Primary" or
// names ComPort (SharesPrimary).
extern int PrimaryPort;
extern int SecondaryPort;

// Opens the primary port with its line settings and sends the init string.
// An open failure is reported with the given caption (owned by owner) and
// nothing is sent; a failed init string gives "Error initializing modem.".
void OpenPrimaryPort(serial::OwnerWindow owner, const char* caption, const char* port, const char* baud,
                     int parity, int dataBits, int stopBits, const char* initString);
// Shares the primary's handle, or opens a port of its own at 1200,n,8,1; an
// open failure is reported in a box owned by the UI seam's main window.
void OpenSecondaryPort(const char* secondName, const char* primaryName);
// Writes the text and one carriage return to PrimaryPort in one write; false
// when the write fails or not all of it was taken. The modem's answer is then
// looked for in what the port delivers (NoteCallerIdPortText).
bool SendInitString(const char* text);
// Resets the modem as ModemResetOnExit says, then closes the primary port and
// a secondary port of its own, reporting failed closes of open handles (a port
// that never opened is not closed and not reported). Both handles are not
// open afterwards.
void CloseModemPorts(serial::OwnerWindow owner);

namespace serial {

// The caller-ID port's name for no modem at all ("None", any letter case): a
// Vantu that takes its calls only from an NCID server opens no port and says
// nothing of one.
inline constexpr const char* kNoPort = "None";
bool IsNoPort(const char* name);

// True when a secondary of this name uses the primary's handle: "Same as
// Primary", or the primary's name, in any letter case (SamePortName).
bool SharesPrimary(const char* secondName, const char* primaryName);
// The caller-ID modem went away (its port hung up): releases the handle, and
// the secondary role's too when it shares it. Both are then not open.
void DropLostPrimaryPort();
// Opens the primary port again from Settings, as at start-up, but without a
// message when it cannot be opened (the modem is still away); a failed init
// string is reported as at start-up. A secondary role sharing the primary
// takes the new handle. True when the port is open. Only the device the port
// last had open is opened again (serial/device_identity.h): never a
// pseudo-terminal, and no other device that has taken the name meanwhile;
// the status line then says that OK in the Modem Settings dialog opens it.
bool ReopenPrimaryPort(serial::OwnerWindow owner);
// What the status line says while no call is being handled: "Waiting for
// Call" (with the fallback init string the modem took, if it took one),
// or, while the caller-ID port is not open (a modem unplugged or missing,
// looked for until it is back), that the modem is disconnected, or that the
// modem on the port refused the init string or does not answer; nothing for
// the port None. With a note (what a start had to say, kept until the first
// call) that text is followed by " - " and the note, or the note stands
// alone. The text stays valid until the next call.
const char* IdleStatusText();
void SetIdleStatusNote(const std::string& note);
// While set, a modem that took its init string (or was not asked) is named
// as ringing without caller ID: "COM1 rings but no longer reports caller ID".
void SetCallerIdLost(bool lost);

// What became of the last init string sent.
enum class InitAnswer { NotSent, Waiting, Accepted, Refused, Silent };
InitAnswer LastInitAnswer();
// The last answer as the Modem Settings dialog shows it, e.g. "OK to AT X4
// V1 +VCID=2", "ERROR to ...", "none to ... within 5 seconds".
std::string LastInitAnswerText();
// The init string to send for the one set: a refused default is replaced,
// for the rest of the run, by the first of its fallbacks the modem took.
const char* InitStringForRun(const char* configured);
// Every byte read from PrimaryPort, by whoever read it, in order. When it
// holds the modem's answer: an ERROR to the default init string (or one of
// its fallbacks) sends the next fallback; true when the answer is settled
// and the status line should be written anew.
bool NoteCallerIdPortText(const char* bytes, std::size_t count);
// Called when the port has had nothing to read: true when the modem has not
// answered within kInitAnswerMs (the status line should be written anew).
bool CheckInitAnswerTime();
// Start-up: both ports from Settings, messages owned by mainWindow with the
// caption "Vantu". Begins the run that a fallback init string is kept for.
// Without reportMissingModem a caller-ID port that cannot be opened shows no
// box (a Vantu that takes its calls from an NCID server).
void OpenModemPortsAtStartup(serial::OwnerWindow mainWindow, bool reportMissingModem = true);

// The caller-ID port opened from Settings and the init string sent before
// the window layer starts (which takes a good while), showing nothing: the
// next OpenModemPortsAtStartup keeps the port and shows what an open there
// would show, the wait for the modem's answer counted from this write. What
// the modem sends meanwhile waits in the port for the decoder.
void OpenPrimaryPortEarly();
// Closes the port opened early when no start-up is to take it (a start that
// ends before its window is built), without resetting the modem.
void CloseEarlyPrimaryPort();

// Every global of the serial module as at start: every port released, no
// primary or secondary port, no init string awaiting its answer, the shared
// line free, no port opened early, no device the primary port had open. The UI
// seam and the device opener stay as installed.
void ResetSerialState();

}  // namespace serial
