#include "dialogs/paging_settings_dialog.h"

#include "callerid/decode_fields.h"
#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "paging/compose_page.h"
#include "paging/dial_pager.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 200;
constexpr const char* kSampleNumber = "555-123-4567";
constexpr const char* kSampleTimeCode = "1926";

// The values the dialog's fields change as they are typed (the samples
// follow them), as they were when it opened: Cancel puts back these and
// nothing else. The forward flags are taken only on OK or Save, and the rest
// of Vantu (the tray's paging switch) may change other settings meanwhile.
struct PagingBackupValues {
  std::int16_t PreOrPost, PagingDelay, ForwardingDelay, NumberOfRedials, RedialDelay, AreaCodeOn, DashesOn;
  char PagerNo[sizeof Settings.PagerNo];
  char ForwardCode[sizeof Settings.ForwardCode];
  char OutCode[sizeof Settings.OutCode];
  char PrivateCode[sizeof Settings.PrivateCode];
};
PagingBackupValues PagingBackup{};

// Copies the backed-up fields between Settings and the backup, either way.
template <typename From, typename To>
void CopyPagingFields(const From& from, To& to) {
  to.PreOrPost = from.PreOrPost;
  to.PagingDelay = from.PagingDelay;
  to.ForwardingDelay = from.ForwardingDelay;
  to.NumberOfRedials = from.NumberOfRedials;
  to.RedialDelay = from.RedialDelay;
  to.AreaCodeOn = from.AreaCodeOn;
  to.DashesOn = from.DashesOn;
  std::memcpy(to.PagerNo, from.PagerNo, sizeof to.PagerNo);
  std::memcpy(to.ForwardCode, from.ForwardCode, sizeof to.ForwardCode);
  std::memcpy(to.OutCode, from.OutCode, sizeof to.OutCode);
  std::memcpy(to.PrivateCode, from.PrivateCode, sizeof to.PrivateCode);
}

// Set once Cancel or the close box starts putting the backup back: the text
// fields' last notifications are no longer taken.
bool dialogClosing = false;

// The fields checked when the focus leaves them or the dialog is confirmed,
// in the order they sit in the dialog: a confirm warns about the first that
// fails, one box at a time.
constexpr int kCheckedFields[] = {IDC_PAGER_NUMBER, IDC_NUMBER_OF_REDIALS, IDC_REDIAL_DELAY,
                                  IDC_FORWARDING_DELAY, IDC_PAGING_DELAY};
// Per field, the text its check last ran on (a field left unchanged is not
// checked again until the confirm) and the text its warning was shown for
// (a warning that leaves the value as it is comes once for each text).
std::map<int, std::string> checkedText;
std::map<int, std::string> warnedText;
// Code fields whose check came while a warning was open, run after it.
std::set<int> waitingCodes;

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
  CopyPagingFields(Settings, PagingBackup);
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
  checkedText.clear();
  warnedText.clear();
  waitingCodes.clear();
  for (const int id : kCheckedFields) checkedText[id] = GetDlgItemText(dialog, id);
}

// A code holds digits only. The first other character empties the code and
// the field (which reports the change again) and puts the focus there.
template <std::size_t N>
bool TakeCode(HWND dialog, int id, char (&code)[N]) {
  const std::string text = GetDlgItemText(dialog, id);
  for (const char c : text) {
    if (c >= '0' && c <= '9') continue;
    code[0] = '\0';
    WarnAboutField(dialog, id, "You may only enter digits in the range 0-9.");
    SetDlgItemText(dialog, id, "");
    return false;
  }
  CopyFieldText(code, text);
  return true;
}

