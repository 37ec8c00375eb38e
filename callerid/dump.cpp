/*
 * Builds a text record from a message and the two receive buffers and appends it to the dump file.
 * DumpCallerIdError formats the record first, then asks DumpFilePath for the target on each call,
 * so a path given to SetDumpFilePath takes effect from the next record on. The buffers are read as
 * they stand, so a caller must report a problem before it clears or refills them.
 */
#include "callerid/dump.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "callerid/buffers.h"
#include "settings/paths.h"
#include "version/vantu_version.h"

using namespace callerid;

namespace {

constexpr const char* kDumpFileName = "VANTUERR.TXT";
constexpr std::string_view kBanner =
    "****************************** Vantu v" VANTU_VERSION " ******************************";
constexpr std::string_view kRule = "\n-------------------------";

std::string dumpFilePath;  // empty: the default in the data directory

}  // namespace

std::string callerid::FormatDumpRecord(std::string_view message, std::string_view inBuf,
                                       std::string_view callerData) {
  std::string record;
  record.reserve(kBanner.size() + message.size() + inBuf.size() + callerData.size() + 128);
  record += kBanner;
  record += '\n';
  record += message;
  record += "\n\n\ncInBuf contents\n-------------------------\n";
  record += inBuf;
  record += kRule;
  record += "\n\n\nszCallerData contents\n-------------------------\n";
  record += callerData;
  record += kRule;
  record += "\n\n\n\n";
  return record;
}

void callerid::SetDumpFilePath(const std::string& path) { dumpFilePath = path; }

std::string callerid::DumpFilePath() {
  return dumpFilePath.empty() ? vantu::DataFilePath(kDumpFileName) : dumpFilePath;
}

int DumpCallerIdError(const char* message) {
  std::string record = FormatDumpRecord(message, cInBuf, szCallerData);
  // O_APPEND puts each write at the current end of the file, so earlier records are kept.
  int fd = ::open(DumpFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    return 0;
  }
  // Write errors are not reported; a short write is carried on to the end.
  const char* data = record.data();
  std::size_t left = record.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    // A zero result ends the loop too, since left would not shrink and the loop could spin.
    if (written <= 0) {
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ::close(fd);
  return 1;
}
