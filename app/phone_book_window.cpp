/*
 * Shows the phone book file as a list and turns the user's commands into changes of its lines.
 * Fill rereads the file into Rows and the list box together, so an index in the list is also an
 * index into Rows. Add, Edit and Remove give ChangeListFile a callback, then refill the list and
 * set the status text last, because Fill writes its own there. The entry box takes and returns its
 * texts through globals. Refill runs Fill again when the lists are reread, so a pointer into Rows
 * must not be kept across anything that may trigger it.
 */
#include "app/phone_book_window.h"

#include "app/list_file_change.h"
#include "app/phone_book_import.h"
#include "app/screening_link.h"
#include "resources/resource_ids.h"
#include "screening/list_edit.h"
#include "screening/list_files.h"
#include "screening/list_words.h"
#include "screening/pattern.h"
#include "screening/phone_book.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHelpTopic = 810;
constexpr const char* kBook = screening::kPhoneBookFile;

// One row of the window: an entry of the book, or a line it cannot read.
struct Row {
  // Counted from 1, so 0 can stand for "no line" in Fill and RowNaming.
  int line = 0;
  std::string text;  // the line as the file holds it, for a change to find it again
  // Empty for a line that cannot be read; problem then says why.
  std::optional<screening::Alias> alias;
  std::string problem;
};

// Null while no Phone Book window is up, which makes Refill do nothing.
HWND OpenWindow = nullptr;
std::vector<Row> Rows;
// The list box's procedure from before PHONEBOOKLISTPROC took its place; keys not handled there go
// on to it.
WindowProc ListOwnProc = nullptr;

// What the entry box shows and gives back.
std::string EntryName;
std::string EntryNumber;
std::string EntryCaption;

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_PB_LIST); }

void Say(HWND dialog, const std::string& text) { SetDlgItemText(dialog, IDC_PB_STATUS, text); }

// An entry a name for a number: the one form the entry box edits.
bool Editable(const screening::Alias& alias) {
  // The two forms keep the number in different places: a name alias for "*" has it in condition, a
  // number-or-name alias in from. NumberOf picks the right one.
  return (alias.field == screening::AliasField::kName && alias.from == "*" && !alias.condition.empty()) ||
         alias.field == screening::AliasField::kNumberOrName;
}

std::string NumberOf(const screening::Alias& alias) {
  return alias.field == screening::AliasField::kName ? alias.condition : alias.from;
}

// Tabs part name, number and place into the columns whose stops WM_INITDIALOG sets. A form without
// a number leaves the middle one empty by two tabs in a row, so the place still lines up.
std::string RowText(const Row& row) {
  std::string where = "line " + std::to_string(row.line);
  if (!row.alias) return "(cannot be read)\t\t" + where + ": " + row.problem;
  const screening::Alias& alias = *row.alias;
  if (const std::string from = screening::LineComment(row.text); !from.empty()) where += ", " + from;
  switch (alias.field) {
    case screening::AliasField::kName:
      if (alias.from != "*")
        return alias.to + " (for the name " + alias.from + ")\t" + alias.condition + "\t" + where;
      return alias.to + "\t" + alias.condition + "\t" + where;
    case screening::AliasField::kNumber:
      return "(number shown as " + alias.to + ")\t" + alias.from + "\t" + where;
    case screening::AliasField::kLine:
      return "(line " + alias.from + " shown as " + alias.to + ")\t\t" + where;
    case screening::AliasField::kNumberOrName:
      break;
  }
  return alias.to + "\t" + alias.from + "\t" + where;
}