// A number field acts on its setting as it is typed, but only with a value
// the setting can hold: while the text is empty or too large the setting
// keeps its last value, and the check says so when the field is left.
void TakeNumber(HWND dialog, int id, std::int16_t& setting, unsigned long smallest) {
  const unsigned long value = GetDlgItemNumber(dialog, id);
  if (value >= smallest && value <= kLargestSetting)
    setting = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// The queue and the redials need at least a minute.
bool CheckMinutes(HWND dialog, int id, std::int16_t& minutes) {
  if (!CheckNotTooLarge(dialog, id, 1)) return false;
  if (GetDlgItemNumber(dialog, id) != 0) return true;
  minutes = 1;
  SetDlgItemText(dialog, id, "1");
// GCC 12 warns of an overlap in the inlined copy of this short literal, a
// false positive of its -Wrestrict (GCC bug 105651).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  checkedText[id] = "1";
#pragma GCC diagnostic pop
  WarnAboutField(dialog, id, "You must enter at least 1.");
  return false;
}

// A warning that leaves the value as the user typed it, once for each text.
bool WarnOnce(HWND dialog, int id, const std::string& text, const std::string& warning) {
  if (warnedText.count(id) != 0 && warnedText[id] == text) return true;
  warnedText[id] = text;
  WarnAboutField(dialog, id, warning);
  return false;
}

bool CheckPagingDelay(HWND dialog) {
  if (!CheckNotTooLarge(dialog, IDC_PAGING_DELAY, 0)) return false;
  const unsigned long seconds = GetDlgItemNumber(dialog, IDC_PAGING_DELAY);
  if (seconds <= paging::kMaxPagingDelaySeconds) return true;
  const std::string bound = std::to_string(paging::kMaxPagingDelaySeconds);
  return WarnOnce(dialog, IDC_PAGING_DELAY, GetDlgItemText(dialog, IDC_PAGING_DELAY),
                  "Vantu waits at most " + bound +
                      " seconds between dialing the pager and keying in the digits, so a Paging "
                      "Delay of " +
                      std::to_string(seconds) + " seconds will wait " + bound + " seconds.");
}

// An empty number means no pager; any other text must have something to dial.
bool CheckPagerNumber(HWND dialog) {
  const std::string text = GetDlgItemText(dialog, IDC_PAGER_NUMBER);
  if (text.empty()) return true;
  if (paging::PagerNumberIsBlank(text.c_str()))
    return WarnOnce(dialog, IDC_PAGER_NUMBER, text,
                    "The pager number \"" + text + "\" has no digit to dial, so no page can be sent.");
  std::string dropped;
  for (const char c : text)
    if (paging::PagerDialText(std::string(1, c).c_str()).empty() && dropped.find(c) == std::string::npos)
      dropped += c;
  if (dropped.empty()) return true;
  return WarnOnce(dialog, IDC_PAGER_NUMBER, text,
                  "These characters of the pager number will not be dialed: " + dropped +
                      "\nOnly digits, spaces, * # , ( ) - and the dial modifiers W P T @ ! are dialed.");
}

bool CheckField(HWND dialog, int id) {
  checkedText[id] = GetDlgItemText(dialog, id);
  switch (id) {
    case IDC_PAGER_NUMBER:
      return CheckPagerNumber(dialog);
    case IDC_NUMBER_OF_REDIALS:
      return CheckNotTooLarge(dialog, id, 0);
    case IDC_REDIAL_DELAY:
      return CheckMinutes(dialog, id, Settings.RedialDelay);
    case IDC_FORWARDING_DELAY:
      return CheckMinutes(dialog, id, Settings.ForwardingDelay);
    case IDC_PAGING_DELAY:
      return CheckPagingDelay(dialog);
    default:
      return true;
  }
}

// The focus left a field: it is checked when its text changed since its
// last check, unless the user is on the way to Cancel or Help.
void FieldLeft(HWND dialog, int id) {
  if (WarningOpen() || FocusWentToCancelOrHelp(dialog)) return;
  const auto last = checkedText.find(id);
  if (last != checkedText.end() && last->second == GetDlgItemText(dialog, id)) return;
  CheckField(dialog, id);
}

// OK and Save go through only when every field passes, warned about in
// field order, one at a time.
bool AllFieldsPass(HWND dialog) {
  for (const int id : kCheckedFields)
    if (!CheckField(dialog, id)) return false;
  return true;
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
  return settings::WriteSettings(
      settings::kPagingSection, {"PreOrPost", "AreaCodeOn", "DashesOn", "FrwdLocal", "FrwdOut", "FrwdPrivate",
                                 "PagingDelay", "ForwardingDelay", "NumberOfRedials", "RedialDelay",
                                 "PagerNo", "ForwardCode", "OutCode", "PrivateCode"});
}

void OnText(HWND dialog, int id) {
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
      TakeNumber(dialog, id, Settings.PagingDelay, 0);
      return;
    case IDC_NUMBER_OF_REDIALS:
      TakeNumber(dialog, id, Settings.NumberOfRedials, 0);
      return;
    case IDC_FORWARDING_DELAY:
      TakeNumber(dialog, id, Settings.ForwardingDelay, 1);
      return;
    case IDC_REDIAL_DELAY:
      TakeNumber(dialog, id, Settings.RedialDelay, 1);
      return;
    default:
      return;
  }
}

// The fields change Settings as they are edited: Cancel puts back the
// backup taken when the dialog opened.
constexpr SettingsButtons kButtons{IDC_PAGING_SAVE, kHelpTopic,
                                   [](HWND dialog) {
                                     if (!AllFieldsPass(dialog)) return false;
                                     TakeCheckBoxes(dialog);
                                     return true;
                                   },
                                   WritePagingSettings,
                                   [] {
                                     dialogClosing = true;
                                     CopyPagingFields(PagingBackup, Settings);
                                   }};

void OnButton(HWND dialog, int id) {
  switch (id) {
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
    default:
      // The forward check boxes wait for OK or Save.
      OnSettingsButton(dialog, id, kButtons);
      return;
  }
}

bool IsCodeField(int id) { return id == IDC_FORWARD_CODE || id == IDC_OUT_CODE || id == IDC_PRIVATE_CODE; }

void OnCommand(HWND dialog, int id, LPARAM notification) {
  if (notification == EN_CHANGE) {
    // A warning's own loop delivers what was waiting: a code's check, which
    // may warn too, waits for the box to close.
    if (WarningOpen() && IsCodeField(id))
      waitingCodes.insert(id);
    else
      OnText(dialog, id);
  } else if (WarningOpen()) {
    return;  // a click or a leaving that came before the box is about a state gone
  } else if (notification == EN_KILLFOCUS) {
    FieldLeft(dialog, id);
  } else {
    OnButton(dialog, id);
  }
  while (!WarningOpen() && !waitingCodes.empty() && IsWindow(dialog)) {
    const int code = *waitingCodes.begin();  // in field order
    waitingCodes.erase(waitingCodes.begin());
    OnText(dialog, code);
  }
}

}  // namespace

LRESULT PAGINGSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;
    case WM_COMMAND:
      OnCommand(dialog, static_cast<int>(wParam), lParam);
      return 1;
    case WM_CLOSE:
      OnCommand(dialog, IDCANCEL, BN_CLICKED);
      return 1;
    default:
      return 0;
  }
}

void dialogs::ResetPagingSettingsDialog() {
  PagingBackup = PagingBackupValues{};
  dialogClosing = false;
  checkedText.clear();
  warnedText.clear();
  waitingCodes.clear();
}
