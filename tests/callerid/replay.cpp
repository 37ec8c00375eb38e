/*
 * Stands in for the main window in the caller-ID tests. The host's callbacks turn what the
 * receiving code does into lines of one shared event list, and posted messages wait in a queue
 * until Deliver hands them to the decoders. Feed joins the two: it passes in one read, drains the
 * queue, then takes the next read, and returns only the events added since it began. The queue,
 * the event list and the host are global, so only one Replay can be in use at a time.
 */
#include "replay.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "callerid/buffers.h"
#include "callerid/call_record.h"
#include "callerid/decoders.h"
#include "callerid/dump.h"
#include "callerid/host.h"
#include "callerid/messages.h"

namespace test_support {

namespace {

std::deque<unsigned> posted;
// Together with the process id this keeps dump files apart, both between Replays and between test
// programs running at once.
int dumpCounter = 0;

const char* MessageName(unsigned message) {
  switch (message) {
    case UM_MDMF_READY:
      return "MDMF";
    case UM_SDMF_READY:
      return "SDMF";
    case UM_FORMATTED_READY:
      return "FORMATTED";
    case UM_LABELLED_READY:
      return "LABELLED";
    default:
      return "?";
  }
}

}  // namespace

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

std::string Hex(std::string_view chars) {
  std::string hex;
  char pair[3];
  // The unsigned type matters for bytes from 0x80 up: as a negative char, 0xDC would be widened to
  // FFFFFFDC and the two digits kept would be FF.
  for (unsigned char c : chars) {
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

std::string Param(int type, std::string_view dataHex) {
  char head[5];
  // Two hex digits make one data byte, so the length is half the text. The buffer has room for
  // four digits and the terminator, which limits the length to 255.
  std::snprintf(head, sizeof head, "%02X%02X", type, static_cast<int>(dataHex.size() / 2));
  return head + std::string(dataHex);
}

std::string Frame(int type, std::string_view bodyHex) {
  char head[5];
  std::snprintf(head, sizeof head, "%02X%02X", type, static_cast<int>(bodyHex.size() / 2));
  // The closing 00 fills the checksum's place and is not computed from the body.
  return head + std::string(bodyHex) + "00";
}

Replay::Replay() {
  Events().clear();
  posted.clear();
  callerid::ResetReceiveState();
  const char* tmp = std::getenv("TMPDIR");
  dumpPath_ = std::string(tmp ? tmp : "/tmp") + "/vantu-cid-test-" + std::to_string(getpid()) + "-" +
              std::to_string(++dumpCounter) + ".txt";
  std::remove(dumpPath_.c_str());
  callerid::SetDumpFilePath(dumpPath_);

  callerid::Host host;
  // Only queues the message. Decoding at once would run the decoder inside the AppendReceivedText
  // call that posted it.
  host.postToMain = [](unsigned message) {
    posted.push_back(message);
    Events().push_back(std::string("posted ") + MessageName(message));
  };
  host.sendCallReady = [] {
    Events().push_back(std::string("call: ") + CallRecord.date + "|" + CallRecord.time + "|" +
                       CallRecord.number + "|" + CallRecord.name);
  };
  host.setStatusText = [](const char* text) { Events().push_back(std::string("status: ") + text); };
  host.showOverflowBox = [] { Events().push_back("overflow box"); };
  host.currentYear = [] { return 2025; };
  callerid::SetHost(host);
}

Replay::~Replay() {
  std::remove(dumpPath_.c_str());
  callerid::SetDumpFilePath("");
  callerid::SetHost(callerid::Host{});
}

void Replay::Deliver() {
  while (!posted.empty()) {
    unsigned message = posted.front();
    // Taken off before decoding, because decoding may post the next message to this same queue.
    posted.pop_front();
    callerid::DecodePostedMessage(message);
  }
}

std::vector<std::string> Replay::Feed(const std::vector<std::string>& reads) {
  std::size_t first = Events().size();
  for (const std::string& read : reads) {
    if (read == kQuietGap)
      callerid::NoteQuietGap();
    else
      AppendReceivedText(read.data(), static_cast<int>(read.size()));
    Deliver();
  }
  return std::vector<std::string>(Events().begin() + static_cast<long>(first), Events().end());
}

std::string Replay::DumpText() const {
  std::ifstream in(dumpPath_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Replay::DumpMessages() const {
  const std::string dump = DumpText();
  std::vector<std::string> messages;
  const std::string banner = "******************************\n";
  for (std::size_t at = dump.find(banner); at != std::string::npos; at = dump.find(banner, at)) {
    // Steps past the banner to the line after it, which is the record's message. This also moves
    // the next search forward.
    at += banner.size();
    messages.push_back(dump.substr(at, dump.find('\n', at) - at));
  }
  return messages;
}

}  // namespace test_support
