#include "dialogs/paging_settings_dialog.h"

#include "callerid/decode_fields.h"
#include "dialogs/dialog_fields.h"
#include "paging/compose_page.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr unsigned kHelpTopic = 200;
constexpr const char* kSampleNumber = "555-123-4567";
constexpr const char* kSampleTimeCode = "1926";

// The settings the dialog opened with, put back by Cancel: the fields change
// as they are typed (the samples follow them), the forward flags only on OK
// or Save. Nothing else changes settings while the modal dialog is open.
SettingsRecord PagingBackup{};
// Set once Cancel or the close box starts putting the backup back: the text
// fields' last notifications are no longer taken.
bool dialogClosing = false;

// The samples show "-" where the page itself sends "*".
void ShowSample(HWND dialog, int id, std::string_view number) {
  const std::string separator = Settings.DashesOn != 0 ? "-" : "";
  SetDlgItemText(dialog, id, ComposePageDigits(Settings, std::string(number), kSampleTimeCode, separator));
}

void ShowAllSamples(HWND dialog) {
  ShowSample(dialog, IDC_SAMPLE_NORMAL, kSampleNumber);
  ShowSample(dialog, IDC_SAMPLE_OUT, callerid::kOutOfArea);
  ShowSample(dialog, IDC_SAMPLE_PRIVATE, callerid::kPrivate);
}

// Prefix and Postscript mean nothing without a forward code.
void EnablePlacement(HWND dialog) {
  const bool code = Settings.ForwardCode[0] != '\0';
  EnableWindow(GetDlgItem(dialog, IDC_PREFIX), code);
  EnableWindow(GetDlgItem(dialog, IDC_POSTSCRIPT), code);
}

void SetField(HWND dialog, int id, const char* text, int maxChars) {
  Edit_LimitText(GetDlgItem(dialog, id), maxChars);
  SetDlgItemText(dialog, id, text);
}

void SetNumberField(HWND dialog, int id, std::int16_t value) {
  Edit_LimitText(GetDlgItem(dialog, id), 5);
  SetDlgItemUInt(dialog, id, value);
}

void Open(HWND dialog) {
  dialogClosing = false;
  PagingBackup = Settings;
  CheckDlgButton(dialog, IDC_AREA_CODE_ON, Settings.AreaCodeOn != 0);
  CheckDlgButton(dialog, IDC_DASHES_ON, Settings.DashesOn != 0);
  CheckDlgButton(dialog, IDC_FRWD_LOCAL, Settings.FrwdLocal != 0);
  CheckDlgButton(dialog, IDC_FRWD_OUT, Settings.FrwdOut != 0);
  CheckDlgButton(dialog, IDC_FRWD_PRIVATE, Settings.FrwdPrivate != 0);
  SetField(dialog, IDC_PAGER_NUMBER, Settings.PagerNo, sizeof Settings.PagerNo - 1);
  SetField(dialog, IDC_FORWARD_CODE, Settings.ForwardCode, sizeof Settings.ForwardCode - 1);
  SetField(dialog, IDC_OUT_CODE, Settings.OutCode, sizeof Settings.OutCode - 1);
  SetField(dialog, IDC_PRIVATE_CODE, Settings.PrivateCode, sizeof Settings.PrivateCode - 1);
  SetNumberField(dialog, IDC_PAGING_DELAY, Settings.PagingDelay);
  SetNumberField(dialog, IDC_FORWARDING_DELAY, Settings.ForwardingDelay);
  SetNumberField(dialog, IDC_NUMBER_OF_REDIALS, Settings.NumberOfRedials);
  SetNumberField(dialog, IDC_REDIAL_DELAY, Settings.RedialDelay);
  // Another stored value (a hand-edited file) checks neither button; the
  // digits are then laid out as a postscript.
  if (Settings.PreOrPost == 0 || Settings.PreOrPost == 1)
    CheckRadioButton(dialog, IDC_PREFIX, IDC_POSTSCRIPT, IDC_PREFIX + Settings.PreOrPost);
  EnablePlacement(dialog);
  ShowAllSamples(dialog);
}

// A code holds digits only. The first other character empties the code and
// the field (which reports the change again) and puts the focus there.
template <std::size_t N>
bool TakeCode(HWND dialog, int id, char (&code)[N]) {
  const std::string text = GetDlgItemText(dialog, id);
  for (const char c : text) {
    if (c >= '0' && c <= '9') continue;
    MessageBox(dialog, "You may only enter digits in the range 0-9.", "Warning",
               MB_OK | MB_ICONEXCLAMATION);
    code[0] = '\0';
    SetDlgItemText(dialog, id, "");
    SetFocus(GetDlgItem(dialog, id));
    return false;
  }
  CopyFieldText(code, text);
  return true;
}

