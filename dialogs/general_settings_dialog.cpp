#include "dialogs/general_settings_dialog.h"

#include "desktop/autostart.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "numbers/country_names.h"
#include "numbers/line_country.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 400;

// The choices of size, contents and seconds while the dialog is open; the
// check boxes are read only when it is accepted.
std::int16_t pendingBoxSize = 0;
std::int16_t pendingBoxIncludes = 0;
std::int16_t pendingDisplayDelay = 0;
std::string pendingCountry;

// The seconds are checked when the field is left with a changed text and
// when the dialog is confirmed: a value the setting cannot hold is refused.
std::string checkedDelayText;

// The small box always shows date, time, number and name, so with Small the
// other content choices are greyed out.
void EnableContentChoices(HWND dialog, bool enable) {
  for (int id = IDC_INCLUDE_NUMBER_NAME; id <= IDC_INCLUDE_NAME; ++id)
    EnableWindow(GetDlgItem(dialog, id), enable);
}

// A value outside a group's range (a hand-edited file) checks no button and
// is kept until the user picks one.
void CheckChoice(HWND dialog, int firstId, int lastId, int value) {
  const int id = firstId + value;
  CheckRadioButton(dialog, firstId, lastId, value >= 0 && id <= lastId ? id : 0);
}

void ChooseSmall(HWND dialog) {
  pendingBoxSize = 0;
  CheckRadioButton(dialog, IDC_SIZE_SMALL, IDC_SIZE_LARGE, IDC_SIZE_SMALL);
  pendingBoxIncludes = 0;
  CheckRadioButton(dialog, IDC_INCLUDE_ALL, IDC_INCLUDE_NAME, IDC_INCLUDE_ALL);
  EnableContentChoices(dialog, false);
}

// The list's first entry leaves the country to the locale and names what
// that gives now; the others are the countries by name. A code no country
// has (a hand-edited file) selects nothing and is kept unless one is picked.
void FillCountries(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_COUNTRY);
  const std::string fromLocale =
      numbers::LocaleTerritory(std::getenv("LC_ALL"), std::getenv("LC_TELEPHONE"), std::getenv("LANG"));
  ComboBox_AddString(list, "As the Desktop Is Set (" +
                               numbers::CountryName(fromLocale.empty() ? std::string(numbers::kDefaultCountry)
                                                                       : fromLocale) +
                               ")");
  const std::string stored = Settings.Country;
  const std::string known = numbers::KnownCountry(stored);
  int selected = stored.empty() ? 0 : -1;
  for (const numbers::CountryChoice& country : numbers::CountryChoices()) {
    const int index = ComboBox_AddString(list, country.name);
    if (country.code == known) selected = index;
  }
  ComboBox_SetCurSel(list, selected);
  pendingCountry = stored;
}

void CountryPicked(HWND dialog) {
  const int index = ComboBox_GetCurSel(GetDlgItem(dialog, IDC_COUNTRY));
  const auto& countries = numbers::CountryChoices();
  if (index == 0) pendingCountry.clear();
  if (index > 0 && static_cast<std::size_t>(index) <= countries.size())
    pendingCountry = countries[index - 1].code;
}

void Open(HWND dialog) {
  CheckDlgButton(dialog, IDC_INCOMING_BOX_ON, Settings.IncomingBoxOn != 0);
  CheckDlgButton(dialog, IDC_LOG_PAGING_EVENTS, Settings.LogPagingEvents != 0);
  CheckDlgButton(dialog, IDC_AUTO_SAVE_LOG, Settings.AutoSaveLog != 0);
  CheckDlgButton(dialog, IDC_DESKTOP_NOTIFICATIONS, Settings.Notifications != 0);
  CheckDlgButton(dialog, IDC_KEEP_IN_TRAY, Settings.KeepInTray != 0);
  CheckDlgButton(dialog, IDC_START_AT_LOGIN, desktop::AutostartEntryExists());
  Edit_LimitText(GetDlgItem(dialog, IDC_DISPLAY_DELAY), 5);
  SetDlgItemUInt(dialog, IDC_DISPLAY_DELAY, Settings.DisplayDelay);
  pendingDisplayDelay = Settings.DisplayDelay;
  checkedDelayText = GetDlgItemText(dialog, IDC_DISPLAY_DELAY);
  // With Small and another content choice in the file, that choice shows
  // checked though greyed, and is kept unless the user picks another.
  if (Settings.BoxSize == 0) ChooseSmall(dialog);
  CheckChoice(dialog, IDC_SIZE_SMALL, IDC_SIZE_LARGE, Settings.BoxSize);
  pendingBoxSize = Settings.BoxSize;
  CheckChoice(dialog, IDC_INCLUDE_ALL, IDC_INCLUDE_NAME, Settings.BoxIncludes);
  pendingBoxIncludes = Settings.BoxIncludes;
  FillCountries(dialog);
}

