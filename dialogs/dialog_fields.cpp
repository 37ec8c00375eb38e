/*
 * Moves values between dialog controls and settings fields, and shows the warnings for a bad value
 * or a failed save. CheckNotTooLarge reads a field through GetDlgItemNumber and passes its message
 * to WarnAboutField, which keeps warningOpen set while the box is up. Callers must ask WarningOpen
 * and FocusWentToCancelOrHelp themselves, as no check here does.
 */
#include "dialogs/dialog_fields.h"

#include "settings/paths.h"
#include "settings/settings.h"

#include "settings/fixed_text.h"

#include <algorithm>
#include <cstdio>

namespace dialogs {

void CopyFieldText(char* field, std::size_t width, const std::string& text) {
  settings::CopyToField(field, width, text, settings::FieldBytes::kPrintableOnly);
}

void SetDlgItemUInt(HWND dlg, int id, std::int16_t value) {
  char text[8];
  // Going through 16 bits first turns -25536 into 40000; widened directly it would print ten
  // digits, too many for text.
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<std::uint16_t>(value)));
  SetDlgItemText(dlg, id, text);
}

unsigned long GetDlgItemNumber(HWND dlg, int id) {
  const std::string text = GetDlgItemText(dlg, id);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const std::size_t last = text.find_last_not_of(' ');
  constexpr unsigned long kCap = 100000000;  // far above any setting, far below overflow
  unsigned long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    // Capped at every digit, so the product stays at most 1000000009 and fits 32 bits however long
    // the text is.
    value = std::min(kCap, value * 10 + static_cast<unsigned long>(text[i] - '0'));
  }
  return value;
}

namespace {
bool warningOpen = false;
}  // namespace

void WarnAboutField(HWND dlg, int id, const std::string& text) {
  warningOpen = true;
  MessageBox(dlg, text, "Warning", MB_OK | MB_ICONEXCLAMATION);
  // Cleared before the focus moves, so notifications that SetFocus causes are not taken for ones
  // under an open box.
  warningOpen = false;
  SetFocus(GetDlgItem(dlg, id));
}

bool WarningOpen() { return warningOpen; }

void ResetDialogFields() { warningOpen = false; }

bool FocusWentToCancelOrHelp(HWND dlg) {
  const HWND focus = GetFocus();
  return focus != nullptr && (focus == GetDlgItem(dlg, IDCANCEL) || focus == GetDlgItem(dlg, IDHELP));
}

bool CheckNotTooLarge(HWND dlg, int id, unsigned long smallest) {
  // Text that is not a number reads as 0 and passes; smallest only words the message and is not
  // enforced here.
  if (GetDlgItemNumber(dlg, id) <= kLargestSetting) return true;
  WarnAboutField(
      dlg, id,
      "Enter a number from " + std::to_string(smallest) + " to " + std::to_string(kLargestSetting) + ".");
  return false;
}

void ShowDialogHelp(HWND dlg, unsigned topic) { WinHelp(dlg, "vantu.hlp", HELP_CONTEXT, topic); }

void ReportFailedSave(HWND dlg) {
  const std::string path = settings::ConfigDir() + "/" + settings::kIniFile;
  MessageBox(dlg, "The settings could not be saved to " + path + ". They apply until Vantu ends.", "Warning",
             MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace dialogs
