// The settings dialogs' state as a whole.
#pragma once

// Every global of the settings dialogs as at start.
void ResetDialogsState();
