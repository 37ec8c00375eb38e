/*
 * Carries a close signal from its handler to the main loop through a pipe: one byte written makes
 * the pipe readable, which requests the stop that CloseForStop then acts on.
 */
#include "app/close_signals.h"

#include "app/stop_save.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

using namespace app;

namespace {

int SignalPipe[2] = {-1, -1};

void OnCloseSignal(int /*signal*/) {
  // The write may change errno while the interrupted code is about to read it.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(SignalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void app::InstallCloseSignals() {
  if (SignalPipe[0] >= 0) return;
  // Non-blocking, so a full pipe cannot stall the handler and the emptying read ends once nothing
  // is left.
  if (pipe2(SignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void app::WatchCloseSignals() { RequestStopWhenReadable(SignalPipe[0]); }

void app::ResetCloseSignals() {
  if (SignalPipe[0] < 0) return;
  char bytes[64];
  while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool app::CloseForStop(HWND mainWindow) {
  if (!StopRequested() || !IsWindow(mainWindow)) return false;
  SaveRowsBeforeStop(mainWindow);
  DestroyWindow(mainWindow);
  return true;
}
