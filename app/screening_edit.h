// The Caller menu's commands on the call selected in the list: its number
// added to the block list, the allow list or the phone book, and the last of
// these taken back. Each change rewrites its file whole and atomically, the
// user's lines kept as they are, and is in force at once.
#pragma once

#include "platform/window.h"

namespace app {

// Carries out IDM_BLOCK_CALLER, IDM_ALLOW_CALLER, IDM_ADD_TO_PHONE_BOOK or
// IDM_UNDO_SCREENING; false for any other command.
bool OnScreeningCommand(HWND mainWindow, int command);

// The Undo item says what it takes back, or is greyed.
void ShowScreeningUndo(HWND mainWindow);

// Forgets what Undo would take back: for a fresh start in tests.
void ResetScreeningEdits();

}  // namespace app
