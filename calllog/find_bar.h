// The search field below the call list, its quick filters and the count
// beside them: typing picks the rows the list shows (log_view.h), Escape
// clears the search and gives the keyboard back to the list.
#pragma once

#include "calllog/call_match.h"
#include "platform/window.h"

namespace calllog {

// Fills the quick filters and takes the field's keys; once, at start-up.
void SetUpFind(HWND window);
// The field's text or the quick filter changed: the list follows.
void ApplyFind(HWND window);
// Ctrl+F: the keyboard to the field.
void FocusFind(HWND window);
// Back to every row, the selected row kept.
void ClearFind(HWND window);
// What the field and the quick filter pick now.
CallMatcher FindMatcher(HWND window);

}  // namespace calllog
