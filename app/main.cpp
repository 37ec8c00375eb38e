// vantu [LOGFILE]: the caller-ID monitor.
#include "app/close_signals.h"
#include "app/startup.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "version/vantu_version.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: vantu [LOGFILE]\n"
    "Watches the caller-ID modem and keeps a log of the calls. LOGFILE is the\n"
    "call log to open; without it, DEFAULT.LOG in the data folder.\n"
    "  --help     show this and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window exists, so they work without a display.
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vantu %s\n", VANTU_VERSION);
    return 0;
  }
  InitPlatform(argc, argv);
  InstallCloseSignals();
  const std::string commandLine = argc > 1 ? argv[1] : "";
  const int code = RunVantu(commandLine, SW_SHOWNORMAL);
  ShutdownPlatform();
  return code;
}
