// vantu [LOGFILE]: the caller-ID monitor. Starting Qt and its libraries takes
// the greater part of a start-up, so the caller-ID port is opened and the
// modem sent its init string before Qt starts: a modem needs it well before
// the first caller-ID burst.
#include "app/close_signals.h"
#include "app/command_line.h"
#include "app/desktop_link.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/window_layer_start.h"
#include "desktop/single_instance.h"
#include "platform/window.h"
#include "serial/modem_control.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "version/vantu_version.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace app;

namespace {

// The log the program will open, named as the other starts name it.
std::string LogIdentityOf(const CommandLine& line) {
  return desktop::LogIdentity(line.logFile.empty() ? settings::DataDir() + "/DEFAULT.LOG" : line.logFile);
}

void BringMainWindowToFront() {
  if (IsWindow(hMainWindow)) BringToFront(hMainWindow);
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything else, so they work without a display or a modem.
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText(settings::ConfigDir(), settings::DataDir()).c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("vantu %s\n", VANTU_VERSION);
      return 0;
    case CommandLine::Action::Mistake:
      std::fprintf(stderr, "vantu: %s\n%s", line.mistake.c_str(),
                   UsageText(settings::ConfigDir(), settings::DataDir()).c_str());
      return 2;
    case CommandLine::Action::Run:
      break;
  }

  // From here on a stop is obeyed as a stop, never by ending the program with
  // the port open.
  InstallCloseSignals();
  FilterQtMessages();
  const std::string identity = LogIdentityOf(line);
  const desktop::ClaimResult claim = desktop::ClaimLog(identity);
  if (claim.claim == desktop::Claim::kShown) {
    std::printf("vantu: Vantu already has %s open; its window was brought to the front.\n", identity.c_str());
    return 0;
  }
  if (claim.claim == desktop::Claim::kBusy) {
    std::fprintf(stderr, "vantu: %s\n", claim.message.c_str());
    return 1;
  }
  LoadSettings();
  serial::OpenPrimaryPortEarly();

  StartWindowLayer(argv[0], line);
  std::string error;
  if (!claim.message.empty())
    std::fprintf(stderr, "vantu: %s\n", claim.message.c_str());
  else if (!desktop::ListenForLaterStarts(identity, BringMainWindowToFront, &error))
    std::fprintf(stderr, "vantu: another start on this log cannot find this one: %s\n", error.c_str());
  WatchCloseSignals();
  SetStartedAtLogin(line.atLogin);
  const int code = RunVantu(line.logFile, SW_SHOWNORMAL);
  desktop::StopListening();
  ShutdownPlatform();
  return code;
}
