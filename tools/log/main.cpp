// vantu-log: the call log for scripts. Exports its calls as CSV or JSON,
// prints the rows a search finds (matching as the main window's search field
// does) and prints the call statistics, reading the log the window program
// keeps (DEFAULT.LOG unless a file is named) and never writing it.
//
//   vantu-log export [--format csv|json] [LOGFILE]
//   vantu-log search TEXT [LOGFILE]
//   vantu-log stats [LOGFILE]
//
// Exit status: 0 done, 1 no row matched the search, 2 a usage error or a log
// that cannot be read (the reason on standard error).
#include "calllog/call_export.h"
#include "calllog/call_match.h"
#include "calllog/call_stats.h"
#include "calllog/call_store.h"
#include "settings/paths.h"
#include "version/vantu_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: vantu-log export [--format csv|json] [LOGFILE]\n"
    "       vantu-log search TEXT [LOGFILE]\n"
    "       vantu-log stats [LOGFILE]\n"
    "\n"
    "Reads Vantu's call log (LOGFILE, else the user's DEFAULT.LOG) and never\n"
    "changes it.\n"
    "\n"
    "Commands:\n"
    "  export       print the calls as CSV (RFC 4180) or JSON, in log order\n"
    "  search TEXT  print the log rows TEXT finds, as they stand in the file: part\n"
    "               of a name (case ignored), digits of a number across its\n"
    "               punctuation, a date or month (\"04/22\", \"04/\")\n"
    "  stats        print calls per week, calls by hour, the top callers and the\n"
    "               share of withheld calls\n"
    "\n"
    "Options:\n"
    "  --format csv|json  the export's format (csv unless given)\n"
    "  --help             show this and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 no row matched the search, 2 a usage error or a log\n"
    "that cannot be read.\n";

enum : int { kDone = 0, kNoMatch = 1, kFailed = 2 };

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vantu-log: %s\n", message.c_str());
  std::exit(kFailed);
}

[[noreturn]] void UsageError(const std::string& message) {
  std::fprintf(stderr, "vantu-log: %s\nTry 'vantu-log --help' for more.\n", message.c_str());
  std::exit(kFailed);
}

// The log open for reading; a failure ends the program with its reason.
int OpenLog(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail(path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Fail(path + ": not a regular file");
  }
  return fd;
}

// Up to size bytes at to: fewer only at the file's end.
std::size_t ReadSome(int fd, const std::string& path, char* to, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd, to, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    const int error = errno;
    close(fd);
    Fail(path + ": " + std::strerror(error));
  }
}

// The whole file: as long as it says it is, or what it holds if it grows
// or shrinks meanwhile.
std::string ReadLog(const std::string& path) {
  const int fd = OpenLog(path);
  struct stat info {};
  fstat(fd, &info);
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    const std::size_t got = ReadSome(fd, path, bytes.data() + done, bytes.size() - done);
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  close(fd);
  return bytes;
}

void Write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) Fail("cannot write the output");
}

int Finish(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail("cannot write the output");
  return status;
}

int Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return calllog::DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Each row the matcher finds, as the file holds it: the line without its
// line end (a row's own carriage return stays, as the window shows it). The
// file is read a piece at a time, each piece's whole lines searched at once
// while they are in the processor's cache; the text ends at a NUL byte.
int Search(const std::string& query, const std::string& path) {
  const calllog::CallMatcher matcher(query);
  const int fd = OpenLog(path);
  std::vector<char> piece(std::size_t{1} << 20);
  std::size_t held = 0;  // the start of a line the piece before did not end
  bool found = false;
  for (bool last = false; !last;) {
    if (held == piece.size()) piece.resize(piece.size() * 2);  // a line longer than a piece
    const std::size_t got = ReadSome(fd, path, piece.data() + held, piece.size() - held);
    std::string_view text(piece.data(), held + got);
    last = got == 0;
    if (const std::size_t nul = text.find('\0', held); nul != std::string_view::npos) {
      text = text.substr(0, nul);
      last = true;
    }
    const std::size_t feed = text.rfind('\n');
    const std::size_t whole = last ? text.size() : feed == std::string_view::npos ? 0 : feed + 1;
    matcher.FindLines(text.substr(0, whole), [&](std::string_view row) {
      // The row and its line feed in one write when the file has them so.
      const std::size_t end = static_cast<std::size_t>(row.data() - text.data()) + row.size();
      if (end < text.size() && text[end] == '\n') {
        Write(std::string_view(row.data(), row.size() + 1));
      } else {
        Write(row);
        Write("\n");
      }
      found = true;
    });
    held = text.size() - whole;
    std::memmove(piece.data(), piece.data() + whole, held);
  }
  close(fd);
  return Finish(found ? kDone : kNoMatch);
}

calllog::CallStore StoreOf(const std::string& path) {
  calllog::CallStore store;
  store.AppendLogText(ReadLog(path));
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string format = "csv";
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return Finish(kDone);
    }
    if (arg == "--version") {
      std::printf("vantu-log %s\n", VANTU_VERSION);
      return Finish(kDone);
    }
    if (arg == "--format" || arg.rfind("--format=", 0) == 0) {
      if (arg == "--format") {
        if (i + 1 >= args.size()) UsageError("--format needs csv or json");
        format = args[++i];
      } else {
        format = arg.substr(9);
      }
      if (format != "csv" && format != "json")
        UsageError("--format wants csv or json, not \"" + format + "\"");
    } else if (arg == "--") {
      operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-' && operands.size() != 1) {
      UsageError("unknown option " + arg);
    } else {
      operands.push_back(arg);  // a search text may begin with a dash
    }
  }
  if (operands.empty()) UsageError("a command is needed: export, search or stats");
  const std::string command = operands[0];
  const std::size_t texts = command == "search" ? 1 : 0;
  if (command != "export" && command != "search" && command != "stats")
    UsageError("unknown command \"" + command + "\"");
  if (format != "csv" && command != "export") UsageError("--format is for export only");
  if (operands.size() < 1 + texts) UsageError("search needs the TEXT to find");
  if (operands.size() > 2 + texts) UsageError("too many arguments");
  const std::string path =
      operands.size() == 2 + texts ? operands.back() : settings::DataDir() + "/DEFAULT.LOG";

  if (command == "search") return Search(operands[1], path);
  const calllog::CallStore store = StoreOf(path);
  if (command == "export") {
    Write(calllog::ExportCalls(
        store, format == "json" ? calllog::ExportFormat::kJson : calllog::ExportFormat::kCsv));
  } else {
    Write(calllog::StatsText(calllog::ComputeStats(store, Today())));
  }
  return Finish(kDone);
}
