#include "app/held_requests.h"

#include "app/call_arrival.h"

#include "calllog/find_bar.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "calllog/shown_names.h"
#include "calls/complete_call.h"
#include "calls/incoming_call_box.h"
#include "paging/page_abort_box.h"
#include "resources/resource_ids.h"

#include <optional>

using namespace app;

namespace {

constexpr const char* kDialBackWaits = "Dial back waits for the page being sent";
constexpr const char* kCallGone = "Dial back: that call is no longer in the list";

std::optional<std::string> HeldDialRow;
bool HeldExit = false;

void DialNow(HWND mainWindow, const std::string& row) {
  const calllog::CallStore& log = calllog::LogCalls();
  // The row as the tray shows it (the phone book's name in it) or as the
  // call was announced (the name the line sent).
  const std::string bytes = calllog::Utf8ToLatin1(row);
  for (int i = log.Count() - 1; i >= 0; --i) {
    if (log.Text(i) != bytes && calllog::ShownRow(log.Text(i)) != row) continue;
    ShowWindow(mainWindow, IsIconic(mainWindow) ? SW_SHOWNORMAL : SW_SHOW);
    // A row the search hides is shown again to be dialed.
    if (!calllog::SelectLogRow(mainWindow, i)) {
      calllog::ClearFind(mainWindow);
      calllog::SelectLogRow(mainWindow, i);
    }
    PostMessage(mainWindow, WM_COMMAND, IDM_DIAL, 0);
    return;
  }
  MessageBeep();  // a New or Open came between
  SetDlgItemText(mainWindow, IDC_STATUS, kCallGone);
}

// The call rows of the log, newest first, as the window shows them; paging
// rows have no tabs. The one place the tray reads the log.
std::vector<std::string> LoggedCallRows(std::size_t count) {
  std::vector<std::string> rows;
  const calllog::CallStore& log = calllog::LogCalls();
  for (int i = log.Count() - 1; i >= 0 && rows.size() < count; --i) {
    const std::string_view row = log.Text(i);
    if (row.find('\t') != std::string_view::npos) rows.push_back(calllog::ShownRow(row));
  }
  return rows;
}

}  // namespace

void app::RequestDialBack(HWND mainWindow, const std::string& row) {
  if (!IsWindow(mainWindow)) return;
  HeldDialRow = row;
  CarryOutHeldRequests(mainWindow);
}

void app::RequestExit(HWND mainWindow) {
  if (!IsWindow(mainWindow)) return;
  HeldExit = true;
  CarryOutHeldRequests(mainWindow);
}

bool app::RequestHeld() { return HeldDialRow || HeldExit; }

void app::CarryOutHeldRequests(HWND mainWindow) {
  if (!HeldDialRow && !HeldExit) return;
  if (calls::RowBeingCompleted() != nullptr) {
    // Closing the box lets the call go on to its row; this runs again then.
    // Under a page's countdown box the box waits for the page.
    if (!paging::PageBoxOpen()) calls::CloseIncomingCallBox();
    if (HeldDialRow && paging::PageBoxOpen()) SetDlgItemText(mainWindow, IDC_STATUS, kDialBackWaits);
    return;
  }
  if (HeldExit) {
    HeldExit = false;
    HeldDialRow.reset();  // Exit may end Vantu: no dial after it
    PostMessage(mainWindow, WM_COMMAND, IDM_EXIT, 0);
    return;
  }
  if (paging::PageBoxOpen()) {
    SetDlgItemText(mainWindow, IDC_STATUS, kDialBackWaits);
    return;
  }
  const std::string row = *HeldDialRow;
  HeldDialRow.reset();
  DialNow(mainWindow, row);
}

std::vector<std::string> app::RecentCallRows(HWND mainWindow, int count) {
  if (count <= 0 || !IsWindow(mainWindow)) return {};
  // Calls still waiting for a box are newer than the one in it.
  std::vector<std::string> rows = WaitingCallRows();
  if (const std::string* completing = calls::RowBeingCompleted()) rows.push_back(*completing);
  if (rows.size() > static_cast<std::size_t>(count)) rows.resize(static_cast<std::size_t>(count));
  for (std::string& row : rows) row = calllog::ShownRow(calllog::Utf8ToLatin1(row));
  for (std::string& row : LoggedCallRows(static_cast<std::size_t>(count) - rows.size()))
    rows.push_back(std::move(row));
  return rows;
}

void app::ResetHeldRequests() {
  HeldDialRow.reset();
  HeldExit = false;
}