// The book read anew, its entries and its unreadable lines in the file's
// order, the row on keepLine selected (else the one at the same place).
void Fill(HWND dialog, int keepLine) {
  HWND list = List(dialog);
  const int selected = ListBox_GetCurSel(list);
  // With keepLine 0 the selected row's line is remembered; this must come before Rows is cleared,
  // or the selection would be lost.
  if (keepLine == 0 && selected >= 0 && selected < static_cast<int>(Rows.size()))
    keepLine = Rows[static_cast<std::size_t>(selected)].line;
  Rows.clear();
  const std::optional<std::string> text = app::ReadListText(kBook);
  if (!text) {
    // Rows is already empty here, so the list is emptied too and no index can point past it.
    ListBox_ResetContent(list);
    Say(dialog, std::string("Could not read phonebook.txt: ") + std::strerror(errno) + ".");
    return;
  }
  const std::vector<std::string_view> lines = screening::SplitLines(*text);
  const screening::PhoneBookText book = screening::ReadPhoneBook(*text);
  for (const screening::Alias& alias : book.aliases)
    Rows.push_back({alias.line, std::string(lines[static_cast<std::size_t>(alias.line - 1)]), alias, {}});
  for (const screening::LineProblem& problem : book.problems)
    Rows.push_back({problem.line, std::string(lines[static_cast<std::size_t>(problem.line - 1)]),
                    std::nullopt, problem.message});
  // Entries and problems were pushed as two separate runs; sorting by line merges them into the
  // file's order.
  std::stable_sort(Rows.begin(), Rows.end(), [](const Row& a, const Row& b) { return a.line < b.line; });
  std::vector<std::string> texts;
  int select = -1;
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    texts.push_back(RowText(Rows[i]));
    if (select < 0 && keepLine > 0 && Rows[i].line >= keepLine) select = static_cast<int>(i);
  }
  ListBox_ResetContent(list);
  ListBox_AddStrings(list, texts);
  // A keepLine past the last row selects the last one, which is how 1 << 30 works for Add and
  // Import. With no rows, select stays -1.
  if (select < 0 && !Rows.empty()) select = keepLine > 0 ? static_cast<int>(Rows.size()) - 1 : 0;
  ListBox_SetCurSel(list, select);
  const std::size_t entries = book.aliases.size();
  std::string count = entries == 1 ? "1 entry" : std::to_string(entries) + " entries";
  if (!book.problems.empty())
    count += ", " + std::to_string(book.problems.size()) +
             (book.problems.size() == 1 ? " line that cannot be read" : " lines that cannot be read");
  Say(dialog, count + " in phonebook.txt.");
}

// Has no arguments because WatchScreeningListsRead takes it as a plain callback; the 0 keeps the
// user's selection.
void Refill() {
  if (OpenWindow != nullptr) Fill(OpenWindow, 0);
}

// The pointer holds until the next Fill clears Rows; callers that open a box first copy the row.
// Null means the user has been told to pick one.
const Row* SelectedRow(HWND dialog) {
  const int index = ListBox_GetCurSel(List(dialog));
  if (index < 0 || index >= static_cast<int>(Rows.size())) {
    Say(dialog, "Pick an entry in the list first.");
    MessageBeep();
    return nullptr;
  }
  return &Rows[static_cast<std::size_t>(index)];
}

LRESULT PHONEBOOKENTRYDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowText(box, EntryCaption);
      SetDlgItemText(box, IDC_PB_ENTRY_NAME, EntryName);
      SetDlgItemText(box, IDC_PB_ENTRY_NUMBER, EntryNumber);
      return 1;
    case WM_COMMAND:
      if (wParam == static_cast<WPARAM>(IDOK)) {
        // Checked and kept in the quoted form used for the file, so what comes back from the box
        // is what that quoting made of the typed text.
        const std::string name = screening::QuotedWord(GetDlgItemText(box, IDC_PB_ENTRY_NAME));
        const std::string number = screening::QuotedWord(GetDlgItemText(box, IDC_PB_ENTRY_NUMBER));
        const bool noName = name == "\"\"";
        if (noName || screening::DigitsOf(number).empty()) {
          MessageBox(box, noName ? "Enter the caller's name." : "Enter the caller's number.", "Phone Book",
                     MB_OK | MB_ICONEXCLAMATION);
          SetFocus(GetDlgItem(box, noName ? IDC_PB_ENTRY_NAME : IDC_PB_ENTRY_NUMBER));
          // The box stays open with what was typed, the focus on the field that needs mending.
          return 1;
        }
        // Drops the first and last character, the quotes: "Ann" with its quotes is five
        // characters, and substr(1, 3) leaves Ann.
        EntryName = name.substr(1, name.size() - 2);
        EntryNumber = number.substr(1, number.size() - 2);
        EndDialog(box, 1);
      } else if (wParam == static_cast<WPARAM>(IDCANCEL)) {
        EndDialog(box, 0);
      }
      return 1;
    default:
      return 0;
  }
}

