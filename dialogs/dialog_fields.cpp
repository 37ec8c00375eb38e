#include "dialogs/dialog_fields.h"

#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdio>

void CopyFieldText(char* field, std::size_t width, const std::string& text) {
  if (width == 0) return;
  std::size_t length = 0;
  for (const char c : text) {
    if (length + 1 >= width) break;
    if (c >= 0x20 && c < 0x7F) field[length++] = c;
  }
  field[length] = '\0';
}

void SetDlgItemUInt(HWND dlg, int id, std::int16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<std::uint16_t>(value)));
  SetDlgItemText(dlg, id, text);
}

std::int16_t GetDlgItemUInt16(HWND dlg, int id) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetDlgItemUInt(dlg, id)));
}

void ShowDialogHelp(HWND dlg, unsigned topic) { WinHelp(dlg, "vantu.hlp", HELP_CONTEXT, topic); }

void ReportFailedSave(HWND dlg) {
  const std::string path = vantu::ConfigDir() + "/" + kIniFile;
  MessageBox(dlg,
             "The settings could not be saved to " + path +
                 ". They apply until Vantu ends.",
             "Warning", MB_OK | MB_ICONEXCLAMATION);
}
