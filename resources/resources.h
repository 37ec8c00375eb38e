// The program's resources: dialog templates, the menu bar, the accelerator
// table and the icon, registered with the window services by name.
#pragma once

#include "version/vantu_version.h"

namespace resources {

// The version shown in the About box.
inline constexpr const char* kVantuVersionText = "Version " VANTU_VERSION;

// Registers every template, the menu "Vantu", the accelerator table "Vantu"
// and the icon "Vantu". Safe to call more than once.
void RegisterVantuResources();

}  // namespace resources
