#include "calllog/log_view.h"

#include "calllog/log_text.h"
#include "calllog/shown_names.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace calllog {
namespace {

CallStore Store;

// The list's rows: the store's, or the ones the filter picked.
class ShownRows : public ListRows {
 public:
  int Count() const override { return filter ? static_cast<int>(picked.size()) : Store.Count(); }
  // A call the phone book names is shown with that name, and a row with
  // bytes past ASCII in UTF-8: such a row is made once and kept until the
  // rows or the names change; any other is the store's text itself.
  std::string_view Utf8Text(int row) const override {
    const int logRow = LogRow(row);
    const std::string_view text = Store.Text(logRow);
    if (const auto made = shown.find(logRow); made != shown.end())
      return made->second.empty() ? text : std::string_view(made->second);
    std::string changed = ShownRow(text);
    if (changed == text) changed.clear();               // "" for a row shown as it is
    if (shown.size() >= kShownRowsKept) shown.clear();  // the list asks for a few rows at a time
    const std::string& kept = shown.emplace(logRow, std::move(changed)).first->second;
    return kept.empty() ? text : std::string_view(kept);
  }
  // A call's details: the name the line sent where the phone book's is
  // shown, and the number's kind and place where the number tells them
  // (outside North America, as the Incoming Call box shows them).
  std::string ToolTip(int row) const override {
    const std::optional<CallFields> call = Store.Call(LogRow(row));
    if (!call) return {};
    std::string tip;
    if (ShownName(call->number, call->name) != Latin1ToUtf8(call->name))
      tip = "Sent as: " + Latin1ToUtf8(call->name);
    const std::string country = numbers::LineCountry();
    if (!numbers::IsNorthAmerican(country)) {
      const std::string details =
          numbers::DetailsText(numbers::DescribeNumber(Latin1ToUtf8(call->number), country));
      if (!details.empty()) tip += (tip.empty() ? "" : "\n") + details;
    }
    return tip;
  }
  static constexpr std::size_t kShownRowsKept = 4096;
  mutable std::unordered_map<int, std::string> shown;  // by store row
  int LogRow(int row) const { return filter ? static_cast<int>(picked[static_cast<std::size_t>(row)]) : row; }

