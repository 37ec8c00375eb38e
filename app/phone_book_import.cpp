/*
 * Turns a file the user picks into contacts and merges them into the phone book's text in a single
 * change. ImportContacts runs the file dialog, then ReadExport checks, loads and parses the file,
 * as vCards or as a CSV table. For a table the column box runs in between; table, title and chosen
 * columns pass to and from its procedure through globals. The contacts then go into the book
 * inside a callback given to ChangeListFile, which also records the counts for the closing
 * sentence.
 */
#include "app/phone_book_import.h"

#include "app/list_file_change.h"
#include "resources/resource_ids.h"
#include "screening/book_import.h"
#include "screening/csv_reader.h"
#include "screening/list_files.h"
#include "screening/vcard_reader.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// No export of a household's contacts comes near it; a larger file is
// something else picked by mistake.
constexpr off_t kMaxImportBytes = 64L * 1024 * 1024;

// Points at ReadExport's local table while the column box is up, and is null otherwise;
// ColumnLabel and the box procedure read it unchecked.
const screening::CsvTable* ColumnsTable = nullptr;
std::string ColumnsFile;
std::size_t NameColumn = 0;
std::size_t NumberColumn = 0;

// Header "Phone" over a first row's "5550100" gives "Phone (5550100)"; a third column with an
// empty header and no sample gives "Column 3". Needs a table with at least one row.
std::string ColumnLabel(std::size_t column) {
  const std::vector<std::string>& header = ColumnsTable->rows[0];
  std::string label = column < header.size() && !header[column].empty()
                          ? header[column]
                          : "Column " + std::to_string(column + 1);
  if (ColumnsTable->rows.size() > 1 && column < ColumnsTable->rows[1].size() &&
      !ColumnsTable->rows[1][column].empty())
    label += " (" + ColumnsTable->rows[1][column] + ")";
  return screening::CleanContactText(label, 80);
}

LRESULT IMPORTCOLUMNSDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: {
      SetDlgItemText(box, IDC_IMPORT_PROMPT, ColumnsFile + ": which columns hold the name and the number?");
      std::size_t columns = 0;
      // Rows may differ in length, so the widest one sets the choice: a column the header lacks
      // can still be picked.
      for (const auto& row : ColumnsTable->rows) columns = std::max(columns, row.size());
      for (const int id : {IDC_IMPORT_NAME, IDC_IMPORT_NUMBER})
        for (std::size_t column = 0; column < columns; ++column)
          ComboBox_AddString(GetDlgItem(box, id), ColumnLabel(column));
      ComboBox_SetCurSel(GetDlgItem(box, IDC_IMPORT_NAME), static_cast<int>(NameColumn));
      ComboBox_SetCurSel(GetDlgItem(box, IDC_IMPORT_NUMBER), static_cast<int>(NumberColumn));
      return 1;
    }
    case WM_COMMAND:
      if (wParam == static_cast<WPARAM>(IDOK)) {
        // A combo box with nothing selected gives a negative index; raised to 0 before the cast,
        // it cannot wrap to a huge column number.
        NameColumn =
            static_cast<std::size_t>(std::max(0, ComboBox_GetCurSel(GetDlgItem(box, IDC_IMPORT_NAME))));
        NumberColumn =
            static_cast<std::size_t>(std::max(0, ComboBox_GetCurSel(GetDlgItem(box, IDC_IMPORT_NUMBER))));
        EndDialog(box, 1);
      } else if (wParam == static_cast<WPARAM>(IDCANCEL)) {
        EndDialog(box, 0);
      }
      return 1;
    default:
      return 0;
  }
}

