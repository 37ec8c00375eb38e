// The main window's side of [Programs]: the OnCall program run for each call
// with NCID's module input on its standard input (so NCID's own output
// modules and scripts written for them run unchanged), at the ring OnRing
// names, through one ProgramRunner. Blocked calls run it too, as type HUP:
// NCID's client hands its modules the calls its server hung up, and each
// module's own list of types says whether it acts on them.
#pragma once

#include "network/ncid_lines.h"

namespace app {

// The call in CallRecord, with its fields as NCID's clients are told them
// (call): the program runs now, or is held for its ring.
void RunProgramForCall(const network::NcidCall& call, bool blocked);

// Ring ring of the current call, 0 once its ringing has stopped: a held call
// whose ring this is runs the program now. From the modem's rings and an
// NCID server's alike.
void ProgramsHearRing(int ring);

// The programs still running are killed, nothing is held: as at start.
void ResetProgramsLink();

}  // namespace app
