// vantu-cid: replays captured modem text through the monitor's own framing
// and decoders and prints what the monitor would do with it.
//
//   vantu-cid [--year YYYY] [--chunk N] [--dump FILE] [FILE]
//
// The text (FILE, or standard input) is handed over in reads of N bytes (128
// unless --chunk says otherwise), and each message the framing posts is
// decoded before the next read, as in the monitor's loop. Printed, in order:
// each call as its call-log row, each status-line error text, and the
// overflow warning. A labelled report still open at the end of the text is
// completed there, as after a quiet line. Diagnostic records are written only
// with --dump, never into the running monitor's own VANTUERR.TXT.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/host.h"

namespace {

struct Options {
  int year = 0;
  int chunk = callerid::kMaxReadSize;
  std::string dumpPath;
  std::string inputPath;  // empty: standard input
};

int replayYear = 0;
std::deque<unsigned> postedMessages;

void PrintCallRow() {
  std::printf("%s\t%s\t%s\t%s\n", CallRecord.date, CallRecord.time, CallRecord.number, CallRecord.name);
}

void PrintLine(const char* text) { std::printf("%s\n", text); }

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vantu-cid: %s\n", message.c_str());
  std::exit(2);
}

// A whole decimal number from low to high, or fail with what was wrong.
int ParseNumber(const char* option, const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || errno != 0 || value < low || value > high) {
    Fail(std::string(option) + " wants a number from " + std::to_string(low) + " to " + std::to_string(high) +
         ", not \"" + text + "\"");
  }
  return static_cast<int>(value);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool haveInput = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* option) -> const char* {
      if (i + 1 >= argc) {
        Fail(std::string(option) + " needs a value");
      }
      return argv[++i];
    };
    if (arg == "--year") {
      options.year = ParseNumber("--year", value("--year"), 1900, 9999);
    } else if (arg == "--chunk") {
      options.chunk = ParseNumber("--chunk", value("--chunk"), 1, callerid::kMaxReadSize);
    } else if (arg == "--dump") {
      options.dumpPath = value("--dump");
      if (options.dumpPath.empty()) {
        Fail("--dump needs a file name");
      }
    } else if (arg == "--help") {
      std::printf("usage: vantu-cid [--year YYYY] [--chunk N] [--dump FILE] [FILE]\n");
      std::exit(0);
    } else if (arg.size() > 1 && arg[0] == '-') {
      Fail("unknown option \"" + std::string(arg) + "\"");
    } else if (haveInput) {
      Fail("only one input file, please");
    } else {
      haveInput = true;
      options.inputPath = std::string(arg);
    }
  }
  return options;
}

// Runs the decoder of each posted message, as the main window would before
// the port is read again.
void DeliverPostedMessages() {
  while (!postedMessages.empty()) {
    unsigned message = postedMessages.front();
    postedMessages.pop_front();
    callerid::DecodePostedMessage(message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);

  std::FILE* input = stdin;
  const char* inputName = "standard input";
  if (!options.inputPath.empty() && options.inputPath != "-") {
    inputName = options.inputPath.c_str();
    input = std::fopen(inputName, "rb");
    if (input == nullptr) {
      Fail(std::string("cannot open ") + inputName + ": " + std::strerror(errno));
    }
  }

  replayYear = options.year != 0 ? options.year : callerid::LocalYear();
  if (options.dumpPath.empty()) {
    callerid::SetDumpFilePath("/dev/null");  // no records unless asked for
  } else {
    // A file that cannot be written is said at once, not found missing later.
    const int fd = ::open(options.dumpPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      Fail("cannot write " + options.dumpPath + ": " + std::strerror(errno));
    }
    ::close(fd);
    callerid::SetDumpFilePath(options.dumpPath);
  }
  callerid::Host host;
  host.postToMain = [](unsigned message) { postedMessages.push_back(message); };
  host.sendCallReady = PrintCallRow;
  host.setStatusText = PrintLine;
  host.showOverflowBox = [] { PrintLine("Input buffer overflow - flushing."); };
  host.currentYear = [] { return replayYear; };
  callerid::SetHost(host);

  char chunk[callerid::kMaxReadSize];
  for (;;) {
    std::size_t got = std::fread(chunk, 1, static_cast<std::size_t>(options.chunk), input);
    if (got > 0) {
      AppendReceivedText(chunk, static_cast<int>(got));
      DeliverPostedMessages();
    }
    if (got < static_cast<std::size_t>(options.chunk)) {
      break;
    }
  }
  // The end of the capture is as good as a quiet line: a report that has
  // begun is complete.
  while (callerid::ReportWaiting()) {
    callerid::NoteQuietGap();
    DeliverPostedMessages();
  }
  if (std::ferror(input)) {
    Fail(std::string("cannot read ") + inputName + ": " + std::strerror(errno));
  }
  if (input != stdin) {
    std::fclose(input);
  }
  return std::fflush(stdout) == 0 ? 0 : 2;
}
