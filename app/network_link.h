// The main window's side of NCID: the server that hands Vantu's calls to NCID
// clients, and the client that takes an NCID server's calls, both as the
// section "Network Settings" says. A call from the server goes the way of a
// call from the modem (Incoming Call box, log row, paging); calls the server
// logged while Vantu was not connected are logged at the next connect, once.
#pragma once

#include "platform/window.h"

#include <optional>
#include <string>

namespace app {

// Starts serving and taking calls as the settings of "Network Settings" say
// (after the log is read: the clients get its rows); a server that cannot
// listen is reported in a box owned by window. Called again, it restarts
// only the server or the client whose settings changed.
void StartNetwork(HWND window);
void StopNetwork();

// The next call is Test Settings' own: it goes to the clients marked as a test.
void MarkNextCallAsTest();

// The status line's second part: the NCID server's state and the MQTT
// broker's, whichever there are.
void ShowNetworkState(HWND window);

// Where the call in CallRecord came from: "modem", or the NCID server's
// address; nothing for Test Settings' call. Asked before AnnounceCallToClients.
std::optional<std::string> SourceOfCall();

// Sends the call in CallRecord to the connected NCID clients, except the
// server it came from, and to the OnCall program (programs_link.h); a
// blocked one as NCID's server tells of a call it hung up. Called for each
// call before it is completed.
void AnnounceCallToClients(bool blocked);
// Whether the call in CallRecord is one the NCID server hung up (its HUP:
// line): it is logged by LogCallHungUpByServer, never announced as ringing.
// Asked before AnnounceCallToClients.
bool CallHungUpByServer();
// The rows of such a call: its call row, then "     Hung up by the server
// <number>." (an event row, as the screening's).
void LogCallHungUpByServer(HWND mainWindow);

// Where the call AnnounceCallToClients last handed on came from: an NCID
// server (no modem of ours on its line), or Test Settings (no call at all).
bool LastCallFromServer();
bool LastCallWasTest();

// Ring ring of the current call (the modem's, or the NCID server's ring
// lines) goes to the clients as an NCID ring line and to the OnCall
// program's ring; the end of the ringing goes as ring 0 from an idle turn,
// or as the server said it ended.
void AnnounceRingToClients(int ring);

// One idle turn: tells the clients when the ringing has stopped, logs the calls missed while disconnected, or
// hands the oldest call from the server to the main window. True when it did.
bool IdleNetworkTurn();

// Every global of the network link as at start: no server, no client, no
// call waiting, nothing known of a server's calls.
void ResetNetworkLink();

}  // namespace app
