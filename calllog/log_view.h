// The call log's rows and the main window's list as a view of them. The
// store holds every row once; the list shows all of them, or the ones a
// search picks, and keeps no copy. Rows change only through the call log's
// operations (call_log.h), which tell the view here.
#pragma once

#include "calllog/call_match.h"
#include "calllog/call_store.h"
#include "platform/window.h"

#include <functional>
#include <string>

namespace calllog {

// The rows of the current log, in order, as its file holds them: what the
// rest of Vantu reads calls from.
const CallStore& LogCalls();

// The main window's list shows the log's rows from now on; at start-up.
void ShowLogInList(HWND window);

// The store's row the list's row is, or -1.
int LogRowOfListRow(int listRow);
// The store's row selected in the list, or -1.
int SelectedLogRow(HWND window);
// Selects the store's row when the list shows it; false when it does not.
bool SelectLogRow(HWND window, int logRow);

// Shows only the rows matcher picks (MatchesAll: every row). The row
// selected stays selected when it is still shown; going back to every row
// keeps it too.
void FilterLog(HWND window, const CallMatcher& matcher);
bool LogFiltered();
// The calls shown and all calls: "12 of 4 812 calls", or "4 812 calls" when
// every row is shown.
std::string FilterCountText();

// For the call log's own operations: the store to change, and what to tell
// the view afterwards.
CallStore& MutableLogCalls();
// Rows were added at the store's end, from row first on.
void LogRowsAdded(HWND window, int first);
// The store was emptied.
void LogRowsCleared(HWND window);

// The names the phone book gives calls changed: the list shows them anew,
// the selection kept.
void LogNamesChanged(HWND window);

// Calls watcher after each change of the rows (nullptr: none); for the
// windows that show what the rows hold.
void WatchLogRows(std::function<void()> watcher);

// Forgets the rows and the search: for a fresh start in tests.
void ResetLogView();

}  // namespace calllog
