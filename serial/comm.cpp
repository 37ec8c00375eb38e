// The handle table and the serial operations over it.
#include "serial/comm.h"

#include "serial/device_opener.h"
#include "serial/port_names.h"
#include "serial/tty_device.h"
#include "serial/ui_seam.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>

using namespace serial;

namespace {

struct Port {
  std::string name;  // as opened; the line-settings record names it
  std::unique_ptr<serial::Device> device;
  int errors = 0;       // COMM_ERROR_* flags until GetCommError
  bool hungUp = false;  // silent from now on: reads give 0, writes fail
  int watchedFd = -1;   // registered with the window layer
};

// Handles are not reused, so a stale handle never reaches a later port.
std::map<int, Port> openPorts;
int nextHandle = 0;

Port* Find(int handle) {
  const auto found = openPorts.find(handle);
  return found == openPorts.end() ? nullptr : &found->second;
}

bool SameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == '\0';
}

void Unwatch(Port& port) {
  if (port.watchedFd < 0) return;
  if (serial::GetUi().unwatchReadable != nullptr) serial::GetUi().unwatchReadable(port.watchedFd);
  port.watchedFd = -1;
}

}  // namespace

int OpenComm(const char* name, unsigned /*rxQueue*/, unsigned /*txQueue*/) {
  const std::optional<std::string> path = serial::DevicePathFor(name);
  if (!path) return COMM_OPEN_BAD_NAME;
  serial::OpenedDevice opened = serial::GetDeviceOpener().open(*path);
  if (!opened.device) return opened.failure;
  const int handle = nextHandle++;
  openPorts[handle] = Port{name, std::move(opened.device)};
  return handle;
}

int CloseComm(int handle) {
  Port* port = Find(handle);
  if (port == nullptr) return -1;
  Unwatch(*port);
  if (!port->hungUp) port->device->close();
  openPorts.erase(handle);
  return 0;
}

int ReadComm(int handle, char* buffer, int count) {
  Port* port = Find(handle);
  if (port == nullptr || buffer == nullptr || count < 0) return -1;
  if (port->hungUp || count == 0) return 0;
  const int got = port->device->read(buffer, count);
  if (got >= 0) return got;
  // Report the hang-up once, then keep quiet: stop the window layer watching
  // the descriptor so the main loop goes back to sleep instead of spinning,
  // and let go of the device at once, so a USB modem plugged in again gets
  // its old name back and can be opened anew.
  port->hungUp = true;
  port->errors |= COMM_ERROR_IO;
  Unwatch(*port);
  port->device->close();
  return -1;
}

int WriteComm(int handle, const char* data, int count) {
  Port* port = Find(handle);
  if (port == nullptr || data == nullptr || count < 0) return -1;
  if (port->hungUp) {
    port->errors |= COMM_ERROR_IO;
    return -1;
  }
  if (count == 0) return 0;
  const int taken = port->device->write(data, count);
  if (taken < 0) port->errors |= COMM_ERROR_TX_REFUSED;
  return taken < 0 ? -1 : taken;
}

int FlushComm(int handle, int queue) {
  Port* port = Find(handle);
  if (port == nullptr || (queue != COMM_TRANSMIT_QUEUE && queue != COMM_RECEIVE_QUEUE)) return -1;
  if (!port->hungUp) port->device->flush(queue);
  return 0;
}

int GetCommError(int handle, CommStatus* status) {
  Port* port = Find(handle);
  if (port == nullptr) return -1;
  if (status != nullptr) {
    *status = CommStatus{};
    if (!port->hungUp) port->device->queueSizes(*status);
  }
  const int errors = port->errors;
  port->errors = 0;
  return errors;
}

int SetCommState(const DCB* dcb) {
  if (dcb == nullptr) return -1;
  for (auto& [handle, port] : openPorts)
    if (SameName(port.name, dcb->portName)) return !port.hungUp && port.device->apply(*dcb) ? 0 : -1;
  return -1;
}

int EscapeCommFunction(int handle, int function) {
  Port* port = Find(handle);
  if (port == nullptr || (function != SETDTR && function != CLRDTR) || port->hungUp) return -1;
  return port->device->setDtr(function == SETDTR) ? 0 : -1;
}

bool serial::CommHungUp(int handle) {
  const Port* port = Find(handle);
  return port != nullptr && port->hungUp;
}

int serial::CommDescriptor(int handle) {
  Port* port = Find(handle);
  return port == nullptr || port->hungUp ? -1 : port->device->descriptor();
}

void serial::WatchCommInput(int handle) {
  Port* port = Find(handle);
  if (port == nullptr || port->hungUp || port->watchedFd >= 0) return;
  const int fd = port->device->descriptor();
  if (fd < 0 || serial::GetUi().watchReadable == nullptr) return;
  serial::GetUi().watchReadable(fd);
  port->watchedFd = fd;
}

void serial::CloseEveryComm() {
  for (auto& [handle, port] : openPorts) {
    Unwatch(port);
    if (!port.hungUp) port.device->close();
  }
  openPorts.clear();
}
