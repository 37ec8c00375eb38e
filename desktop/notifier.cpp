/*
 * Sends notices to the desktop's notification service and passes a chosen "Dial back" on to the
 * callback. start() has to come first: it opens the bus, subscribes to the service's signals and
 * asks for its capabilities. The service answers a sent notice with an id, under which send()
 * keeps the log row if the action was offered; the two slots later look that row up or drop it.
 * Answers and signals come in through Qt's event loop.
 */
#include "desktop/notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

namespace desktop {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kDialAction = "dial-back";
// Servers that never say a notice closed must not make the list grow.
constexpr std::size_t kMaxDialRows = 32;

QDBusMessage NotifyCall(const std::string& appName, const std::string& summary, const std::string& body,
                        const QStringList& actions) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  QVariantMap hints;
  hints.insert("desktop-entry", QString("vantu"));
  // The 0 asks for a new notice instead of replacing one, and -1 leaves the display time to the
  // server. The argument types form the D-Bus signature, so uint and int must stay as they are.
  call << QString::fromStdString(appName) << uint{0} << QString("vantu") << QString::fromStdString(summary)
       << QString::fromStdString(body) << actions << hints << int{-1};
  return call;
}

}  // namespace

bool SessionBusNamed() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return false;
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

Notifier::Notifier(std::function<void(const std::string& row)> onDialBack)
    : onDialBack_(std::move(onDialBack)) {}

void Notifier::start() {
  if (started_) return;
  // Set before the bus checks, so a session found without a bus is not tried again.
  started_ = true;
  // Without an address the bus library would try to launch a bus of its own.
  if (!SessionBusNamed()) return;
  bus_ = QDBusConnection::sessionBus();
  if (!bus_->isConnected()) return;
  // SLOT names are matched as text at run time: a slot whose parameters change must be changed
  // here too.
  bus_->connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
  bus_->connect(kService, kPath, kInterface, "NotificationClosed", this,
                SLOT(onNotificationClosed(uint, uint)));
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
  auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(ask), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QStringList> reply = *w;
    // On an error both flags stay false, yet send() goes on sending, as it checks only the
    // connection and actions_.
    if (!reply.isError()) {
      serviceFound_ = true;
      actions_ = reply.value().contains("actions");
    }
    w->deleteLater();
  });
}

void Notifier::announce(const std::string& appName, const CallNotice& notice, const std::string& dialRow) {
  send(appName, notice, dialRow);
}

void Notifier::tell(const std::string& appName, const std::string& summary, const std::string& body) {
  // The body is plain text here, while a CallNotice from NoticeForCall is already escaped, so
  // escaping belongs here and not in send().
  send(appName, CallNotice{summary, EscapeMarkup(body)}, "");
}

void Notifier::send(const std::string& appName, const CallNotice& notice, const std::string& dialRow) {
  if (!bus_ || !bus_->isConnected()) return;
  const bool offerDial = actions_ && !dialRow.empty();
  QStringList actions;
  // The list holds pairs: the key that comes back in the signal, then the label shown.
  if (offerDial) actions << kDialAction << "Dial back";
  auto* watcher = new QDBusPendingCallWatcher(
      bus_->asyncCall(NotifyCall(appName, notice.summary, notice.body, actions)), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, offerDial, dialRow](QDBusPendingCallWatcher* w) {
            const QDBusPendingReply<uint> reply = *w;
            if (!reply.isError() && offerDial) {
              // The map is ordered by id, so the row dropped at 32 is the lowest id, the oldest
              // while the server counts upwards.
              if (dialRows_.size() >= kMaxDialRows) dialRows_.erase(dialRows_.begin());
              dialRows_[reply.value()] = dialRow;
            }
            w->deleteLater();
          });
}

void Notifier::onActionInvoked(uint id, const QString& actionKey) {
  const auto found = dialRows_.find(id);
  // The signal may concern a notice that has no row here, such as another program's.
  if (found == dialRows_.end() || actionKey != kDialAction) return;
  // Copied because erasing destroys the stored string; erasing before the callback means a notice
  // dials once at most.
  const std::string row = found->second;
  dialRows_.erase(found);
  if (onDialBack_) onDialBack_(row);
}

void Notifier::onNotificationClosed(uint id, uint /*reason*/) { dialRows_.erase(id); }

}  // namespace desktop
