/*
 * Takes over the open port, starts Qt, claims the log, and only then builds the window and runs
 * the loop. A start that does not get the log closes the port and the window services and returns
 * before any main window exists. The started-at-login mark has to be set before RunVantu, whose
 * start-up reads it.
 */
#include "app/window_entry.h"

#include "app/close_signals.h"
#include "app/desktop_link.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "desktop/display_platform.h"
#include "desktop/single_instance.h"
#include "platform/window.h"
#include "settings/paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace app;

namespace {

// The log the program will open, named as the other starts name it.
std::string LogIdentityOf(const CommandLine& line) {
  // With no file named, the default's full path stands in, so such a start and one given that path
  // claim the same log.
  return desktop::LogIdentity(line.logFile.empty() ? settings::DataDir() + "/DEFAULT.LOG" : line.logFile);
}

void BringMainWindowToFront() {
  // Listening begins before RunVantu makes the window, so there may be none yet.
  if (IsWindow(hMainWindow)) BringToFront(hMainWindow);
}

}  // namespace

extern "C" int VantuWindowMain(int argc, char** argv, const CommandLine& line,
                               const serial::EarlyPrimaryPort& early) {
  (void)argc;
  // Owned here from now on, so that every way out closes it as a port is closed.
  serial::HandOverEarlyPrimaryPort(early);

  // Qt sees its own options only, and the platform Vantu asks for.
  std::vector<std::string> qtArgs = {argv[0]};
  qtArgs.insert(qtArgs.end(), line.qtArgs.begin(), line.qtArgs.end());
  bool platformGiven = false;
  for (const std::string& a : line.qtArgs) platformGiven |= a == "-platform" || a == "--platform";
  if (auto platform = desktop::PlatformToAskFor(std::getenv, platformGiven)) {
    qtArgs.push_back("-platform");
    qtArgs.push_back(*platform);
  }
  std::vector<char*> qtArgv;
  // These pointers lead into qtArgs' own strings, so qtArgs must not change from here on.
  for (std::string& a : qtArgs) qtArgv.push_back(a.data());
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgs.size());
  InitPlatform(qtArgc, qtArgv.data());

  const std::string identity = LogIdentityOf(line);
  const desktop::ClaimResult claim = desktop::ClaimLog(identity);
  if (claim.claim != desktop::Claim::kMine) {
    if (claim.claim == desktop::Claim::kShown)
      std::printf("vantu: Vantu already has %s open; its window was brought to the front.\n",
                  identity.c_str());
    else
      std::fprintf(stderr, "vantu: %s\n", claim.message.c_str());
    serial::CloseHandedOverPort();
    ShutdownPlatform();
    // A window brought to the front counts as success, 0; a claim that failed otherwise gives 1.
    return claim.claim == desktop::Claim::kShown ? 0 : 1;
  }
  std::string error;
  // A message along with kMine is only a warning: the program goes on, but does not listen for
  // later starts.
  if (!claim.message.empty())
    std::fprintf(stderr, "vantu: %s\n", claim.message.c_str());
  else if (!desktop::ListenForLaterStarts(identity, BringMainWindowToFront, &error))
    std::fprintf(stderr, "vantu: another start on this log cannot find this one: %s\n", error.c_str());

  InstallCloseSignals();
  SetStartedAtLogin(line.atLogin);
  const int code = RunVantu(line.logFile, SW_SHOWNORMAL);
  desktop::StopListening();
  ShutdownPlatform();
  return code;
}
