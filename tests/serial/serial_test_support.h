// Fixtures for the serial tests: pseudo-terminals standing in for modems, a
// private VANTU.INI, and a recorder for what the serial layer asks of the UI.
#pragma once

#include "serial/ui_seam.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// A pseudo-terminal: the test holds the master (the modem's side); the
// program opens the slave through its path.
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  // Reads what the program sent until count bytes arrived or timeoutMs
  // passed without any, and returns it (the bound only guards a broken test).
  std::string read(std::size_t count, int timeoutMs = 5000);
  // What else arrives within a short quiet time.
  std::string readRest() { return read(4096, 200); }
  void write(const std::string& bytes);
  void closeMaster();

 private:
  int master_ = -1;
  std::string slavePath_;
};

// Points XDG_CONFIG_HOME at a fresh folder for the test's lifetime.
class TempConfig {
 public:
  TempConfig();
  ~TempConfig();
  const std::string& dir() const { return dir_; }
  // Replaces VANTU.INI with this text.
  void writeIni(const std::string& text) const;

 private:
  std::string dir_;
  std::string oldValue_;
  bool hadOldValue_ = false;
};

struct ShownBox {
  serial::OwnerWindow owner;
  std::string text;
  std::string caption;
  unsigned flags;
  bool operator==(const ShownBox&) const = default;
};

// Installs a UI seam that records message boxes and descriptor watches, and
// a clock the test sets; restores an empty seam on destruction.
class UiRecorder {
 public:
  UiRecorder();
  ~UiRecorder();
  static std::vector<ShownBox> boxes;
  static std::vector<int> watched;
  static std::vector<int> unwatched;
  static std::vector<std::uint32_t> wakes;
  static std::uint32_t now;
};

// Tokens standing for windows.
inline serial::OwnerWindow const kMainWindow = reinterpret_cast<serial::OwnerWindow>(0x1000);
inline serial::OwnerWindow const kDialog = reinterpret_cast<serial::OwnerWindow>(0x2000);

// Waits until fd is readable (bounded), true when it is.
bool WaitReadable(int fd, int timeoutMs = 5000);

}  // namespace test_support
