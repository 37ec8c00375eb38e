// One open serial device behind a handle: a Linux terminal device or an
// in-process test device.
#pragma once

#include "serial/comm.h"

namespace serial {

class Device {
 public:
  virtual ~Device() = default;
  // Bytes waiting, at most count: > 0 read, 0 nothing waiting, < 0 the device
  // hung up or failed.
  virtual int read(char* buffer, int count) = 0;
  // Bytes taken (maybe fewer than count), < 0 when none could be taken.
  virtual int write(const char* data, int count) = 0;
  virtual void flush(int queue) = 0;
  // false on a failure; a device without modem control lines succeeds.
  virtual bool setDtr(bool on) = 0;
  // false when some given field could not be applied.
  virtual bool apply(const DCB& dcb) = 0;
  // Sends what is queued (bounded wait), then releases the device.
  virtual void close() = 0;
  virtual void queueSizes(CommStatus& status) const = 0;
  virtual int descriptor() const { return -1; }
};

}  // namespace serial
