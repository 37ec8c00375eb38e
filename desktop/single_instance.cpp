#include "desktop/single_instance.h"

#include "settings/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace desktop {

namespace {

constexpr std::string_view kRequest = "show\n";
constexpr std::string_view kAnswer = "shown\n";
// A later start says no more than this; anything longer is no request.
constexpr qint64 kMaxRequest = 64;
// Later starts asking at once; more are turned away until these are answered.
constexpr std::size_t kMaxAsking = 8;
// While the Vantu that holds the log has no socket yet (it is starting).
constexpr auto kAskAgainAfter = std::chrono::milliseconds(50);

std::string ErrorText(int error) { return std::strerror(error); }

// A folder only this user can enter: a folder (no link to one), the user's,
// with no access for group or others.
std::string PrivateFolderProblem(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return path + ": " + ErrorText(errno);
  if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
  if (info.st_uid != geteuid()) return path + " belongs to another user";
  if ((info.st_mode & 077) != 0) return path + " is open to other users";
  return "";
}

// A socket let go of inside its own signal goes from the loop.
struct LetGoLater {
  void operator()(QLocalSocket* socket) const {
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
  }
};

struct Asking {
  std::unique_ptr<QLocalSocket, LetGoLater> socket;
  std::string line;
  bool done = false;
};

struct InstanceServer {
  std::function<void()> bringToFront;
  QLocalServer server;
  std::vector<std::unique_ptr<Asking>> asking;

  void Accept() {
    while (QLocalSocket* incoming = server.nextPendingConnection()) {
      incoming->setParent(nullptr);  // owned here, not by the server
      // Those answered are swept here, outside their sockets' signals.
      std::erase_if(asking, [](const std::unique_ptr<Asking>& a) {
        return a->socket->state() == QLocalSocket::UnconnectedState;
      });
      auto one = std::make_unique<Asking>();
      one->socket.reset(incoming);
      if (asking.size() >= kMaxAsking) continue;  // let go of at once
      Asking* raw = one.get();
      incoming->setReadBufferSize(kMaxRequest);
      QObject::connect(incoming, &QLocalSocket::readyRead, incoming, [this, raw] { Answer(*raw); });
      QObject::connect(incoming, &QLocalSocket::disconnected, incoming, [this, raw] { Answer(*raw); });
      asking.push_back(std::move(one));
    }
  }

  void Answer(Asking& one) {
    QLocalSocket& socket = *one.socket;
    if (one.done || !socket.isOpen()) return;
    const QByteArray bytes = socket.read(kMaxRequest - static_cast<qint64>(one.line.size()));
    one.line.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::size_t end = one.line.find('\n');
    const bool whole = end != std::string::npos || one.line.size() >= static_cast<std::size_t>(kMaxRequest);
    if (!whole && socket.state() == QLocalSocket::ConnectedState) return;  // more to come
    one.done = true;
    if (whole && one.line.substr(0, end + 1) == kRequest) {
      bringToFront();
      socket.write(kAnswer.data(), static_cast<qint64>(kAnswer.size()));
      socket.disconnectFromServer();  // once the answer is out
    } else {
      socket.abort();
    }
  }
};

std::unique_ptr<InstanceServer>& Server() {
  static std::unique_ptr<InstanceServer> server;
  return server;
}

// The lock held for as long as this Vantu has the log.
int& LockFd() {
  static int fd = -1;
  return fd;
}

std::string HashedName(const std::string& identity, const char* suffix) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256)
          .toHex()
          .left(24);
  return "/vantu-" + hash.toStdString() + suffix;
}

enum class Answer { kShown, kNobody, kNotASocket, kNoAnswer };

int MsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
}

// The exchange with the running Vantu; at start-up, before any window, so it
// waits (a bounded time).
Answer Ask(const std::string& path, std::chrono::steady_clock::time_point deadline) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Answer::kNobody : Answer::kNotASocket;
  if (!S_ISSOCK(info.st_mode)) return Answer::kNotASocket;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path));
  if (!socket.waitForConnected(MsLeft(deadline))) {
    // Refused: a socket nobody listens on (a crash left it).
    const bool nobody = socket.error() == QLocalSocket::ConnectionRefusedError ||
                        socket.error() == QLocalSocket::ServerNotFoundError;
    return nobody ? Answer::kNobody : Answer::kNoAnswer;
  }
  socket.write(kRequest.data(), static_cast<qint64>(kRequest.size()));
  if (!socket.waitForBytesWritten(MsLeft(deadline))) return Answer::kNoAnswer;
  std::string answer;
  while (answer.find('\n') == std::string::npos && answer.size() < static_cast<std::size_t>(kMaxRequest)) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(MsLeft(deadline))) return Answer::kNoAnswer;
    const QByteArray bytes = socket.read(kMaxRequest - static_cast<qint64>(answer.size()));
    answer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return answer == kAnswer ? Answer::kShown : Answer::kNoAnswer;
}

