#include "app/window_layer_start.h"

#include "desktop/display_platform.h"
#include "platform/window.h"
#include "serial/modem_control.h"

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

QtMessageHandler QtOwnHandler = nullptr;

// While the application starts, Qt's messages about the platform are held:
// when the display cannot be opened they end in Qt's fatal message, which
// the one line below replaces; otherwise they are passed on afterwards.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
bool Starting = false;
std::vector<HeldMessage> Held;
bool RuntimeFolderWarned = false;

std::string ReasonNoDisplay() {
  // Qt's own reason ("could not connect to display :5"), when it gave one.
  for (const HeldMessage& m : Held)
    if (m.category != "qt.qpa.plugin" && !m.text.trimmed().isEmpty()) return m.text.trimmed().toStdString();
  const char* display = std::getenv("DISPLAY");
  return display == nullptr || *display == '\0' ? "DISPLAY is not set" : "could not connect to display";
}

void FilterQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (Starting && type == QtFatalMsg) {
    std::fprintf(stderr, "vantu: no display could be opened (%s)\n", ReasonNoDisplay().c_str());
    serial::CloseEarlyPrimaryPort();
    _exit(1);
  }
  const char* category = context.category != nullptr ? context.category : "";
  if (Starting && std::strncmp(category, "qt.qpa", 6) == 0) {
    Held.push_back({type, category, text});
    return;
  }
  if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
    if (RuntimeFolderWarned) return;
    RuntimeFolderWarned = true;
  }
  QtOwnHandler(type, context, text);
}

}  // namespace

void app::FilterQtMessages() {
  if (QtOwnHandler == nullptr) QtOwnHandler = qInstallMessageHandler(FilterQtMessage);
}

void app::StartWindowLayer(const char* program, const CommandLine& line) {
  FilterQtMessages();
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

  Starting = true;
  InitPlatform(QtArgc, QtArgv.data());
  Starting = false;
  for (const HeldMessage& m : Held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
    QtOwnHandler(m.type, context, m.text);
  }
  Held.clear();
}
