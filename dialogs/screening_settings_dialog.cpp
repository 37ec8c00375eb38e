/*
 * Shows the screening settings and takes them back on OK or Save. SettingsDialogMessage runs Open
 * when the dialog starts and reaches Take through kButtons. The hold is the one field that can be
 * refused, and it is checked before the first setting changes, so kButtons needs no cancel
 * function.
 */
#include "dialogs/screening_settings_dialog.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 800;
constexpr unsigned kMaxHoldSeconds = 60;

void Open(HWND dialog) {
  const SettingsRecord& s = Settings;
  CheckDlgButton(dialog, IDC_SCREEN_REGEX, s.ScreenRegex != 0);
  CheckDlgButton(dialog, IDC_SCREEN_ONLY_KNOWN, s.OnlyKnown != 0);
  CheckDlgButton(dialog, IDC_SCREEN_BLOCK_WITHHELD, s.BlockWithheld != 0);
  // A stored mode outside 0 to 2, say 7, selects the middle button. Adding the mode to the first
  // button's id needs the three ids to be consecutive, in the order of the modes.
  const int mode = s.ScreenHangUp >= 0 && s.ScreenHangUp <= 2 ? s.ScreenHangUp : 1;
  CheckRadioButton(dialog, IDC_HANG_UP_MARK, IDC_HANG_UP_FAX, IDC_HANG_UP_MARK + mode);
  Edit_LimitText(GetDlgItem(dialog, IDC_HANG_UP_DELAY), 2);
  SetDlgItemUInt(dialog, IDC_HANG_UP_DELAY, s.ScreenHangUpDelay);
}

// The fields into Settings, or false, with the focus on the hold, when it is
// not a number of seconds from 1 to 60.
bool Take(HWND dialog) {
  const unsigned hold = GetDlgItemUInt(dialog, IDC_HANG_UP_DELAY);
  // The field takes two characters, so 61 to 99 can be typed and are refused here, as is 0.
  if (hold == 0 || hold > kMaxHoldSeconds) {
    MessageBox(dialog, "Enter how long the line is held, from 1 to 60 seconds.", "Screening Settings",
               MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, IDC_HANG_UP_DELAY));
    return false;
  }
  SettingsRecord& s = Settings;
  s.ScreenRegex = IsDlgButtonChecked(dialog, IDC_SCREEN_REGEX) ? 1 : 0;
  s.OnlyKnown = IsDlgButtonChecked(dialog, IDC_SCREEN_ONLY_KNOWN) ? 1 : 0;
  s.BlockWithheld = IsDlgButtonChecked(dialog, IDC_SCREEN_BLOCK_WITHHELD) ? 1 : 0;
  // The middle button is not asked for: mode 1 is what remains when neither the first nor the last
  // is checked.
  s.ScreenHangUp = IsDlgButtonChecked(dialog, IDC_HANG_UP_MARK)  ? 0
                   : IsDlgButtonChecked(dialog, IDC_HANG_UP_FAX) ? 2
                                                                 : 1;
  s.ScreenHangUpDelay = static_cast<std::int16_t>(hold);
  return true;
}

constexpr SettingsButtons kButtons{IDC_SCREENING_SAVE,
                                   kHelpTopic,
                                   Take,
                                   [] { return settings::WriteSection(settings::kScreeningSection); },
                                   nullptr,
                                   1};

}  // namespace

LRESULT SCREENINGSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  return SettingsDialogMessage(dialog, message, wParam, Open, kButtons);
}
