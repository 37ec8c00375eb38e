#include "calls/complete_call.h"

#include "callerid/call_record.h"
#include "callerid/decode_fields.h"
#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "calls/incoming_call_box.h"
#include "paging/schedule_page.h"
#include "settings/settings.h"

#include <optional>

namespace calls {

std::string CallLogRow(const char* date, const char* time, const char* number, const char* name) {
  return calllog::CallRowText(date, time, number, name);
}

bool ShouldForwardCall(std::string_view number, int frwdLocal, int frwdOut, int frwdPrivate) {
  const bool outOfArea = number == callerid::kOutOfArea;
  // A call without caller ID is paged as a withheld one.
  const bool isPrivate = number == callerid::kPrivate || number == callerid::kNoCallerId;
  if (frwdOut != 0 && outOfArea) return true;
  if (frwdPrivate != 0 && isPrivate) return true;
  return frwdLocal != 0 && !outOfArea && !isPrivate;
}

namespace {

std::optional<std::string> CompletingRow;

// The shown name and the call it was set for.
struct ShownName {
  std::string number;
  std::string sentName;
  std::string name;
};
std::optional<ShownName> Shown;

}  // namespace

void SetShownCallName(std::string name) {
  Shown = ShownName{CallRecord.number, CallRecord.name, std::move(name)};
}

std::string ShownCallName() {
  const bool forThisCall = Shown && Shown->number == CallRecord.number && Shown->sentName == CallRecord.name;
  return forThisCall && !Shown->name.empty() ? Shown->name : calllog::Latin1ToUtf8(CallRecord.name);
}

const std::string* RowBeingCompleted() { return CompletingRow ? &*CompletingRow : nullptr; }

}  // namespace calls

using namespace calls;

LRESULT CompleteCall(HWND mainWindow, bool withBox) {
  // Calls that arrive while the box is open change CallRecord.
  const CallRecordData call = CallRecord;
  const std::string row = CallLogRow(call.date, call.time, call.number, call.name);
  CompletingRow = row;
  if (withBox && Settings.IncomingBoxOn != 0 && Settings.DisplayDelay != 0) {
    ShowIncomingCallBox(mainWindow, IncomingCallTemplateName(Settings.BoxSize, Settings.BoxIncludes));
  }
  // The rows of DEFAULT.LOG go above the new call.
  if (LogPath.empty() && Settings.AutoSaveLog != 0) SaveLog(mainWindow);
  CompletingRow.reset();  // the row is in the list from here on
  AppendLogRow(mainWindow, row);
  if (ShouldForwardCall(call.number, Settings.FrwdLocal, Settings.FrwdOut, Settings.FrwdPrivate)) {
    SchedulePage(mainWindow, call);
  }
  return 0;
}
