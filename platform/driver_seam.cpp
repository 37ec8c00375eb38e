// The driver seam: the person at the screen unless a test driver is installed.
#include "platform/driver_seam.h"

namespace platform::internal {

namespace {

// Its empty answers leave each question to the real person and the real screens, and its timers
// never fail on purpose.
class Person : public DriverSeam {
 public:
  std::optional<ScriptedClick> MessageBoxShown(HWND, const std::string&, const std::string&, unsigned,
                                               int) override {
    return std::nullopt;
  }
  std::optional<ScriptedFile> FileDialogShown(bool, const std::string&, unsigned) override {
    return std::nullopt;
  }
  std::function<void(HWND)> DialogShown(const std::string&) override { return {}; }
  bool TimerStartFails() override { return false; }
  void Beeped() override {}
  std::optional<std::vector<Rect>> Screens() override { return std::nullopt; }
};

DriverSeam* g_installed = nullptr;

}  // namespace

// The seam is not owned: a driver has to stay alive until another, or nullptr, is installed.
void InstallDriverSeam(DriverSeam* seam) { g_installed = seam; }

DriverSeam& Seam() {
  static Person person;
  // Chosen anew at each call, so an installed driver counts from the next question on.
  return g_installed ? *g_installed : person;
}

}  // namespace platform::internal
