// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Every call on the bus
// is asynchronous, so a slow or hung notification server never holds up the
// monitor; without a session bus or a service nothing is ever sent.
#pragma once

#include "desktop/call_notice.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace desktop {

class Notifier : public QObject {
  Q_OBJECT

 public:
  // onDialBack receives the log row of a notice whose "Dial back" was chosen.
  explicit Notifier(std::function<void(const std::string& row)> onDialBack);

  // Looks for the service and asks what it can show. A session without a bus
  // address is left alone: no bus is started on its behalf.
  void start();

  // Whether a service answered start(). A notice sent before the answer is
  // shown without actions.
  bool serviceFound() const { return serviceFound_; }

  // Shows a call. dialRow, when not empty, is the log row "Dial back" dials;
  // the action is offered only where the server shows actions.
  // appName is the notice's application name, which servers show with it.
  void announce(const std::string& appName, const CallNotice& notice, const std::string& dialRow);

  // A message of the program's own (a port that could not be opened).
  void tell(const std::string& appName, const std::string& summary, const std::string& body);

 private slots:
  void onActionInvoked(uint id, const QString& actionKey);
  void onNotificationClosed(uint id, uint reason);

 private:
  void send(const std::string& appName, const CallNotice& notice, const std::string& dialRow);

  std::function<void(const std::string&)> onDialBack_;
  // Made only once a bus is named: even an unconnected QDBusConnection starts
  // Qt's bus thread.
  std::optional<QDBusConnection> bus_;
  bool started_ = false;
  bool serviceFound_ = false;
  bool actions_ = false;
  std::map<uint, std::string> dialRows_;  // shown notices that offer "Dial back"
};

// Whether this session names a bus (DBUS_SESSION_BUS_ADDRESS, or the bus
// socket in XDG_RUNTIME_DIR).
bool SessionBusNamed();

}  // namespace desktop
