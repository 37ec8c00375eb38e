// Runs the programs a user names for calls, on Qt's processes, without a
// shell: a few at once, the rest waiting in a bounded queue, each with a
// time limit (then asked to stop, then killed). Their standard output and
// error, and every trouble (a program missing, not executable, failing,
// hanging, a call that found the queue full), go to a bounded file; each
// trouble is also told to the report callback, for the status line. Nothing
// here waits: a program's end, output and time limit come through the event
// loop, so the monitor goes on with its calls whatever the programs do, and
// an idle runner costs nothing.
#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTimer;

namespace app {

struct ProgramJob {
  std::string setting;             // "OnCall": named in every report
  std::vector<std::string> words;  // the program and its arguments
  std::string input;               // its standard input, closed after
  std::string about;               // what it runs for, e.g. "the call of 03:04 pm from 407-555-1212"
};

struct ProgramLimits {
  std::size_t maxRunning = 4;
  std::size_t maxWaiting = 32;
  int timeLimitMs = 30000;
  int stopGraceMs = 5000;                   // after the stop asked for, until the kill
  std::size_t maxOutputPerRun = 16 * 1024;  // kept of one run's output; the rest is read and dropped
  std::uintmax_t maxLogBytes = 256 * 1024;
};

class ProgramRunner {
 public:
  using Report = std::function<void(const std::string&)>;
  // logPath: the bounded file; report: told each trouble in a line of text.
  ProgramRunner(std::string logPath, Report report, ProgramLimits limits = {});
  // Kills what still runs: the monitor is going away.
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  void setLimits(const ProgramLimits& limits) { limits_ = limits; }
  void run(ProgramJob job);
  std::size_t running() const { return running_.size(); }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  struct Running;
  void start(ProgramJob job);
  void finish(Running* run, const std::string& outcome, bool trouble);
  void startWaiting();
  void note(const std::string& text);

  std::string logPath_;
  Report report_;
  ProgramLimits limits_;
  std::deque<ProgramJob> waiting_;
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<std::unique_ptr<Running>> ended_;                     // gone at the loop's next turn
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();  // ends deferred work with the runner
  std::string lastLogError_;                                        // told once, not at every call
};

}  // namespace app
