// Which platform Vantu asks Qt for, by the session's environment.
#include "desktop/display_platform.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// The field asked holds the platform name Vantu should request; nullopt means that the choice is
// left to Qt.
struct Case {
  const char* what;
  std::map<std::string, std::string> env;
  bool platformOption;
  std::optional<std::string> asked;
};

// xcb is asked for when the session is Wayland, DISPLAY has a value and the user has chosen
// nothing. Each of the other cases breaks one of these conditions.
TEST(DisplayPlatformTest, WaylandWithXWaylandRunsThroughX) {
  const Case cases[] = {
      {"X11 session", {{"DISPLAY", ":0"}}, false, std::nullopt},
      {"Wayland with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false, "xcb"},
      {"Wayland named by the session type",
       {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}},
       false,
       "xcb"},
      {"Wayland without XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, std::nullopt},
      {"empty DISPLAY is none", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, false, std::nullopt},
      {"the user chose by variable",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
       false,
       std::nullopt},
      {"the user chose by option", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, std::nullopt},
      {"an empty choice is none",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
       false,
       "xcb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Answers like getenv: null for a variable that is not set, an empty string for one set to
    // nothing. The table needs both, and the pointer stays valid because the case outlives the
    // call.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(desktop::PlatformToAskFor(env, c.platformOption), c.asked);
  }
}

}  // namespace
