// What the settings dialogs share: fixed-width text fields, 16-bit numbers
// shown unsigned, their help topics and the warning of a Save that failed.
#pragma once

#include "platform/window.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dialogs {

// Copies text into a field of width bytes: at most width - 1 characters, then
// a zero byte. Only printable ASCII is kept: a pasted line break or another
// control byte would otherwise go to the modem or split a line of VANTU.INI.
void CopyFieldText(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void CopyFieldText(char (&field)[N], const std::string& text) {
  CopyFieldText(field, N, text);
}

// A 16-bit setting shown as the unsigned number it is (40000, never -25536).
void SetDlgItemUInt(HWND dlg, int id, std::int16_t value);

// The number a field's text gives, however large (digits with spaces around
// them), so that a value too large for its setting can be told from 0; 0 for
// text that is not an unsigned number.
unsigned long GetDlgItemNumber(HWND dlg, int id);
constexpr unsigned long kLargestSetting = 65535;  // a 16-bit setting shown unsigned

// The checks of a field run when the focus leaves it or its dialog is
// confirmed, one warning box at a time, and put the focus back on the field
// the box is about. While a box is open WarningOpen() holds: a notification
// delivered meanwhile (the click that took the focus away) is dropped.
void WarnAboutField(HWND dlg, int id, const std::string& text);
bool WarningOpen();
// No warning open, as at start.
void ResetDialogFields();
// True when the focus left a field for Cancel or Help: the field is then
// not checked, since its value may be about to be thrown away.
bool FocusWentToCancelOrHelp(HWND dlg);
// Refuses a number above the largest its setting holds, naming the range
// and keeping the text for correction; false then.
bool CheckNotTooLarge(HWND dlg, int id, unsigned long smallest);

// Opens "vantu.hlp" at the dialog's topic; the dialog stays open.
void ShowDialogHelp(HWND dlg, unsigned topic);

// Shows the one warning of a Save whose writes did not all reach VANTU.INI:
// the values apply for this run, and the box names the file.
void ReportFailedSave(HWND dlg);

}  // namespace dialogs
