// What the settings dialogs share: fixed-width text fields, 16-bit numbers
// shown unsigned, their help topics and the warning of a Save that failed.
#pragma once

#include "platform/window.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
// The field's text read as an unsigned number (0 when it is not one), kept
// in the setting's 16 bits.
std::int16_t GetDlgItemUInt16(HWND dlg, int id);

// Opens "vantu.hlp" at the dialog's topic; the dialog stays open.
void ShowDialogHelp(HWND dlg, unsigned topic);

// Shows the one warning of a Save whose writes did not all reach VANTU.INI:
// the values apply for this run, and the box names the file.
void ReportFailedSave(HWND dlg);
