/*
 * Checks and stores the command line, ring choice and time limit of the Programs Settings dialog.
 * SettingsDialogMessage calls Open to fill the fields from Settings, and OK or Save reach Take
 * through kButtons. Take runs its checks before it writes the first setting, so a refused field
 * leaves Settings untouched and Cancel has nothing to put back.
 */
#include "dialogs/programs_settings_dialog.h"

#include "dialogs/dialog_fields.h"
#include "dialogs/settings_buttons.h"
#include "programs/find_program.h"
#include "programs/split_arguments.h"
#include "resources/resource_ids.h"
#include "settings/setting_table.h"
#include "settings/settings.h"

#include <cstdlib>
#include <string>

using namespace dialogs;

namespace {

constexpr unsigned kHelpTopic = 900;
constexpr unsigned kMaxTimeLimitSeconds = 3600;

// The choices of the ring list in order, with the OnRing text of each.
struct RingEntry {
  const char* text;
  const char* setting;
};
// Take uses the list's selected position as an index into this table, so the list must keep this
// order: position 10 stores "0", position 11 stores "-9".
constexpr RingEntry kRings[] = {
    {"At the caller ID", ""},
    {"At ring 1", "1"},
    {"At ring 2", "2"},
    {"At ring 3", "3"},
    {"At ring 4", "4"},
    {"At ring 5", "5"},
    {"At ring 6", "6"},
    {"At ring 7", "7"},
    {"At ring 8", "8"},
    {"At ring 9", "9"},
    {"When the ringing stops", "0"},
    {"At the caller ID and every ring after it", "-9"},
};

// Strips spaces and tabs at both ends: in "  a b " the first kept character is at 2 and the last
// at 4, so 3 characters remain. Blank text returns early, because substr would throw on npos.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Open(HWND dialog) {
  const SettingsRecord& s = Settings;
  Edit_LimitText(GetDlgItem(dialog, IDC_PROGRAMS_ON_CALL), sizeof s.OnCall - 1);
  SetDlgItemText(dialog, IDC_PROGRAMS_ON_CALL, s.OnCall);
  HWND list = GetDlgItem(dialog, IDC_PROGRAMS_ON_RING);
  // A stored ring that matches no entry, such as "12", shows as the first one, and OK or Save then
  // replaces it with "".
  int selected = 0;
  for (const RingEntry& entry : kRings) {
    const int index = ComboBox_AddString(list, entry.text);
    if (Trimmed(s.OnRing) == entry.setting) selected = index;
  }
  ComboBox_SetCurSel(list, selected);
  Edit_LimitText(GetDlgItem(dialog, IDC_PROGRAMS_TIME_LIMIT), 4);
  SetDlgItemUInt(dialog, IDC_PROGRAMS_TIME_LIMIT, s.ProgramTimeLimit);
}

// The fields into Settings, or false, with the focus on the field to mend,
// when the command line cannot be split, names no program that can be run,
// or the time limit is not 1 to 3600 seconds.
bool Take(HWND dialog) {
  auto refuse = [dialog](int id, const std::string& text) {
    MessageBox(dialog, text, "Programs Settings", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, id));
    return false;
  };
  const std::string line = Trimmed(GetDlgItemText(dialog, IDC_PROGRAMS_ON_CALL));
  const programs::SplitCommand command = programs::SplitArguments(line);
  if (!command.error.empty())
    return refuse(IDC_PROGRAMS_ON_CALL, "The command line cannot be read: " + command.error + ".");
  // A line that splits into no words skips the search for a program and is stored, leaving no
  // program set.
  if (!command.words.empty()) {
    const char* home = std::getenv("HOME");
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset variable, so HOME and PATH fall back to empty text.
    const std::string program = programs::ExpandHome(command.words.front(), home ? home : "");
    if (programs::FindProgram(program, path ? path : "").empty())
      return refuse(IDC_PROGRAMS_ON_CALL,
                    "There is no program " + program +
                        " that can be run. Enter the program's whole path, and check that the file is "
                        "executable (chmod +x).");
  }
  const unsigned seconds = GetDlgItemUInt(dialog, IDC_PROGRAMS_TIME_LIMIT);
  // Four typed characters still allow 3601 to 9999, which are refused here. The bound also keeps
  // the value within the 16-bit setting.
  if (seconds == 0 || seconds > kMaxTimeLimitSeconds)
    return refuse(IDC_PROGRAMS_TIME_LIMIT, "Enter how long a program may run, from 1 to 3600 seconds.");
  SettingsRecord& s = Settings;
  CopyFieldText(s.OnCall, line);
  const int ring = ComboBox_GetCurSel(GetDlgItem(dialog, IDC_PROGRAMS_ON_RING));
  // With no selection the position is negative, and the ring is stored as "".
  CopyFieldText(s.OnRing,
                ring >= 0 && ring < static_cast<int>(std::size(kRings)) ? kRings[ring].setting : "");
  s.ProgramTimeLimit = static_cast<std::int16_t>(seconds);
  return true;
}

constexpr SettingsButtons kButtons{
    IDC_PROGRAMS_SAVE, kHelpTopic, Take, [] { return settings::WriteSection(settings::kProgramsSection); },
    nullptr,           1};

}  // namespace

LRESULT PROGRAMSSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  return SettingsDialogMessage(dialog, message, wParam, Open, kButtons);
}
