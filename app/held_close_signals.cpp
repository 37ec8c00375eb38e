/*
 * Blocks and unblocks SIGTERM and SIGINT in the calling thread; one that arrives while blocked
 * stays pending until it is let through.
 */
#include "app/held_close_signals.h"

#include <signal.h>

namespace {

sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void app::HoldCloseSignals() {
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void app::LetCloseSignalsThrough() {
  const sigset_t set = CloseSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
