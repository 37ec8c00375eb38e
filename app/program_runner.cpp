/*
 * Starts each job as a child process, queues it while the running ones fill their limit, and
 * refuses it once the queue is full too. Signals of the process and of a one-shot timer lead to
 * finish(), which writes the run's log entry and reports a trouble. finish() may run inside such a
 * signal, so it only sets the run aside; a deferred call then deletes it and starts waiting jobs.
 * The handlers hold plain pointers to their run, so it must outlive its connections.
 */
#include "app/program_runner.h"

#include "app/local_time.h"
#include "app/program_log.h"

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace app {

struct ProgramRunner::Running {
  ProgramJob job;
  std::unique_ptr<QProcess> process;
  std::unique_ptr<QTimer> limit;
  std::string output;
  bool outputCut = false;
  bool stopAsked = false;
  // Set by the first finish(), or by the destructor; later calls to finish() for the run then do
  // nothing.
  bool done = false;
};

namespace {

std::string Named(const ProgramJob& job) { return job.setting + " program " + job.words.front(); }

// The status line has room for little: the program's file name and what
// happened; the file says the rest.
std::string Brief(const ProgramJob& job, const std::string& outcome) {
  const std::string& program = job.words.front();
  return job.setting + " program " + program.substr(program.rfind('/') + 1) + " " + outcome;
}

}  // namespace

ProgramRunner::ProgramRunner(std::string logPath, Report report, ProgramLimits limits)
    : logPath_(std::move(logPath)), report_(std::move(report)), limits_(limits) {}

ProgramRunner::~ProgramRunner() {
  for (auto& run : running_) {
    run->done = true;  // no reports from the kill
    run->process->disconnect();
    run->process->kill();
    run->process->waitForFinished(1000);
  }
}

void ProgramRunner::run(ProgramJob job) {
  // Named() and Brief() call words.front(), which needs at least one word.
  if (job.words.empty()) return;
  if (running_.size() < limits_.maxRunning) {
    start(std::move(job));
    return;
  }
  if (waiting_.size() >= limits_.maxWaiting) {
    const std::string outcome = "not run: " + std::to_string(waiting_.size()) + " runs already wait";
    note(LocalTimeNow("%m/%d/%Y %H:%M:%S") + " " + Named(job) + " for " + job.about + " " + outcome + "\n");
    report_(Brief(job, outcome));
    return;
  }
  waiting_.push_back(std::move(job));
}

void ProgramRunner::start(ProgramJob job) {
  auto run = std::make_unique<Running>();
  Running* raw = run.get();
  run->job = std::move(job);
  run->process = std::make_unique<QProcess>();
  run->limit = std::make_unique<QTimer>();
  QProcess* process = run->process.get();
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setProgram(QString::fromStdString(run->job.words.front()));
  QStringList arguments;
  for (std::size_t i = 1; i < run->job.words.size(); ++i)
    arguments << QString::fromStdString(run->job.words[i]);
  process->setArguments(arguments);

  QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, raw] {
    const QByteArray bytes = raw->process->readAllStandardOutput();
    // The inner min keeps the unsigned subtraction from wrapping if setLimits() has lowered the
    // limit meanwhile. With 16384 allowed and 16000 kept, room is 384: a chunk of 1000 bytes gives
    // 384 and marks the output as cut.
    const std::size_t room = limits_.maxOutputPerRun - std::min(limits_.maxOutputPerRun, raw->output.size());
    raw->output.append(bytes.constData(), std::min(room, static_cast<std::size_t>(bytes.size())));
    if (static_cast<std::size_t>(bytes.size()) > room) raw->outputCut = true;
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [this, raw](QProcess::ProcessError error) {
    // A program that ran and then crashed or timed out ends in finished.
    if (error != QProcess::FailedToStart) return;
    finish(raw, "cannot be started: " + raw->process->errorString().toStdString(), true);
  });
  QObject::connect(process, &QProcess::finished, process, [this, raw](int status, QProcess::ExitStatus how) {
    const int seconds = limits_.timeLimitMs / 1000;
    // Tested first, since a program ended by terminate() or kill() can also show up as a crash or
    // a nonzero status.
    if (raw->stopAsked)
      finish(raw, "did not end within " + std::to_string(seconds) + " s and was stopped", true);
    else if (how == QProcess::CrashExit)
      finish(raw, "crashed", true);
    else if (status != 0)
      finish(raw, "failed with exit status " + std::to_string(status), true);
    else
      finish(raw, "ended", false);
  });
  run->limit->setSingleShot(true);
  QObject::connect(run->limit.get(), &QTimer::timeout, run->limit.get(), [this, raw] {
    // One timer serves twice: with the default limits it asks the program to stop after 30 s and,
    // started again here, kills it 5 s later.
    if (!raw->stopAsked) {
      raw->stopAsked = true;
      raw->process->terminate();
      raw->limit->start(limits_.stopGraceMs);
    } else {
      raw->process->kill();
    }
  });
  // The run is listed and its timer started before the process, because a failed start can call
  // finish() from within process->start(), and finish() looks for the run in running_ and stops
  // the timer.
  running_.push_back(std::move(run));
  raw->limit->start(limits_.timeLimitMs);
  process->start(QIODevice::ReadWrite);
  if (raw->done) return;  // it could not start, and is gone
  process->write(raw->job.input.data(), static_cast<qint64>(raw->job.input.size()));
  // The channel closes only after the buffered input is written, so the program can read all of it
  // and then meets end of file.
  process->closeWriteChannel();
}

