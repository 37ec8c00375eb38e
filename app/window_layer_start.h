// Starting Qt and the window services for the program, once the caller-ID
// port is open: Qt sees its own options only, and the platform Vantu asks for.
#pragma once

#include "app/command_line.h"

namespace app {

// Qt's own messages pass through a filter from here on: its warning that
// XDG_RUNTIME_DIR is not set, which every look at the runtime folder
// repeats, is said once. Called first, before anything looks there.
void FilterQtMessages();

// Starts the window services (InitPlatform) with the command line's Qt
// options. When no display can be opened, Qt would abort the program; instead
// one line says so on standard error, the caller-ID port opened early is
// closed, and the program ends with status 1.
void StartWindowLayer(const char* program, const CommandLine& line);

}  // namespace app
