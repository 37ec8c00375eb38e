/*
 * Puts ModemLogic behind the operations of a serial device and records what the program does with
 * it. A write is recorded and then handed to the logic, whose output waits until a read at or
 * after its due tick. SeamTick() supplies the time throughout, so replies follow whichever clock
 * the seam provides.
 */
#include "tools/modem-sim/test_modem.h"

#include "serial/ui_seam.h"

namespace modemsim {

std::uint32_t SeamTick() {
  if (serial::GetUi().tickCount != nullptr) return serial::GetUi().tickCount();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TestModem::TestModem() {
  // The seam is looked up at each output, so a hook installed after construction is still used.
  logic_.onQueued([](std::uint32_t due) {
    if (serial::GetUi().scheduleWakeAt != nullptr) serial::GetUi().scheduleWakeAt(due);
  });
}

void TestModem::replyToDial(const std::string& reply, std::chrono::milliseconds delay) {
  logic_.setDialReply(reply, static_cast<std::uint32_t>(delay.count()));
}

void TestModem::sendText(std::string text) { logic_.send(std::move(text), SeamTick()); }

void TestModem::sendTextAfter(std::string text, std::uint32_t ms) {
  logic_.send(std::move(text), SeamTick() + ms);
}

bool TestModem::open() {
  // A second open fails and leaves no event until close() has been called.
  if (open_) return false;
  open_ = true;
  events_.push_back("open");
  return true;
}

int TestModem::read(char* buffer, int count) {
  const std::string due = logic_.takeDue(SeamTick(), static_cast<std::size_t>(count));
  // Copies no terminating null; the count returned, 0 when nothing is due, is all that marks the
  // end.
  due.copy(buffer, due.size());
  return static_cast<int>(due.size());
}

int TestModem::write(const char* data, int count) {
  if (failWrites_) return -1;
  const std::string bytes(data, static_cast<std::size_t>(count));
  // Runs before anything is recorded, so a refused write leaves no event and no bytes.
  if (onWrite_ && !onWrite_(bytes)) return -1;
  events_.push_back("write " + bytes);
  written_ += bytes;
  writes_.push_back({SeamTick(), bytes});
  logic_.receive(data, bytes.size(), SeamTick());
  return count;
}

void TestModem::flush(int queue) {
  events_.push_back(queue == COMM_TRANSMIT_QUEUE ? "flush transmit" : "flush receive");
  // Output due later survives the flush, such as a dial reply still in its delay.
  if (queue == COMM_RECEIVE_QUEUE) logic_.discardDue(SeamTick());
}

bool TestModem::setDtr(bool on) {
  events_.push_back(on ? "dtr on" : "dtr off");
  return true;
}

bool TestModem::apply(const DCB& dcb) {
  auto field = [](long value) { return value == 0 ? std::string("-") : std::to_string(value); };
  const std::string parity = dcb.parity == 0 ? "-" : std::string(1, dcb.parity);
  events_.push_back("line " + field(dcb.baudRate) + "," + parity + "," + field(dcb.dataBits) + "," +
                    field(dcb.stopBits));
  return true;
}

void TestModem::close() {
  // The logic and the records are kept, so queued output can still be read after a reopen.
  open_ = false;
  events_.push_back("close");
}

void TestModem::queueSizes(CommStatus& status) const {
  status.inQueue = static_cast<unsigned>(logic_.dueBytes(SeamTick()));
  status.outQueue = 0;  // written bytes reach the modem at once
}

}  // namespace modemsim