void TakeCheckBoxes(HWND dialog) {
  Settings.IncomingBoxOn = IsDlgButtonChecked(dialog, IDC_INCOMING_BOX_ON) ? 1 : 0;
  Settings.LogPagingEvents = IsDlgButtonChecked(dialog, IDC_LOG_PAGING_EVENTS) ? 1 : 0;
  Settings.AutoSaveLog = IsDlgButtonChecked(dialog, IDC_AUTO_SAVE_LOG) ? 1 : 0;
  Settings.Notifications = IsDlgButtonChecked(dialog, IDC_DESKTOP_NOTIFICATIONS) ? 1 : 0;
  Settings.KeepInTray = IsDlgButtonChecked(dialog, IDC_KEEP_IN_TRAY) ? 1 : 0;
}

// The autostart entry is a file of the desktop's, not a setting: OK and Save
// alike write or remove it at once.
void ApplyStartAtLogin(HWND dialog) {
  const bool wanted = IsDlgButtonChecked(dialog, IDC_START_AT_LOGIN);
  if (wanted == desktop::AutostartEntryExists()) return;
  std::string error;
  const bool done =
      wanted ? desktop::WriteAutostartEntry(desktop::RunningProgramPath(), desktop::StartedLog(), &error)
             : desktop::RemoveAutostartEntry(&error);
  if (!done) MessageBox(dialog, error, "Error", MB_OK | MB_ICONEXCLAMATION);
}

// A program in a build folder is no lasting thing to start at login: said
// when the box is checked, and the entry is still written if the user keeps it.
void WarnIfNotInstalled(HWND dialog) {
  if (!IsDlgButtonChecked(dialog, IDC_START_AT_LOGIN)) return;
  const std::string program = desktop::RunningProgramPath();
  const std::string build = desktop::BuildFolderOf(program);
  if (build.empty()) return;
  WarnAboutField(dialog, IDC_START_AT_LOGIN,
                 "This Vantu is not installed: it runs from the build folder " + build +
                     ". At login the desktop would start " + program +
                     " as long as that build is there. Install Vantu and check this box in the installed "
                     "Vantu to start it at login.");
}

void Apply(HWND dialog) {
  TakeCheckBoxes(dialog);
  ApplyStartAtLogin(dialog);
  Settings.BoxSize = pendingBoxSize;
  Settings.BoxIncludes = pendingBoxIncludes;
  Settings.DisplayDelay = pendingDisplayDelay;
  CopyFieldText(Settings.Country, pendingCountry);
}

bool DelayPasses(HWND dialog) {
  checkedDelayText = GetDlgItemText(dialog, IDC_DISPLAY_DELAY);
  return CheckNotTooLarge(dialog, IDC_DISPLAY_DELAY, 0);
}

void DelayLeft(HWND dialog) {
  if (FocusWentToCancelOrHelp(dialog) || GetDlgItemText(dialog, IDC_DISPLAY_DELAY) == checkedDelayText)
    return;
  DelayPasses(dialog);
}

// Save writes every key of the section, every time, in the table's order.
constexpr SettingsButtons kButtons{IDC_GENERAL_SAVE, kHelpTopic,
                                   [](HWND dialog) {
                                     if (!DelayPasses(dialog)) return false;
                                     Apply(dialog);
                                     return true;
                                   },
                                   [] { return settings::WriteSection(settings::kGeneralSection); }};

void OnCommand(HWND dialog, int id, LPARAM notification) {
  if (WarningOpen()) return;  // a click or a leaving that came before the box
  if (id == IDC_DISPLAY_DELAY) {
    if (notification == EN_KILLFOCUS) DelayLeft(dialog);
    // Empty or too large, the seconds keep their last value until the check.
    const unsigned long seconds = GetDlgItemNumber(dialog, id);
    if (notification == EN_CHANGE && seconds <= kLargestSetting)
      pendingDisplayDelay = static_cast<std::int16_t>(static_cast<std::uint16_t>(seconds));
    return;
  }
  switch (id) {
    case IDC_COUNTRY:
      if (notification == CBN_SELCHANGE) CountryPicked(dialog);
      return;
    case IDC_SIZE_SMALL:
      ChooseSmall(dialog);
      return;
    case IDC_SIZE_MEDIUM:
    case IDC_SIZE_LARGE:
      pendingBoxSize = static_cast<std::int16_t>(id - IDC_SIZE_SMALL);
      CheckRadioButton(dialog, IDC_SIZE_SMALL, IDC_SIZE_LARGE, id);
      EnableContentChoices(dialog, true);
      return;
    case IDC_INCLUDE_ALL:
    case IDC_INCLUDE_NUMBER_NAME:
    case IDC_INCLUDE_NUMBER:
    case IDC_INCLUDE_NAME:
      pendingBoxIncludes = static_cast<std::int16_t>(id - IDC_INCLUDE_ALL);
      CheckRadioButton(dialog, IDC_INCLUDE_ALL, IDC_INCLUDE_NAME, id);
      return;
    case IDC_START_AT_LOGIN:
      WarnIfNotInstalled(dialog);
      return;
    default:
      OnSettingsButton(dialog, id, kButtons);
      return;
  }
}

}  // namespace

LRESULT GENERALSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;  // the focus goes to the first control, "Display Incoming Call Box"
    case WM_COMMAND:
      OnCommand(dialog, static_cast<int>(wParam), lParam);
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

void dialogs::ResetGeneralSettingsDialog() {
  pendingBoxSize = pendingBoxIncludes = pendingDisplayDelay = 0;
  checkedDelayText.clear();
  pendingCountry.clear();
}
