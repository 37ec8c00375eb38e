// The screening of calls in the program: the lists read from the data folder
// and read again when they change on disk, and what a blocked call becomes.
#pragma once

#include "platform/window.h"
#include "screening/screen_call.h"

#include <string>
#include <vector>

namespace app {

// Reads the lists and watches them; a line that cannot be read is named on
// mainWindow's status line.
void StartScreening(HWND mainWindow);
void StopScreening();

// Reads the lists again at once, as after Vantu's own change to one of them.
void ReadScreeningListsNow();
// Reads the lists again whether or not they changed; the problems found in
// them, each naming its file and line.
std::vector<std::string> ReloadScreeningLists();

// onRead runs each time the lists were read again because a file changed,
// on disk or by Vantu's own hand (nullptr: nothing runs).
void WatchScreeningListsRead(void (*onRead)());

// The decision for the call in CallRecord, under the settings of the moment;
// the call is shown with the phone book's name from then on.
screening::ScreenDecision ScreenCurrentCall();

// A blocked call's rows: the call as the line sent it, then the event row,
// once the modem has taken the line or refused it when the call is hung up.
void LogBlockedCall(HWND mainWindow);

// The event row of a blocked call (number in UTF-8), beginning with five
// spaces as paging rows do.
std::string BlockedCallRow(const std::string& number, bool hungUp);

}  // namespace app
