// One Vantu per log. The Vantu that has a log holds a lock on a file named
// after the log, for as long as it runs, and listens on a local socket named
// the same way; a later start on the same log asks it there to bring its
// window to the front, and ends. The lock is what proves a Vantu alive: the
// system lets go of it when the process ends, however it ends, so a socket
// file a crash left behind is taken over, and no file can keep Vantu from
// starting; a socket is never taken from a Vantu that holds the lock, and
// nothing that is not a socket is ever removed.
//
// Both files are in a folder only the user can enter: $XDG_RUNTIME_DIR when
// it is one, or else the user's own CacheDir()/runtime (made 0700, checked).
#pragma once

#include <functional>
#include <string>

namespace desktop {

// What names a log for this purpose: its absolute path, symbolic links
// resolved where the file exists.
std::string LogIdentity(const std::string& logPath);

// The private folder for the lock and the socket, made if needed; "" with
// *error set when there is none.
std::string InstanceFolder(std::string* error);
// The local socket's path for the log, named by a hash of the identity; ""
// when there is no private folder.
std::string InstanceSocketPath(const std::string& identity);

enum class Claim {
  kMine,   // no other Vantu has the log: this one holds it now
  kShown,  // a running Vantu has the log and brought its window to the front
  kBusy,   // another Vantu seems to have the log but did not answer, or
           // something else is in the way: this start must end
};
struct ClaimResult {
  Claim claim = Claim::kMine;
  // With kBusy, what to tell the user; with kMine, a warning when the check
  // could not be made (no private folder), else "".
  std::string message;
};

// Asks a running Vantu on the log to come to the front (waiting at most
// timeoutMs for it), or takes the log for this one. Needs no event loop: it
// may run before Qt's application exists.
ClaimResult ClaimLog(const std::string& identity, int timeoutMs = 5000);

// After kMine: listens for later starts on the log; each one runs
// bringToFront (from the event loop, outside any window procedure). False,
// with the reason in *error, when the socket cannot be made: later starts
// then say that this one seems busy.
bool ListenForLaterStarts(const std::string& identity, std::function<void()> bringToFront,
                          std::string* error);
// Stops listening and lets go of the log.
void StopListening();

}  // namespace desktop
