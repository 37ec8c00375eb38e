// A modem for a real Vantu in a child process: the controlling side of a
// pseudo-terminal, whose other side the Vantu opens as its port. The test
// hears what the Vantu sends and writes the calls a modem would report.
#pragma once

#include <functional>
#include <string>

namespace test_support {

// Asks condition every 20 ms until it holds or the seconds have passed;
// whether it held.
bool WaitFor(const std::function<bool()>& condition, int seconds = 60);

class PtyModem {
 public:
  PtyModem();
  ~PtyModem();
  PtyModem(const PtyModem&) = delete;
  PtyModem& operator=(const PtyModem&) = delete;

  // Whether the pseudo-terminal could be opened.
  bool IsOpen() const { return fd_ >= 0; }
  // The device path for the Vantu's settings (COM1=).
  std::string DevicePath() const;
  // Waits until the Vantu has sent its init string, the sign that it holds
  // the port; false when it did not within the seconds. heard gets what it
  // sent.
  bool WaitForInitString(std::string& heard, int seconds = 60);
  // Reports the call ("MMDD HHMM number name", as the simulator takes it) as
  // an MDMF message; false when the text is no call or could not be written.
  bool Ring(const std::string& callText);

 private:
  int fd_ = -1;
};

}  // namespace test_support