// True on OK, with EntryName and EntryNumber then holding the new values; on Cancel they keep the
// ones passed in.
bool AskEntry(HWND dialog, const std::string& caption, const std::string& name, const std::string& number) {
  EntryCaption = caption;
  EntryName = name;
  EntryNumber = number;
  return DialogBox("PhoneBookEntryBox", dialog, PHONEBOOKENTRYDLGPROC) == 1;
}

// The row of the book's entry that already names number, if one does.
const Row* RowNaming(const std::string& number, int besidesLine) {
  // Both sides are compared as DigitsOf reduces them, not as written. Rows that are not editable
  // are passed over, and besidesLine lets an edited entry keep its own number; 0 leaves out no
  // row.
  const std::string digits = screening::DigitsOf(number);
  for (const Row& row : Rows)
    if (row.alias && Editable(*row.alias) && row.line != besidesLine &&
        screening::DigitsOf(NumberOf(*row.alias)) == digits)
      return &row;
  return nullptr;
}

// True means the number was refused and the caller must stop. Reads EntryNumber, so it belongs
// after AskEntry has returned true.
bool RefuseKnownNumber(HWND dialog, int besidesLine) {
  const Row* known = RowNaming(EntryNumber, besidesLine);
  if (known == nullptr) return false;
  MessageBox(dialog,
             EntryNumber + " is in the phone book already, as " + known->alias->to + " (line " +
                 std::to_string(known->line) + ").",
             "Phone Book", MB_OK | MB_ICONINFORMATION);
  return true;
}

void Add(HWND dialog) {
  if (!AskEntry(dialog, "Add to Phone Book", "", "") || RefuseKnownNumber(dialog, 0)) return;
  const std::string line = screening::PhoneBookLineFor(EntryNumber, EntryName);
  const auto add = [&](const std::string& text) -> std::optional<std::string> {
    return screening::WithLineAdded(text, line);
  };
  if (!app::ChangeListFile(dialog, IDC_PB_STATUS, kBook, add, "")) return;
  Fill(dialog, 1 << 30);  // the new entry is the last
  // Said after Fill, which would otherwise replace it with the count of entries.
  Say(dialog, EntryNumber + " is in the phone book as " + EntryName + ".");
}

// Writes the row's line anew, or takes it out (line nothing).
bool ChangeRow(HWND dialog, const Row& row, std::optional<std::string> line) {
  // Line number and shown text both go into the change, so that a file altered in the meantime is
  // told apart from the one on screen and the message below is given instead.
  const int number = row.line;
  const std::string was = row.text;
  const auto change = [&](const std::string& text) -> std::optional<std::string> {
    return screening::WithLineChanged(text, number, was, line);
  };
  const bool changed = app::ChangeListFile(
      dialog, IDC_PB_STATUS, kBook, change,
      "phonebook.txt changed meanwhile: line " + std::to_string(number) +
          " is no longer what was shown. It was not changed; the list shows it as it is now.");
  // The list shows the file as it is now; what went wrong stays said.
  const std::string said = GetDlgItemText(dialog, IDC_PB_STATUS);
  Fill(dialog, number);
  if (!changed) Say(dialog, said);
  return changed;
}

