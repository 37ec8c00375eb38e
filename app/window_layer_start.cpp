#include "app/window_layer_start.h"

#include "desktop/display_platform.h"
#include "platform/window.h"
#include "serial/modem_control.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace app;

namespace {

// Qt keeps the arguments it is given for the application's whole life.
std::vector<std::string> QtArgs;
std::vector<char*> QtArgv;
int QtArgc = 0;

// Qt's first word on the platform (e.g. "could not connect to display :5"),
// the reason the display could not be opened.
std::string PlatformReason;
QtMessageHandler QtOwnHandler = nullptr;

// While the application starts, Qt's complaints about the display are kept
// for the one line below, and the fatal end it comes to is replaced by it.
void OnMessageWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool aboutPlatform = context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
  if (type == QtFatalMsg) {
    std::string reason = PlatformReason;
    if (reason.empty() || reason.back() == ' ') {
      const char* display = std::getenv("DISPLAY");
      reason = display == nullptr || *display == '\0' ? "DISPLAY is not set" : "could not connect to display";
    }
    std::fprintf(stderr, "vantu: no display could be opened (%s)\n", reason.c_str());
    serial::CloseEarlyPrimaryPort();
    _exit(1);
  }
  if (aboutPlatform && type == QtWarningMsg) {
    if (PlatformReason.empty()) PlatformReason = text.toStdString();
    return;
  }
  if (QtOwnHandler != nullptr) QtOwnHandler(type, context, text);
}

}  // namespace

void app::StartWindowLayer(const char* program, const CommandLine& line) {
  QtArgs = {program};
  QtArgs.insert(QtArgs.end(), line.qtArgs.begin(), line.qtArgs.end());
  bool platformGiven = false;
  for (const std::string& a : line.qtArgs) platformGiven |= a == "-platform" || a == "--platform";
  if (auto platform = desktop::PlatformToAskFor(std::getenv, platformGiven)) {
    QtArgs.push_back("-platform");
    QtArgs.push_back(*platform);
  }
  for (std::string& a : QtArgs) QtArgv.push_back(a.data());
  QtArgv.push_back(nullptr);
  QtArgc = static_cast<int>(QtArgs.size());

  QtOwnHandler = qInstallMessageHandler(OnMessageWhileStarting);
  InitPlatform(QtArgc, QtArgv.data());
  qInstallMessageHandler(QtOwnHandler);
}