// The export's contacts; nothing when the user gave up or the file is no
// export, the user told why.
std::optional<screening::ContactsRead> ReadExport(HWND dialog, const std::string& path,
                                                  const std::string& title) {
  const auto refuse = [&](const std::string& why) {
    MessageBox(dialog, why, "Import Contacts", MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  };
  // Looked at before it is read: a device or a pipe would never end.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return refuse("Could not read " + title + ": " + std::strerror(errno) + ".");
  if (!S_ISREG(info.st_mode)) return refuse(title + " is no file of contacts.");
  // Exactly 67108864 bytes still passes; one more is refused, before anything is loaded into
  // memory.
  if (info.st_size > kMaxImportBytes)
    return refuse(title + " is larger than 64 MB: it is no export of contacts.");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // An empty file sets the fail state on bytes, not on in, so it passes the next check and goes on
  // as empty text.
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) return refuse("Could not read " + title + ": " + std::strerror(errno) + ".");
  const std::string text = bytes.str();
  // A vCard by its content, whatever its name; else by its name.
  const bool vcf = title.size() >= 4 && strcasecmp(title.c_str() + title.size() - 4, ".vcf") == 0;
  if (vcf || strcasestr(text.c_str(), "BEGIN:VCARD") != nullptr) return screening::ReadVCards(text);
  const screening::CsvTable table = screening::ReadCsv(text);
  // Past this point rows[0] and rows[1] exist, which the guesses below and the column labels rely
  // on.
  if (!table.error.empty() || table.rows.size() < 2) {
    MessageBox(dialog,
               title + (table.error.empty() ? " holds no rows below its header."
                                            : " cannot be read: " + table.error + "."),
               "Import Contacts", MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  ColumnsTable = &table;
  ColumnsFile = title;
  const std::size_t name = screening::GuessNameColumn(table.rows[0]);
  const std::size_t number = screening::GuessNumberColumn(table.rows[0]);
  NameColumn = name == std::string::npos ? 0 : name;
  // Without a guess the second column is preselected, or the first if the header has just one:
  // three cells give min(1, 2) = 1, one cell gives min(1, 0) = 0.
  NumberColumn = number == std::string::npos ? std::min<std::size_t>(1, table.rows[0].size() - 1) : number;
  const bool chosen = DialogBox("ImportColumnsBox", dialog, IMPORTCOLUMNSDLGPROC) == 1;
  // Cleared before either return, as the table it points at dies with this call.
  ColumnsTable = nullptr;
  if (!chosen) return std::nullopt;
  return screening::ContactsFromCsv(table, NameColumn, NumberColumn);
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<std::string> app::ImportContacts(HWND dialog, int statusId) {
  FileDialogRecord pick;
  pick.owner = dialog;
  pick.filters = {{"Contacts (*.vcf, *.csv)", "*.vcf *.csv"},
                  {"vCard Files (*.vcf)", "*.vcf"},
                  {"CSV Files (*.csv)", "*.csv"},
                  {"All Files (*)", "*"}};
  if (!GetOpenFileName(pick)) return std::nullopt;
  const std::optional<screening::ContactsRead> read = ReadExport(dialog, pick.file, pick.fileTitle);
  if (!read) return std::nullopt;
  if (read->contacts.empty()) {
    MessageBox(dialog, pick.fileTitle + " holds no contact with a name and a number.", "Import Contacts",
               MB_OK | MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  // One write for the whole import; none when every number is there already.
  std::optional<screening::BookImport> imported;
  // Returning nothing tells ChangeListFile there is nothing to write. The result is kept outside
  // the callback so that its counts are still there for the message.
  const auto add = [&](const std::string& text) -> std::optional<std::string> {
    imported = screening::WithContactsAdded(text, read->contacts, pick.fileTitle);
    if (imported->added == 0) return std::nullopt;
    return imported->text;
  };
  const bool written = ChangeListFile(dialog, statusId, screening::kPhoneBookFile, add, "");
  // No result means the callback never ran; additions without a write mean the change failed. With
  // nothing added, an unwritten file is a success and is reported as 0 entries added.
  if (!imported || (!written && imported->added > 0)) return std::nullopt;  // the user was told why
  std::string done = "Imported " + pick.fileTitle + ": " + Plural(imported->added, "entry", "entries") +
                     " added, " + std::to_string(imported->skipped) +
                     " skipped as already in the phone book.";
  if (!read->problems.empty()) {
    const screening::LineProblem& first = read->problems.front();
    done += " " + Plural(static_cast<int>(read->problems.size()), "entry", "entries") +
            " of the file could not be used (line " + std::to_string(first.line) + ": " + first.message +
            (read->problems.size() > 1 ? ", and more)." : ").");
  }
  return done;
}