// True once this process holds the log's lock; false when another does, or
// (with *error set) when the lock file cannot be opened.
bool TakeLock(const std::string& path, std::string* error) {
  if (LockFd() >= 0) return true;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = path + ": " + ErrorText(errno);
    return false;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) *error = path + ": " + ErrorText(errno);
    ::close(fd);
    return false;
  }
  LockFd() = fd;
  return true;
}

}  // namespace

std::string LogIdentity(const std::string& logPath) {
  const QFileInfo info(QString::fromStdString(logPath));
  const QString canonical = info.canonicalFilePath();  // empty when the file is missing
  return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toStdString();
}

std::string InstanceFolder(std::string* error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && PrivateFolderProblem(runtime).empty()) return runtime;
  // Unset, or not the user's own: a private folder of the user's.
  const std::string folder = settings::CacheDir() + "/runtime";
  if (!settings::EnsureDirectory(folder)) {
    *error = folder + " cannot be made";
    return "";
  }
  struct stat info {};
  // Made by an earlier run with a looser mode: the user's own, so narrowed.
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid())
    chmod(folder.c_str(), S_IRWXU);
  *error = PrivateFolderProblem(folder);
  return error->empty() ? folder : "";
}

std::string InstanceSocketPath(const std::string& identity) {
  std::string error;
  const std::string folder = InstanceFolder(&error);
  return folder.empty() ? "" : folder + HashedName(identity, ".socket");
}

ClaimResult ClaimLog(const std::string& identity, int timeoutMs) {
  std::string error;
  const std::string folder = InstanceFolder(&error);
  if (folder.empty())
    return {Claim::kMine, "no private folder for the one-Vantu check (" + error +
                              "): another start on this log will not find this one."};
  const std::string path = folder + HashedName(identity, ".socket");
  const std::string lockPath = folder + HashedName(identity, ".lock");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string busy = "another Vantu seems busy with " + identity;
  for (;;) {
    switch (Ask(path, deadline)) {
      case Answer::kShown:
        return {Claim::kShown, ""};
      case Answer::kNotASocket:
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): it returns, once
        return {Claim::kBusy, busy + ": " + path + " is in the way and is no socket of Vantu's; remove it."};
      case Answer::kNoAnswer:
        return {Claim::kBusy, busy + ": it did not answer. Try again later."};
      case Answer::kNobody:
        break;
    }
    if (TakeLock(lockPath, &error)) return {Claim::kMine, ""};
    // NOLINTNEXTLINE(performance-inefficient-string-concatenation): it returns, once
    if (!error.empty()) return {Claim::kBusy, busy + ": " + error};
    // Another Vantu holds the log and has no socket yet: it is starting.
    if (std::chrono::steady_clock::now() >= deadline)
      return {Claim::kBusy, busy + ": it has the log but does not answer. Try again later."};
    std::this_thread::sleep_for(kAskAgainAfter);
  }
}

bool ListenForLaterStarts(const std::string& identity, std::function<void()> bringToFront,
                          std::string* error) {
  if (LockFd() < 0) {
    if (error) *error = "this Vantu does not hold the log";
    return false;
  }
  const std::string path = InstanceSocketPath(identity);
  // This process holds the log: a socket there is one a crash left.
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) ::unlink(path.c_str());
  auto server = std::make_unique<InstanceServer>();
  server->bringToFront = std::move(bringToFront);
  QObject::connect(&server->server, &QLocalServer::newConnection, &server->server,
                   [raw = server.get()] { raw->Accept(); });
  if (!server->server.listen(QString::fromStdString(path))) {
    if (error) *error = server->server.errorString().toStdString();
    return false;
  }
  // The socket is the user's alone (its folder already is).
  chmod(path.c_str(), S_IRUSR | S_IWUSR);
  Server() = std::move(server);
  return true;
}

void StopListening() {
  Server().reset();  // its socket file goes with it
  if (LockFd() >= 0) ::close(LockFd());
  LockFd() = -1;
}

}  // namespace desktop
