// Which of Qt's window-system platforms Vantu runs on.
//
// On Wayland a program can neither place its own windows nor show one
// without activating it, so the saved places of the main window and of the
// Incoming Call box would be ignored there. Where the Wayland session also
// offers an X server (XWayland: DISPLAY is set) and the user chose no
// platform (no QT_QPA_PLATFORM, no -platform option), Vantu runs through it.
// QT_QPA_PLATFORM=wayland runs it on Wayland itself, the places then left to
// the compositor.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace desktop {

// getenv's answer for a name (nullptr: unset).
using Environment = std::function<const char*(const char*)>;

// "xcb" when Vantu should ask for it, else nothing (Qt's own choice stands).
std::optional<std::string> PlatformToAskFor(const Environment& env, bool platformOptionGiven);

}  // namespace desktop
