/*
 * Asks for Qt's xcb platform in a Wayland session that also names an X display, unless an option
 * or the environment already chose one.
 */
#include "desktop/display_platform.h"

#include <string_view>

namespace desktop {

namespace {

// An empty variable counts as unset, just like a null one.
bool Set(const Environment& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> PlatformToAskFor(const Environment& env, bool platformOptionGiven) {
  if (platformOptionGiven || Set(env, "QT_QPA_PLATFORM")) return std::nullopt;
  const char* session = env("XDG_SESSION_TYPE");
  const bool wayland = Set(env, "WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
  if (wayland && Set(env, "DISPLAY")) return "xcb";
  return std::nullopt;
}

}  // namespace desktop
