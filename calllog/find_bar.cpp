/*
 * Turns the search field and the quick filters into one CallMatcher, by which the log view is
 * filtered. SetUpFind has to run first: it fills the filters and puts a key procedure in front of
 * each control's own, and these move the keyboard between field, filters and list. The two
 * controls themselves hold the state of the search, so each filtering reads them afresh.
 */
#include "calllog/find_bar.h"

#include "calllog/log_view.h"
#include "resources/resource_ids.h"

namespace calllog {
namespace {

// The procedures the controls had before SetUpFind; what is not handled here goes on to them.
WindowProc FieldOwnProc = nullptr;
WindowProc QuickOwnProc = nullptr;

// The quick filters, in the order the list offers them.
constexpr QuickFilter kQuickFilters[] = {QuickFilter::kAll, QuickFilter::kWithheld, QuickFilter::kPhoneBook,
                                         QuickFilter::kBlocked};
// Must keep the order and length of kQuickFilters: the place chosen in the list is the index into
// it, so "Phone book" at 2 picks kPhoneBook.
constexpr const char* kQuickNames[] = {"All calls", "Withheld", "Phone book", "Blocked"};

// Escape clears the search and gives the keyboard to the list; Enter and the
// down arrow take it to the rows found; Tab goes on to the quick filters.
LRESULT FINDFIELDPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    HWND window = GetParent(field);
    switch (wParam) {
      case VK_ESCAPE:
        ClearFind(window);
        SetFocus(GetDlgItem(window, IDC_LOG_LIST));
        return 0;
      case VK_RETURN:
      case VK_DOWN:
        SetFocus(GetDlgItem(window, IDC_LOG_LIST));
        return 0;
      case VK_TAB:
        SetFocus(GetDlgItem(window, IDC_FIND_QUICK));
        return 0;
      default:
        break;
    }
  }
  return CallWindowProc(FieldOwnProc, field, message, wParam, lParam);
}

// Tab from the quick filters goes on to the list, Escape as in the field.
LRESULT FINDQUICKPROC(HWND quick, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && (wParam == VK_TAB || wParam == VK_ESCAPE)) {
    HWND window = GetParent(quick);
    if (wParam == VK_ESCAPE) ClearFind(window);
    SetFocus(GetDlgItem(window, IDC_LOG_LIST));
    return 0;
  }
  return CallWindowProc(QuickOwnProc, quick, message, wParam, lParam);
}

// When proc is already installed, it comes back as the previous procedure; storing that would make
// proc pass messages on to itself without end.
void Subclass(HWND control, WindowProc proc, WindowProc& own) {
  WindowProc previous = SetWindowProc(control, proc);
  if (previous != proc) own = previous;
}

}  // namespace

void SetUpFind(HWND window) {
  HWND field = GetDlgItem(window, IDC_FIND_TEXT);
  HWND quick = GetDlgItem(window, IDC_FIND_QUICK);
  if (field == nullptr || quick == nullptr) return;
  SetAccessibleName(field, "Find calls");
  SetAccessibleName(quick, "Show");
  ComboBox_ResetContent(quick);
  for (const char* name : kQuickNames) ComboBox_AddString(quick, name);
  ComboBox_SetCurSel(quick, 0);
  Subclass(field, FINDFIELDPROC, FieldOwnProc);
  Subclass(quick, FINDQUICKPROC, QuickOwnProc);
}

CallMatcher FindMatcher(HWND window) {
  // A missing control counts as 0, and a negative index or one past 3 falls back to every call.
  const int index =
      GetDlgItem(window, IDC_FIND_QUICK) ? ComboBox_GetCurSel(GetDlgItem(window, IDC_FIND_QUICK)) : 0;
  const QuickFilter quick = index > 0 && index < static_cast<int>(std::size(kQuickFilters))
                                ? kQuickFilters[index]
                                : QuickFilter::kAll;
  return CallMatcher(GetDlgItemText(window, IDC_FIND_TEXT), quick);
}

void ApplyFind(HWND window) { FilterLog(window, FindMatcher(window)); }

void FocusFind(HWND window) {
  HWND field = GetDlgItem(window, IDC_FIND_TEXT);
  if (field == nullptr) return;
  SetFocus(field);
}

void ClearFind(HWND window) {
  SetDlgItemText(window, IDC_FIND_TEXT, "");
  if (HWND quick = GetDlgItem(window, IDC_FIND_QUICK)) ComboBox_SetCurSel(quick, 0);
  // Comes last, once both controls are reset: earlier, the matcher would still read the old text
  // or quick filter.
  ApplyFind(window);
}

}  // namespace calllog
