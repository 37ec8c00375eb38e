// The jobs served NCID clients may give Vantu when [Network Settings]
// ClientJobs is on: what the lists say of a caller, edits of the phone book,
// the block list and the allow list (each one seen at once by Vantu's own
// windows), the lists read again, screening paused, and, with ClientDial on
// as well, a number dialed on the dial-back modem as the Dial box dials it.
#pragma once

#include "network/client_jobs.h"
#include "platform/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How a job's later lines reach the client that gave it (a dial's outcome),
// and every client (the OUT: line of a call dialed).
struct JobPeers {
  std::function<void(std::uint64_t client, std::string_view line)> sendTo;
  std::function<void(std::string_view line)> sendToAll;
};

// Runs job for client; the framed answer. Changes are told on mainWindow's
// status line.
std::vector<std::string> RunClientJob(HWND mainWindow, const network::ClientJob& job, std::uint64_t client,
                                      const JobPeers& peers);

// One idle turn: hangs up a client's dial whose time has come. True when it did.
bool IdleClientJobsTurn();

// A dial of a client in progress is hung up (the server is stopping).
void EndClientDial();

}  // namespace app
