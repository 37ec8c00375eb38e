// The monitor on the desktop: each call also announced as a desktop
// notification, the tray icon, and the quiet start at login. Without a
// session bus, a notification service or a tray, Vantu runs as without them.
#pragma once

#include "platform/window.h"

#include <string>

namespace app {

// Set by the --autostart option: start in the tray (or minimised where there
// is none) and report a modem that cannot be opened without a modal box.
void SetStartedAtLogin(bool atLogin);
bool StartedAtLogin();

// Around the main window's creation at login: the port boxes of the opening
// are held back, then written to the status line and sent as notifications.
void BeginQuietStart();
void EndQuietStart(HWND mainWindow);

// After the main window exists: the tray icon, the notification service, and
// the status line watched for the tray's tooltip. Returns the show state the
// main window starts in.
int StartDesktopLink(HWND mainWindow, int showState);
void StopDesktopLink();
// Every global of the link as at start (a test's reset): not started at
// login, no tray, no notifier, no messages held.
void ResetDesktopLink();

// Before the call in CallRecord is completed: the notification, and the
// call in the tray's menu.
void AnnounceCallOnDesktop();

// A message about the line ("COM1 rings but no longer reports caller ID") as
// a notification, when notifications are on.
void TellOnDesktop(const std::string& message);

// The close box: true when the window went to the tray instead of closing
// (the user chose to keep Vantu running there and a tray is shown).
bool HideToTrayOnClose(HWND mainWindow);

}  // namespace app
