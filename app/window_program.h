// Where the front finds the window program: the module installed beside the
// program (VANTU_WINDOW_MODULE, a path relative to the program's folder, the
// same in the build tree as installed).
#pragma once

#include "app/window_entry.h"

#include <string>

namespace app {

// The window program's entry, loaded; nullptr, with the loader's reason in
// *error, when it cannot be loaded.
WindowMainFunction LoadWindowProgram(std::string* error);

}  // namespace app
