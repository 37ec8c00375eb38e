// vantu [LOGFILE]: the caller-ID monitor.
#include "app/close_signals.h"
#include "app/startup.h"
#include "platform/window.h"

#include <string>

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  InstallCloseSignals();
  const std::string commandLine = argc > 1 ? argv[1] : "";
  const int code = RunVantu(commandLine, SW_SHOWNORMAL);
  ShutdownPlatform();
  return code;
}
