// The serial-port operations the program works with, over Linux serial
// devices (termios) and over in-process test devices. A handle is a number
// >= 0; every operation on a handle that is not open fails.
#pragma once

#include <cstdint>

// FlushComm queues.
enum : int { COMM_TRANSMIT_QUEUE = 0, COMM_RECEIVE_QUEUE = 1 };

// EscapeCommFunction functions.
enum : int { SETDTR = 5, CLRDTR = 6 };

// OpenComm failures.
enum : int {
  COMM_OPEN_BAD_NAME = -1,  // not "COM1" to "COM9"
  COMM_OPEN_BUSY = -2,      // already open, by this program or another
  COMM_OPEN_FAILED = -3,    // no such device, no permission, not a terminal
};

// GetCommError flags.
enum : int {
  COMM_ERROR_IO = 0x0400,          // the device hung up or failed
  COMM_ERROR_TX_REFUSED = 0x0100,  // a write could not be queued
};

struct CommStatus {
  unsigned inQueue = 0;   // bytes received and not yet read
  unsigned outQueue = 0;  // bytes written and not yet sent
};

// A port's line settings. Fields the text did not give stay 0 and are left
// as the port has them.
struct DCB {
  char portName[16] = {};  // the port the record belongs to, e.g. "COM1"
  std::uint32_t baudRate = 0;
  char parity = 0;   // 'n', 'o' or 'e'
  int dataBits = 0;  // 5 to 8
  int stopBits = 0;  // 1 or 2
};

// Opens "COM1".."COM9" (any letter case) for this program alone. The queue
// sizes are accepted for the record; the kernel's own buffers are larger.
// Returns a handle, or one of the COMM_OPEN_* failures.
int OpenComm(const char* name, unsigned rxQueue, unsigned txQueue);
// Sends what is still queued (waiting a bounded time, so a device that has
// gone cannot hang the close), then releases the port. 0, or -1 when the
// handle is not open.
int CloseComm(int handle);
// What has arrived, at most count bytes, without waiting: the number read, 0
// when nothing is waiting, -1 on error. A device that hung up gives -1 once
// and is released; from then on the port is silent (reads give 0, writes
// fail) until it is closed.
int ReadComm(int handle, char* buffer, int count);
// Queues the bytes and returns without waiting for them to be sent: the
// number taken, or -1 when the port refuses them (nothing could be queued,
// or the device hung up).
int WriteComm(int handle, const char* data, int count);
// Throws away what waits in the queue (COMM_TRANSMIT_QUEUE or
// COMM_RECEIVE_QUEUE). 0, or -1 for a bad handle or queue.
int FlushComm(int handle, int queue);
// Returns the port's error flags (COMM_ERROR_*) and clears them; fills status
// when it is not null. -1 when the handle is not open.
int GetCommError(int handle, CommStatus* status);
// Fills dcb from "NAME:SPEED,PARITY,DATABITS,STOPBITS"; the fields after the
// speed may be missing. 0, or -1 when the text has no name and speed or a
// field cannot be read (dcb then holds what could be read).
int BuildCommDCB(const char* text, DCB* dcb);
// Applies the record to the open port it names. A speed the device does not
// offer, or a field the record leaves 0, keeps the port's current value.
// 0 when all given fields were applied, -1 otherwise.
int SetCommState(const DCB* dcb);
// SETDTR or CLRDTR. A device without modem control lines (a pseudo-terminal)
// takes it as done. 0, or -1 for a bad handle or a failure.
int EscapeCommFunction(int handle, int function);
namespace serial {

// True when the port is open and its device hung up (unplugged, or the other
// end of a pseudo-terminal closed): it stays silent until it is closed.
bool CommHungUp(int handle);
// The descriptor to watch for input, or -1 (not open, hung up, test device).
int CommDescriptor(int handle);
// Asks the window layer (through the serial UI seam) to wake the main loop
// when the port has input; the port is unwatched again when it is closed or
// hangs up. Used for the primary port, the only one the main loop reads.
void WatchCommInput(int handle);
// Closes every open port as CloseComm does (a test's reset). Handles are
// still not reused.
void CloseEveryComm();

}  // namespace serial
