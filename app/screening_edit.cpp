/*
 * Turns the selected call into a line of text, has ChangeListFile put it into a list file, and
 * remembers that line so that it can be taken out again. Only one edit is remembered: a later
 * successful one replaces it, and an undo forgets it. The name box exchanges its number and name
 * with its opener through file-level variables. LastEdit and the Undo menu item have to change
 * together, so ShowScreeningUndo follows each command that sets or clears it.
 */
#include "app/screening_edit.h"

#include "app/list_file_change.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "calllog/shown_names.h"
#include "resources/resource_ids.h"
#include "screening/list_edit.h"
#include "screening/list_files.h"

#include <functional>
#include <optional>
#include <string>

namespace {

// A line Vantu added, which Undo takes out again.
struct Edit {
  std::string file;  // "blocked.txt"
  std::string line;
  std::string what;  // "Block 555-123-4567"
};
std::optional<Edit> LastEdit;

// The name asked for by the Add to Phone Book box: in before, out after OK.
std::string AskedNumber;
std::string AskedName;

struct SelectedCall {
  std::string number;  // UTF-8
  std::string name;
};

// The call selected in the list; nothing, the user told why, for no call.
std::optional<SelectedCall> Selected(HWND mainWindow) {
  const int row = calllog::SelectedLogRow(mainWindow);
  // A row for which the log holds no call is answered like no selection at all.
  const auto call = row < 0 ? std::nullopt : calllog::LogCalls().Call(row);
  if (!call) {
    SetDlgItemText(mainWindow, IDC_STATUS, "Pick a call in the list first.");
    MessageBeep();
    return std::nullopt;
  }
  return SelectedCall{calllog::Latin1ToUtf8(call->number), calllog::Latin1ToUtf8(call->name)};
}

void AddLine(HWND mainWindow, const std::string& file, const std::string& line, const std::string& what,
             const std::string& done) {
  const auto add = [&](const std::string& text) -> std::optional<std::string> {
    return screening::WithLineAdded(text, line);
  };
  // When the change is not made, LastEdit stays, so Undo still offers the edit before.
  if (!app::ChangeListFile(mainWindow, IDC_STATUS, file, add, "")) return;
  LastEdit = Edit{file, line, what};
  app::ShowScreeningUndo(mainWindow);
  SetDlgItemText(mainWindow, IDC_STATUS, done);
}

void Undo(HWND mainWindow) {
  if (!LastEdit) return;
  // A copy, so the closure and the messages do not depend on LastEdit while the file is changed.
  const Edit edit = *LastEdit;
  const auto remove = [&](const std::string& text) { return screening::WithLineRemoved(text, edit.line); };
  const bool undone =
      app::ChangeListFile(mainWindow, IDC_STATUS, edit.file, remove,
                          "Nothing to undo: " + edit.file + " no longer holds the line Vantu added.");
  if (undone) SetDlgItemText(mainWindow, IDC_STATUS, "Undone: " + edit.what + ".");
  // Forgotten even when the line was not taken out: a second Undo does nothing.
  LastEdit.reset();
  app::ShowScreeningUndo(mainWindow);
}

LRESULT PHONEBOOKNAMEDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(box, IDC_BOOK_PROMPT, "Name for " + AskedNumber + ":");
      SetDlgItemText(box, IDC_BOOK_NAME, AskedName);
      SetFocus(GetDlgItem(box, IDC_BOOK_NAME));
      // 0 because the focus is set here, by the Win32 convention for WM_INITDIALOG.
      return 0;
    case WM_COMMAND:
      if (wParam == static_cast<WPARAM>(IDOK)) {
        // Only OK writes the name back; Cancel and closing the box end with 0 and leave it as it
        // was.
        AskedName = GetDlgItemText(box, IDC_BOOK_NAME);
        EndDialog(box, 1);
      } else if (wParam == static_cast<WPARAM>(IDCANCEL)) {
        EndDialog(box, 0);
      }
      return 1;
    case WM_CLOSE:
      EndDialog(box, 0);
      return 1;
    default:
      return 0;
  }
}

void AddToPhoneBook(HWND mainWindow, const SelectedCall& call) {
  AskedNumber = call.number;
  // The name the phone book already gives, else the one the line sent.
  const int row = calllog::SelectedLogRow(mainWindow);
  const auto fields = calllog::LogCalls().Call(row);
  AskedName = fields ? calllog::ShownName(fields->number, fields->name) : call.name;
  if (DialogBox("PhoneBookNameBox", mainWindow, PHONEBOOKNAMEDLGPROC) != 1) return;
  // Tests the quoted form, so a name that QuotedWord reduces to nothing is refused just as an
  // empty one is.
  if (screening::QuotedWord(AskedName) == "\"\"") {
    SetDlgItemText(mainWindow, IDC_STATUS, "No name given: the phone book was not changed.");
    return;
  }
  AddLine(mainWindow, screening::kPhoneBookFile, screening::PhoneBookLineFor(call.number, AskedName),
          "Add " + call.number + " to the phone book",
          call.number + " is in the phone book as " + AskedName + ".");
}

}  // namespace

// True means the command belongs here, even if no call was selected or the file was not changed.
bool app::OnScreeningCommand(HWND mainWindow, int command) {
  switch (command) {
    case IDM_BLOCK_CALLER:
    case IDM_ALLOW_CALLER: {
      const std::optional<SelectedCall> call = Selected(mainWindow);
      if (!call) return true;
      const bool block = command == IDM_BLOCK_CALLER;
      // For 555-123-4567, blocking gives the Undo text "Block 555-123-4567" and the status "Calls
      // from 555-123-4567 are blocked from now on."
      AddLine(mainWindow, block ? screening::kBlockedFile : screening::kAllowedFile,
              screening::ListLineFor(call->number, call->name), (block ? "Block " : "Allow ") + call->number,
              "Calls from " + call->number +
                  (block ? " are blocked from now on." : " ring through from now on."));
      return true;
    }
    case IDM_ADD_TO_PHONE_BOOK:
      if (const std::optional<SelectedCall> call = Selected(mainWindow)) AddToPhoneBook(mainWindow, *call);
      return true;
    case IDM_UNDO_SCREENING:
      Undo(mainWindow);
      return true;
    default:
      return false;
  }
}

void app::ShowScreeningUndo(HWND mainWindow) {
  SetMenuItemText(mainWindow, IDM_UNDO_SCREENING,
                  LastEdit ? "&Undo " + LastEdit->what + "\tAlt+U" : std::string("&Undo\tAlt+U"));
  EnableMenuItem(mainWindow, IDM_UNDO_SCREENING, LastEdit.has_value());
}

// Touches no window: the menu item keeps its text until ShowScreeningUndo runs.
void app::ResetScreeningEdits() {
  LastEdit.reset();
  AskedNumber.clear();
  AskedName.clear();
}
