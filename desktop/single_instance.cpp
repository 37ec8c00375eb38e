#include "desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

namespace desktop {

namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";

std::unique_ptr<QLocalServer>& Server() {
  static std::unique_ptr<QLocalServer> server;
  return server;
}

void Answer(QLocalSocket* socket, const std::function<void()>& bringToFront) {
  if (!socket->canReadLine()) return;
  const QByteArray line = socket->readLine();
  if (line == kRequest) {
    bringToFront();
    socket->write(kAnswer);
    socket->flush();
  }
  socket->disconnectFromServer();
}

}  // namespace

std::string LogIdentity(const std::string& logPath) {
  const QFileInfo info(QString::fromStdString(logPath));
  const QString canonical = info.canonicalFilePath();  // empty when the file is missing
  return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toStdString();
}

std::string InstanceSocketPath(const std::string& identity) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256).toHex().left(24);
  return (runtime + QStringLiteral("/vantu-") + QString::fromLatin1(hash) + QStringLiteral(".socket")).toStdString();
}

bool AskRunningVantuToShowItself(const std::string& identity, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(InstanceSocketPath(identity)));
  if (!socket.waitForConnected(timeoutMs)) return false;  // nobody, or a socket a crash left
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readLine() == kAnswer;
}

bool ListenForLaterStarts(const std::string& identity, std::function<void()> bringToFront, std::string* error) {
  const QString name = QString::fromStdString(InstanceSocketPath(identity));
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name)) {
    // Nobody answered on it a moment ago: a socket left by a Vantu that crashed.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
      if (error) *error = server->errorString().toStdString();
      return false;
    }
  }
  QLocalServer* s = server.get();
  QObject::connect(s, &QLocalServer::newConnection, s, [s, bringToFront] {
    while (QLocalSocket* socket = s->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, bringToFront] { Answer(socket, bringToFront); });
      Answer(socket, bringToFront);
    }
  });
  Server() = std::move(server);
  return true;
}

void StopListening() { Server().reset(); }

}  // namespace desktop
