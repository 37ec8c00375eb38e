// The settings dialogs' state as a whole.
#pragma once

namespace dialogs {

// Every global of the settings dialogs as at start.
void ResetDialogsState();

}  // namespace dialogs