void ProgramRunner::finish(Running* run, const std::string& outcome, bool trouble) {
  if (run->done) return;
  run->done = true;
  run->limit->stop();
  const QByteArray rest = run->process->readAllStandardOutput();
  // Output not read by the handler yet is kept whole or not at all: after 16000 of 16384 bytes,
  // 300 more are added, but 500 are dropped and marked as cut.
  if (run->output.size() + static_cast<std::size_t>(rest.size()) <= limits_.maxOutputPerRun)
    run->output.append(rest.constData(), static_cast<std::size_t>(rest.size()));
  else if (!rest.isEmpty())
    run->outputCut = true;
  const std::string head = Named(run->job) + " for " + run->job.about + " " + outcome;
  std::string text = LocalTimeNow("%m/%d/%Y %H:%M:%S") + " " + head + "\n" + run->output;
  if (!run->output.empty() && run->output.back() != '\n') text += '\n';
  if (run->outputCut) text += "[the rest of its output was not kept]\n";
  note(text);
  if (trouble) report_(Brief(run->job, outcome));
  // Its process's own signal may be being handled, or start() may still be
  // below on the stack: the run goes once control is back in the loop.
  const auto found = std::find_if(running_.begin(), running_.end(),
                                  [run](const std::unique_ptr<Running>& r) { return r.get() == run; });
  if (found != running_.end()) {
    run->process->disconnect();
    run->limit->disconnect();
    ended_.push_back(std::move(*found));
    running_.erase(found);
  }
  QTimer::singleShot(0, context_.get(), [this] {
    ended_.clear();
    startWaiting();
  });
}

void ProgramRunner::startWaiting() {
  // A job that cannot be started may leave running_ within start() already; the loop then goes on
  // to the next.
  while (running_.size() < limits_.maxRunning && !waiting_.empty()) {
    ProgramJob job = std::move(waiting_.front());
    waiting_.pop_front();
    start(std::move(job));
  }
}

void ProgramRunner::note(const std::string& text) {
  const std::string error = AppendProgramLog(logPath_, text, limits_.maxLogBytes);
  if (!error.empty() && error != lastLogError_) report_(error);
  // A successful write sets this to "", so the same error is told again if it returns later.
  lastLogError_ = error;
}

}  // namespace app
