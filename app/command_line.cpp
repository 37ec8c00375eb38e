/*
 * Sorts the arguments in one pass into the log's name, Vantu's own options and those meant for Qt,
 * which are collected in qtArgs with their values. The first mistake ends the pass, and its result
 * holds nothing but the message, so what was gathered before is dropped.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace app;

namespace {

// Options of Qt's own that a desktop may pass (with their value where they
// take one); Qt reads them, in one dash or two.
constexpr std::array<std::string_view, 9> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",         "display",
    "style",    "stylesheet",         "session",       "qwindowgeometry"};
constexpr std::array<std::string_view, 3> kQtFlags = {"reverse", "nograb", "sync"};

// Takes off one dash or two, so -platform and --platform both give platform. The argument must not
// be empty; the parser passes only those that begin with a dash and have more after it.
std::string_view OptionName(std::string_view arg) {
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  return arg;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

CommandLine Mistake(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::Mistake;
  c.mistake = std::move(what);
  return c;
}

}  // namespace

CommandLine app::ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  bool named = false, optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short for an option and counts as a log's name, as does everything after
    // "--".
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!option) {
      // A flag of its own, since an empty argument also counts as the one name and logFile could
      // not show that.
      if (named)
        return Mistake("only one log file can be named, not both \"" + c.logFile + "\" and \"" + arg + "\"");
      c.logFile = arg;
      named = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      c.action = CommandLine::Action::Help;
    } else if (arg == "--autostart") {
      c.atLogin = true;
    } else if (arg == "--version") {
      // Help wins in either order: it is kept when it came first, and the branch above overwrites
      // Version when it comes later.
      if (c.action != CommandLine::Action::Help) c.action = CommandLine::Action::Version;
    } else if (Contains(kQtOptionsWithValue, OptionName(arg))) {
      if (i + 1 >= args.size()) return Mistake("option " + arg + " needs a value");
      c.qtArgs.push_back(arg);
      // The value is taken as it stands, even with a dash in front: after -style, --help is the
      // style's value and asks for no help. Moving i on keeps the loop from reading it again.
      c.qtArgs.push_back(args[++i]);
    } else if (Contains(kQtFlags, OptionName(arg))) {
      c.qtArgs.push_back(arg);
    } else {
      return Mistake("unknown option " + arg);
    }
  }
  // Only a run opens a log.
  if (c.action != CommandLine::Action::Run) c.logFile.clear();
  return c;
}

std::string app::UsageText(const std::string& configDir, const std::string& dataDir) {
  return "usage: vantu [OPTION] [LOGFILE]\n"
         "Watches the caller-ID modem and keeps a log of the calls. LOGFILE is the\n"
         "call log to open; without it, DEFAULT.LOG in the data folder. Started again\n"
         "on a log it already has open, Vantu brings its window to the front instead.\n"
         "  --autostart  start in the tray (or minimized), as at login, and report\n"
         "               a modem that cannot be opened without a box\n"
         "  --help       show this and exit\n"
         "  --version    show the version and exit\n"
         "  --           end of options: a LOGFILE beginning with \"-\" follows\n"
         "\n"
         "Settings: " +
         configDir +
         "/VANTU.INI (XDG_CONFIG_HOME moves it).\n"
         "Logs and VANTUERR.TXT: " +
         dataDir +
         " (XDG_DATA_HOME moves it).\n"
         "\n"
         "Vantu names serial ports COM1 to COM9. Each name stands for the device set\n"
         "for it in VANTU.INI, for example\n"
         "    [Serial Devices]\n"
         "    COM1=/dev/serial/by-id/usb-...-if00\n"
         "and without an entry COM1 is /dev/ttyS0 up to COM9, /dev/ttyS8. Serial\n"
         "devices belong to the dialout group: sudo usermod -aG dialout $USER, then\n"
         "log in again.\n";
}
