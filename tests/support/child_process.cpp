/*
 * Runs a program with an environment and standard streams chosen by the test, reads its output
 * against a deadline and collects its exit status. Spawn fills a Child with the process id and
 * this side's pipe ends, and the other calls work on that record, where -1 marks whatever is
 * absent or already dealt with. WaitForExit clears the pid once the process is collected but
 * leaves the pipes open, so a caller still finishes with Stop or Kill.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace test_support {

namespace {

// Text without "=" is taken whole as the name, since find then returns npos.
std::string NameOf(const std::string& setting) { return setting.substr(0, setting.find('=')); }

// Resetting both ends to -1 makes a second call harmless; a descriptor number closed twice could
// by then belong to another file.
void ClosePipes(Child& child) {
  if (child.in >= 0) close(child.in);
  if (child.out >= 0) close(child.out);
  child.in = child.out = -1;
}

}  // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string inherited = *e;
    bool replaced = false;
    // Whole names are compared, so setting HOME leaves a variable such as HOMEPATH alone.
    for (const std::string& setting : settings) replaced = replaced || NameOf(setting) == NameOf(inherited);
    if (!replaced) env.push_back(inherited);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  return env;
}

std::vector<std::string> ScratchUserFolders(const std::string& root) {
  const std::pair<const char*, const char*> folders[] = {{"HOME", "home"},
                                                         {"XDG_CONFIG_HOME", "config"},
                                                         {"XDG_DATA_HOME", "data"},
                                                         {"XDG_STATE_HOME", "state"},
                                                         {"XDG_CACHE_HOME", "cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  std::vector<std::string> settings;
  for (const auto& [name, folder] : folders) {
    const std::string path = root + "/" + folder;
    // Folders that exist already are no error, so the same root can serve several children in
    // turn.
    std::filesystem::create_directories(path);
    settings.push_back(std::string(name) + "=" + path);
  }
  // The runtime folder must be the user's alone.
  std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
  // No session bus: nothing a child does may notify the desktop it runs on.
  settings.push_back("DBUS_SESSION_BUS_ADDRESS=");
  return settings;
}

// args must hold at least the program's name, as args[0] is used unchecked. A pipe that cannot be
// made returns the Child with pid and both ends still -1.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& settings, bool wantInput,
            const std::string& errorFile) {
  Child child;
  int outPipe[2];
  int inPipe[2] = {-1, -1};
  // Close-on-exec keeps these descriptors out of the child, while the copies that dup2 puts on its
  // standard streams stay open. Otherwise the child would hold the writing end of its own input
  // and never see it end.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return child;
  if (wantInput && pipe2(inPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return child;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  if (wantInput) {
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  // The pointer arrays below point into the strings of env and args, so both must live until
  // posix_spawnp has returned.
  const std::vector<std::string> env = EnvironmentWith(settings);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Failure comes back as an error number, and the pid is then unspecified, hence the explicit -1.
  if (posix_spawnp(&child.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the writing end stayed open, reading would not reach end of file after the
  // child exits.
  close(outPipe[1]);
  child.out = outPipe[0];
  if (wantInput) {
    close(inPipe[0]);
    child.in = inPipe[1];
  }
  if (child.pid < 0) ClosePipes(child);
  return child;
}

std::string ReadOutput(Child& child, bool untilNewline, int seconds) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{child.out, POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop check its deadline even when the child stays
    // silent; a timeout or an interrupted call just goes round again.
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[256];
    // Once the child has closed its end, poll reports that as ready and read returns 0, which ends
    // the loop.
    const ssize_t got = read(child.out, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Bytes that arrived in the same read after the line feed are returned too.
    if (untilNewline && text.find('\n') != std::string::npos) break;
  }
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int WaitForExit(Child& child, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) break;
    // The time is checked after waitpid, so even 0 seconds looks at the child once.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The system may give a collected pid to another process, so it is forgotten here and neither
  // Stop nor Kill can signal it.
  child.pid = -1;
  // A child ended by SIGKILL (9) gives 137, one ended by SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Stop(Child& child) {
  if (child.pid > 0) {
    kill(child.pid, SIGTERM);
    WaitForExit(child, 5);
  }
  // If the child ended in time its pid is already -1, and this only closes the pipes.
  Kill(child);
}

void Kill(Child& child) {
  if (child.pid > 0) {
    kill(child.pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait needs no deadline; it also keeps a zombie from being
    // left behind.
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
  }
  ClosePipes(child);
}

}  // namespace test_support