// The queue and the redials need at least a minute. The field is read as
// the unsigned number it shows, so 40000 stays 40000.
void TakeMinutes(HWND dialog, int id, std::int16_t& minutes) {
  minutes = GetDlgItemUInt16(dialog, id);
  if (minutes != 0) return;
  MessageBox(dialog, "You must enter at least 1.", "Warning", MB_OK | MB_ICONEXCLAMATION);
  minutes = 1;
  SetDlgItemText(dialog, id, "1");
  SetFocus(GetDlgItem(dialog, id));
}

void TakeCheckBoxes(HWND dialog) {
  Settings.AreaCodeOn = IsDlgButtonChecked(dialog, IDC_AREA_CODE_ON) ? 1 : 0;
  Settings.DashesOn = IsDlgButtonChecked(dialog, IDC_DASHES_ON) ? 1 : 0;
  Settings.FrwdLocal = IsDlgButtonChecked(dialog, IDC_FRWD_LOCAL) ? 1 : 0;
  Settings.FrwdOut = IsDlgButtonChecked(dialog, IDC_FRWD_OUT) ? 1 : 0;
  Settings.FrwdPrivate = IsDlgButtonChecked(dialog, IDC_FRWD_PRIVATE) ? 1 : 0;
}

// The remembered copies FrwdLocalTemp and the others are not written here.
bool WritePagingSettings() {
  return WriteSettings(kPagingSection,
                       {"PreOrPost", "AreaCodeOn", "DashesOn", "FrwdLocal", "FrwdOut", "FrwdPrivate",
                        "PagingDelay", "ForwardingDelay", "NumberOfRedials", "RedialDelay", "PagerNo",
                        "ForwardCode", "OutCode", "PrivateCode"});
}

void OnCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_PAGER_NUMBER:
      if (!dialogClosing) CopyFieldText(Settings.PagerNo, GetDlgItemText(dialog, id));
      return;
    case IDC_FORWARD_CODE:
      if (dialogClosing) return;
      TakeCode(dialog, id, Settings.ForwardCode);
      EnablePlacement(dialog);
      ShowAllSamples(dialog);
      return;
    case IDC_OUT_CODE:
      if (!dialogClosing && TakeCode(dialog, id, Settings.OutCode))
        ShowSample(dialog, IDC_SAMPLE_OUT, callerid::kOutOfArea);
      return;
    case IDC_PRIVATE_CODE:
      if (!dialogClosing && TakeCode(dialog, id, Settings.PrivateCode))
        ShowSample(dialog, IDC_SAMPLE_PRIVATE, callerid::kPrivate);
      return;
    case IDC_PAGING_DELAY:
      Settings.PagingDelay = GetDlgItemUInt16(dialog, id);
      return;
    case IDC_NUMBER_OF_REDIALS:
      Settings.NumberOfRedials = GetDlgItemUInt16(dialog, id);
      return;
    case IDC_FORWARDING_DELAY:
      TakeMinutes(dialog, id, Settings.ForwardingDelay);
      return;
    case IDC_REDIAL_DELAY:
      TakeMinutes(dialog, id, Settings.RedialDelay);
      return;
    case IDC_PREFIX:
    case IDC_POSTSCRIPT:
      Settings.PreOrPost = static_cast<std::int16_t>(id - IDC_PREFIX);
      CheckRadioButton(dialog, IDC_PREFIX, IDC_POSTSCRIPT, id);
      ShowAllSamples(dialog);
      return;
    case IDC_AREA_CODE_ON:
      Settings.AreaCodeOn = IsDlgButtonChecked(dialog, id) ? 1 : 0;
      ShowSample(dialog, IDC_SAMPLE_NORMAL, kSampleNumber);
      return;
    case IDC_DASHES_ON:
      Settings.DashesOn = IsDlgButtonChecked(dialog, id) ? 1 : 0;
      ShowAllSamples(dialog);
      return;
    case IDOK:
      TakeCheckBoxes(dialog);
      EndDialog(dialog, 0);
      return;
    case IDC_PAGING_SAVE:
      TakeCheckBoxes(dialog);
      if (!WritePagingSettings()) ReportFailedSave(dialog);
      EndDialog(dialog, 0);
      return;
    case IDCANCEL:
      dialogClosing = true;
      Settings = PagingBackup;
      EndDialog(dialog, 0);
      return;
    case IDHELP:
      ShowDialogHelp(dialog, kHelpTopic);
      return;
    default:
      return;  // the forward check boxes wait for OK or Save
  }
}

}  // namespace

LRESULT PAGINGSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;
    case WM_COMMAND:
      OnCommand(dialog, static_cast<int>(wParam));
      return 1;
    case WM_CLOSE:
      OnCommand(dialog, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}
