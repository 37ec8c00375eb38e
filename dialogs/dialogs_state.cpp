/*
 * Chains the reset of the shared warning state with those of the general, modem and paging
 * dialogs.
 */
#include "dialogs/dialogs_state.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/general_settings_dialog.h"
#include "dialogs/modem_settings_dialog.h"
#include "dialogs/paging_settings_dialog.h"

namespace dialogs {

void ResetDialogsState() {
  ResetDialogFields();
  ResetGeneralSettingsDialog();
  ResetModemSettingsDialog();
  ResetPagingSettingsDialog();
}

}  // namespace dialogs