void Edit(HWND dialog) {
  const Row* row = SelectedRow(dialog);
  if (row == nullptr) return;
  if (!row->alias || !Editable(*row->alias)) {
    MessageBox(dialog,
               "Line " + std::to_string(row->line) +
                   (row->alias ? " is not a name for a number. Edit phonebook.txt itself to change it."
                               : " cannot be read. Remove takes it out, or mend it in phonebook.txt itself."),
               "Phone Book", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A copy, because a reread while the entry box is up could run Refill and clear Rows under the
  // pointer.
  const Row selected = *row;
  if (!AskEntry(dialog, "Edit Phone Book Entry", selected.alias->to, NumberOf(*selected.alias)) ||
      RefuseKnownNumber(dialog, selected.line))
    return;
  // The entry keeps its form and the comment it ends in.
  std::string line =
      selected.alias->field == screening::AliasField::kName
          ? screening::PhoneBookLineFor(EntryNumber, EntryName)
          : "alias " + screening::QuotedWord(EntryNumber) + " = " + screening::QuotedWord(EntryName);
  // LineComment gives the comment without its mark, so the mark is added again: a comment "work"
  // ends the line in # work.
  if (const std::string comment = screening::LineComment(selected.text); !comment.empty())
    line += " # " + comment;
  if (ChangeRow(dialog, selected, line))
    Say(dialog,
        "Line " + std::to_string(selected.line) + " now names " + EntryNumber + " " + EntryName + ".");
}

// Unlike Edit, this takes any row, including forms the entry box cannot edit and lines that cannot
// be read.
void Remove(HWND dialog) {
  const Row* row = SelectedRow(dialog);
  if (row == nullptr) return;
  const Row selected = *row;
  const std::string what = selected.alias ? selected.alias->to + " (" + NumberOf(*selected.alias) + ")"
                                          : "the line that cannot be read";
  // Any answer but Yes, closing the box included, leaves the file as it is.
  if (MessageBox(dialog,
                 "Take " + what + " out of the phone book? Line " + std::to_string(selected.line) +
                     " of phonebook.txt goes.",
                 "Phone Book", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (ChangeRow(dialog, selected, std::nullopt)) Say(dialog, "Removed " + what + ".");
}

void Import(HWND dialog) {
  const std::optional<std::string> done = app::ImportContacts(dialog, IDC_PB_STATUS);
  // Nothing came of it and the user knows why, so list and status text stay as they are.
  if (!done) return;
  Fill(dialog, 1 << 30);  // the last entry added
  Say(dialog, *done);
  MessageBox(dialog, *done, "Import Contacts", MB_OK | MB_ICONINFORMATION);
}

// Delete on the list removes the entry selected.
LRESULT PHONEBOOKLISTPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  // A Delete with any of the low three bits of lParam set is left to the list box itself.
  if (message == WM_KEYDOWN && wParam == VK_DELETE && (lParam & 7) == 0) {
    // Posted rather than sent, so the key's handling ends before Remove opens its question; it
    // takes the same way as the Remove button.
    PostMessage(GetParent(list), WM_COMMAND, IDC_PB_REMOVE, BN_CLICKED);
    return 0;
  }
  return CallWindowProc(ListOwnProc, list, message, wParam, lParam);
}

}  // namespace

LRESULT PHONEBOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Set before the watch below begins, since Refill needs it to find the window.
      OpenWindow = dialog;
      // Calls go on arriving, and blocked ones are hung up, while it is open.
      LetIdleTurnRunUnder(dialog);
      HWND list = List(dialog);
      static constexpr int kStops[] = {115, 185};
      ListBox_SetTabStops(list, kStops);
      SetAccessibleName(list, "Phone book entries");
      WindowProc previous = SetWindowProc(list, PHONEBOOKLISTPROC);
      // If the procedure was in place already, keeping it as ListOwnProc would make
      // PHONEBOOKLISTPROC call itself without end.
      if (previous != PHONEBOOKLISTPROC) ListOwnProc = previous;
      app::WatchScreeningListsRead(Refill);
      Fill(dialog, 0);
      return 1;
    }
    case WM_COMMAND:
      switch (static_cast<int>(wParam)) {
        case IDC_PB_ADD:
          Add(dialog);
          return 1;
        case IDC_PB_EDIT:
          Edit(dialog);
          return 1;
        case IDC_PB_REMOVE:
          Remove(dialog);
          return 1;
        case IDC_PB_IMPORT:
          Import(dialog);
          return 1;
        case IDC_PB_LIST:
          // For the list, lParam tells what happened; a double click edits, and its other notices
          // are taken without effect.
          if (lParam == LBN_DBLCLK) Edit(dialog);
          return 1;
        case IDHELP:
          WinHelp(dialog, "vantu.hlp", HELP_CONTEXT, kHelpTopic);
          return 1;
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Returns after the window has closed, as DialogBox runs it to its end. The watch is taken off
// before OpenWindow and Rows are cleared.
void app::ShowPhoneBook(HWND mainWindow) {
  DialogBox("PhoneBookBox", mainWindow, PHONEBOOKDLGPROC);
  // However it ended, a stop included, nothing refills a window gone.
  app::WatchScreeningListsRead(nullptr);
  OpenWindow = nullptr;
  Rows.clear();
}
