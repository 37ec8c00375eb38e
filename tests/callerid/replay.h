// A host for the caller-ID code that records what the main window would see,
// and a driver that runs reads and the decoders in the monitor's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Hex text of the bytes of chars ("AB" -> "4142").
std::string Hex(std::string_view chars);
// One MDMF parameter: type, length value from the data, data given as hex.
std::string Param(int type, std::string_view dataHex);
// A whole frame after its line feed: type, length value, body, checksum.
std::string Frame(int type, std::string_view bodyHex);

// A read of this text stands for the modem falling quiet for a second.
inline const std::string kQuietGap = "<quiet gap>";

class Replay {
 public:
  // Installs the recording host, empties both buffers, and sends dump records
  // to a fresh file of this test's own.
  Replay();
  ~Replay();

  // Each read goes to AppendReceivedText (kQuietGap to NoteQuietGap), and a
  // message it posts is decoded before the next read. Returns the events of these reads:
  // "posted MDMF|SDMF|FORMATTED|LABELLED", "status: TEXT", "overflow box",
  // "call: date|time|number|name".
  std::vector<std::string> Feed(const std::vector<std::string>& reads);
  // Delivers the messages posted so far.
  void Deliver();

  std::string DumpText() const;
  // The message of each dump record, in turn.
  std::vector<std::string> DumpMessages() const;
  const std::string& dumpPath() const { return dumpPath_; }

 private:
  std::string dumpPath_;
};

// The whole events list of Replay, for tests that post on their own.
std::vector<std::string>& Events();

}  // namespace test_support