  std::optional<CallMatcher> filter;
  std::vector<std::uint32_t> picked;  // store rows, in order
  int pickedCalls = 0;                // call rows among them
};

ShownRows Shown;
HWND AttachedList = nullptr;
std::function<void()> Watcher;

void TellWatcher() {
  if (Watcher) Watcher();
}
int CallRows = 0;  // call rows in the store

// The main window's list shows the rows; a new window's list is told once.
HWND ListOf(HWND window) {
  HWND list = GetDlgItem(window, IDC_LOG_LIST);
  if (list != AttachedList && list != nullptr) {
    AttachedList = list;
    ListBox_ShowRows(list, &Shown);
  }
  return list;
}

// The shown row of a store row, or -1.
int ListRowOf(int logRow) {
  if (logRow < 0 || logRow >= Store.Count()) return -1;
  if (!Shown.filter) return logRow;
  const auto at =
      std::lower_bound(Shown.picked.begin(), Shown.picked.end(), static_cast<std::uint32_t>(logRow));
  if (at == Shown.picked.end() || *at != static_cast<std::uint32_t>(logRow)) return -1;
  return static_cast<int>(at - Shown.picked.begin());
}

// Drops the rows picked from store row from on.
void Unpick(int from) {
  while (!Shown.picked.empty() && static_cast<int>(Shown.picked.back()) >= from) {
    if (Store.Call(static_cast<int>(Shown.picked.back()))) --Shown.pickedCalls;
    Shown.picked.pop_back();
  }
}

void Pick(int from, const CallMatcher& matcher) {
  matcher.FindRows(Store, from, [](int row) {
    Shown.picked.push_back(static_cast<std::uint32_t>(row));
    if (Store.Call(row)) ++Shown.pickedCalls;
  });
}

// Among the rows picked before only: a search typed on narrows.
void PickAmongPicked(const CallMatcher& matcher) {
  std::vector<std::uint32_t> before;
  before.swap(Shown.picked);
  Shown.pickedCalls = 0;
  matcher.FindAmong(Store, before, [](int row) {
    Shown.picked.push_back(static_cast<std::uint32_t>(row));
    if (Store.Call(row)) ++Shown.pickedCalls;
  });
}

void ShowCount(HWND window) { SetDlgItemText(window, IDC_FIND_COUNT, FilterCountText()); }

// 4812 as "4 812".
std::string Grouped(int n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

void ShowLogInList(HWND window) {
  ListOf(window);
  ShowCount(window);
}

const CallStore& LogCalls() { return Store; }
CallStore& MutableLogCalls() { return Store; }

int LogRowOfListRow(int listRow) {
  if (listRow < 0 || listRow >= Shown.Count()) return -1;
  return Shown.LogRow(listRow);
}

int SelectedLogRow(HWND window) { return LogRowOfListRow(ListBox_GetCurSel(ListOf(window))); }

bool SelectLogRow(HWND window, int logRow) {
  const int row = ListRowOf(logRow);
  if (row < 0) return false;
  ListBox_SetCurSel(ListOf(window), row);
  return true;
}

void FilterLog(HWND window, const CallMatcher& matcher) {
  HWND list = ListOf(window);
  const int selected = SelectedLogRow(window);
  if (matcher.MatchesAll()) {
    if (!Shown.filter) return;
    Shown.filter.reset();
    Shown.picked = {};
  } else {
    if (Shown.filter && matcher.Narrows(*Shown.filter)) {
      PickAmongPicked(matcher);
    } else {
      Shown.picked.clear();
      Shown.pickedCalls = 0;
      Pick(0, matcher);
    }
    Shown.filter.emplace(matcher);
  }
  ListBox_RowsReplaced(list);
  if (!SelectLogRow(window, selected) && Shown.Count() > 0) ListBox_SetCurSel(list, Shown.Count() - 1);
  ShowCount(window);
}

bool LogFiltered() { return Shown.filter.has_value(); }

std::string FilterCountText() {
  std::string text;
  if (Shown.filter) text.append(Grouped(Shown.pickedCalls)).append(" of ");
  return text.append(Grouped(CallRows)).append(CallRows == 1 ? " call" : " calls");
}

void LogRowsAdded(HWND window, int first) {
  for (int row = first; row < Store.Count(); ++row)
    if (Store.Call(row)) ++CallRows;
  if (Shown.filter) {
    // A row added may decide about a few before it (a blocked call's event
    // row): those are picked again.
    const int from = std::max(0, first - Shown.filter->RowsDecidedLater());
    Unpick(from);
    Pick(from, *Shown.filter);
  }
  ListBox_RowsAdded(ListOf(window));
  ShowCount(window);
  TellWatcher();
}

void LogRowsCleared(HWND window) {
  CallRows = 0;
  Shown.shown.clear();
  Shown.picked.clear();
  Shown.pickedCalls = 0;
  HWND list = ListOf(window);
  ListBox_ShowRows(list, &Shown);  // measured afresh: the widest row is gone
  ShowCount(window);
  TellWatcher();
}

void WatchLogRows(std::function<void()> watcher) { Watcher = std::move(watcher); }

void LogNamesChanged(HWND window) {
  Shown.shown.clear();
  HWND list = ListOf(window);
  if (list == nullptr) return;
  const int selected = SelectedLogRow(window);
  // The phone-book filter follows the phone book.
  const bool picked = Shown.filter && Shown.filter->Quick() == QuickFilter::kPhoneBook;
  if (picked) {
    Unpick(0);
    Pick(0, *Shown.filter);
    ShowCount(window);
  }
  ListBox_ShowRows(list, &Shown);  // measured afresh: names are of other widths
  if (!SelectLogRow(window, selected) && picked && Shown.Count() > 0)
    ListBox_SetCurSel(list, Shown.Count() - 1);
}

void ResetLogView() {
  Shown.shown.clear();
  Store.Clear();
  Shown.filter.reset();
  Shown.picked = {};
  Shown.pickedCalls = 0;
  CallRows = 0;
  AttachedList = nullptr;
}

}  // namespace calllog
