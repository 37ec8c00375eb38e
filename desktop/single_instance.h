// One Vantu per log. The first Vantu on a log listens on a local socket named
// after the log, in the user's runtime folder; a later start on the same log
// finds it there, asks it to bring its window to the front, and ends. A socket
// left behind by a Vantu that crashed answers no one, so it is taken over: no
// lock file can keep Vantu from starting.
#pragma once

#include <functional>
#include <string>

namespace desktop {

// What names a log for this purpose: its absolute path, symbolic links
// resolved where the file exists.
std::string LogIdentity(const std::string& logPath);

// The local socket's path for the log: in the runtime folder
// ($XDG_RUNTIME_DIR, as Qt finds it), named by a hash of the identity.
std::string InstanceSocketPath(const std::string& identity);

// True when a running Vantu has the log and took the request to come to the
// front (it answers once its window is raised). Waits at most timeoutMs.
bool AskRunningVantuToShowItself(const std::string& identity, int timeoutMs = 5000);

// Listens for later starts on the log; each one runs bringToFront (from the
// event loop, outside any window procedure). False, with the reason in
// *error, when the socket cannot be made: Vantu then runs on alone.
bool ListenForLaterStarts(const std::string& identity, std::function<void()> bringToFront,
                          std::string* error);
void StopListening();

}  // namespace desktop
