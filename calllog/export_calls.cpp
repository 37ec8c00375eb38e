/*
 * Turns the log's calls, or only those the search shows, into CSV or JSON text and writes it to a
 * file the user picks. Both questions come first, which calls and which file, and cancelling
 * either ends the export with nothing written. Only then are the shown rows gathered from the log
 * view and the text built whole in memory before the file is replaced.
 */
#include "calllog/export_calls.h"

#include "calllog/call_export.h"
#include "calllog/log_view.h"
#include "files/atomic_file.h"
#include "resources/resource_ids.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace calllog {
namespace {

// Only text is lowered, and only A to Z, so end must be given in lower case: "calls.CSV" ends with
// ".csv".
bool EndsWith(const std::string& text, const char* end) {
  const std::string tail = end;
  if (text.size() < tail.size()) return false;
  std::string last = text.substr(text.size() - tail.size());
  for (char& c : last) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return last == tail;
}

// While a search is on, the user says whether its calls alone go out.
// Nothing: the export was cancelled.
std::optional<bool> AskFilteredOnly(HWND window) {
  if (!LogFiltered()) return false;
  const int answer = MessageBox(window,
                                "Export only the calls the search shows (" + FilterCountText() +
                                    ")?\n\nNo exports every call of the log.",
                                "Export Calls", MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return std::nullopt;
  return answer == IDYES;
}

}  // namespace

void ExportLogCalls(HWND window) {
  const std::optional<bool> filteredOnly = AskFilteredOnly(window);
  if (!filteredOnly) return;
  FileDialogRecord dialog;
  dialog.owner = window;
  dialog.filters = {{"CSV Files (*.csv)", "*.csv"}, {"JSON Files (*.json)", "*.json"}};
  dialog.defaultExtension = "csv";
  if (const char* home = std::getenv("HOME")) dialog.initialDirectory = home;
  dialog.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileName(dialog)) return;
  // A typed ending wins over the chosen filter: with filterIndex 1, "calls.csv" is still CSV,
  // while "calls.txt" becomes JSON.
  const bool json =
      EndsWith(dialog.file, ".json") || (dialog.filterIndex == 1 && !EndsWith(dialog.file, ".csv"));
  // The rows shown, in log order: the view's own choice of them.
  std::vector<bool> shown;
  if (*filteredOnly) {
    shown.assign(static_cast<std::size_t>(LogCalls().Count()), false);
    // The walk ends at the first list row without a log row.
    for (int row = 0; LogRowOfListRow(row) >= 0; ++row)
      shown[static_cast<std::size_t>(LogRowOfListRow(row))] = true;
  }
  // shown stays empty when every call goes out, so the lambda that indexes it is passed only with
  // filteredOnly.
  const std::string text = ExportCalls(LogCalls(), json ? ExportFormat::kJson : ExportFormat::kCsv,
                                       *filteredOnly ? std::function<bool(int)>([&shown](int row) {
                                         return shown[static_cast<std::size_t>(row)];
                                       })
                                                     : std::function<bool(int)>());
  if (!files::ReplaceFileAtomically(dialog.file, text)) {
    MessageBox(window, "Could not write file " + dialog.fileTitle + ".", "Vantu", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SetDlgItemText(window, IDC_STATUS, "Calls exported to " + dialog.fileTitle);
}

}  // namespace calllog
