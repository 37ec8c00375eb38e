// vantu [LOGFILE]: the caller-ID monitor. This front holds nothing of the
// window layer, so it starts in a few milliseconds: it opens the caller-ID
// port and sends the modem its init string first, then loads the window
// program (Qt and the rest, the greater part of the start-up) and hands it
// the open port.
#include "app/command_line.h"
#include "app/held_close_signals.h"
#include "app/window_entry.h"
#include "app/window_program.h"
#include "serial/modem_control.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "version/vantu_version.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace app;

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

  // From the port's opening until the window program can obey it, a stop is
  // held: obeyed outright it would end the program without closing the port.
  HoldCloseSignals();
  LoadSettings();
  const serial::EarlyPrimaryPort early = serial::OpenPrimaryPortEarly();
  std::string error;
  const WindowMainFunction windowMain = LoadWindowProgram(&error);
  if (windowMain == nullptr) {
    std::fprintf(stderr, "vantu: cannot load the window program: %s\n", error.c_str());
    serial::HandOverEarlyPrimaryPort(early);
    serial::CloseHandedOverPort();
    return 1;
  }
  return windowMain(argc, argv, line, early);
}
