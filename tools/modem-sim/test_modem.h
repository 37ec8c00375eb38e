// The modem logic behind the serial layer's operations, in process: a test
// installs it at a device path (test_support::InstallTestDevice) and the program
// opens it as COMn. It keeps the clock of the serial UI seam (the window
// layer's virtual clock in tests) and tells the seam when output falls due.
//
//   auto modem = std::make_shared<modemsim::TestModem>();
//   test_support::InstallTestDevice("/dev/ttyS0", modem);   // COM1 by default
//   modem->replyToDial("BUSY", std::chrono::milliseconds(3000));
#pragma once

#include "tests/support/test_device.h"
#include "tools/modem-sim/modem_logic.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace modemsim {

class TestModem final : public test_support::TestDevice {
 public:
  TestModem();

  // How dial commands are answered: "OK" at once unless told otherwise; a
  // list ("BUSY,OK") answers successive dials (see ModemLogic).
  void replyToDial(const std::string& reply, std::chrono::milliseconds delay);
  // The caller-ID commands the modem knows (see ModemLogic), and the
  // caller-ID mode the program set with them.
  void commandSet(CommandSet set) { logic_.setCommandSet(set); }
  int callerIdMode() const { return logic_.callerIdMode(); }
  // Every byte written is sent straight back.
  void echo(bool on) { logic_.setEcho(on); }
  // Text the modem sends now, e.g. CallOutput(...) for an incoming call.
  void sendText(std::string text);
  // From now on every write is refused (the serial layer then reports it).
  void failWrites(bool fail) { failWrites_ = fail; }
  // Called with the bytes of each write before the modem takes them (the
  // moment a command reaches the line); returning false refuses that write
  // as failWrites does.
  void onWrite(std::function<bool(const std::string&)> accept) { onWrite_ = std::move(accept); }

  // What the program did, in order: "open", "flush transmit", "flush
  // receive", "line 1200,n,8,1" (fields not given show as "-"), "write
  // <bytes>", "dtr on", "dtr off", "close".
  const std::vector<std::string>& events() const { return events_; }
  // Each accepted write with the tick it came at, in order.
  struct Write {
    std::uint32_t tick;
    std::string bytes;
    bool operator==(const Write&) const = default;
  };
  const std::vector<Write>& writes() const { return writes_; }
  // Text the modem sends after ms.
  void sendTextAfter(std::string text, std::uint32_t ms);
  // Every byte written, in order, across opens.
  const std::string& written() const { return written_; }
  bool isOpen() const { return open_; }

  // test_support::TestDevice
  bool open() override;
  int read(char* buffer, int count) override;
  int write(const char* data, int count) override;
  void flush(int queue) override;
  bool setDtr(bool on) override;
  bool apply(const DCB& dcb) override;
  void close() override;
  void queueSizes(CommStatus& status) const override;

 private:
  ModemLogic logic_;
  std::vector<std::string> events_;
  std::string written_;
  std::vector<Write> writes_;
  bool open_ = false;
  bool failWrites_ = false;
  std::function<bool(const std::string&)> onWrite_;
};

// The seam's clock, or the monotonic clock when the seam has none.
std::uint32_t SeamTick();

}  // namespace modemsim
