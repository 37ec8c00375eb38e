// Starting the real programs (vantu, vantu-modem-sim) as child processes, for
// the end-to-end tests and the benchmarks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input, or -1 when it reads /dev/null
  int out = -1;  // its standard output
};

// This process's environment with each "NAME=VALUE" of settings in place of
// any inherited NAME, added where there is none: a child never sees two
// copies of a variable, of which the inherited one would win.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings);

// The settings that give a child the folders of a user of its own under
// root (made here): HOME, and the XDG config, data, state, cache and runtime
// folders, so that it never reads or writes the real user's files, and no
// session bus, so that it never notifies the real user's desktop.
std::vector<std::string> ScratchUserFolders(const std::string& root);

// Starts args[0] (looked up on PATH when it has no slash) with args and
// EnvironmentWith(settings); its standard output is a pipe, its standard
// input a pipe when wantInput, else /dev/null, and its standard error goes to
// errorFile when one is named. The pid is -1 when it could not be started.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& settings,
            bool wantInput = true, const std::string& errorFile = "");

// What the child writes to its standard output until it closes it (within
// the seconds) or, with untilNewline, up to its first line feed.
std::string ReadOutput(Child& child, bool untilNewline, int seconds = 10);

// The whole of a file a child wrote, as bytes; empty when there is none.
std::string ReadFile(const std::string& path);

// The exit status once the child has ended (128 + the signal for one ended by
// a signal), or -1 when it is still running after the given seconds.
int WaitForExit(Child& child, int seconds);

// Asks the child to end (SIGTERM), kills it after a few seconds, and closes
// its pipes.
void Stop(Child& child);
// Kills the child at once (SIGKILL), as a pulled plug would, and closes its
// pipes.
void Kill(Child& child);

}  // namespace test_support
