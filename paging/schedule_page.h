// The one way into paging. The queue, its timer and the pager dialing come
// later; for now the calls chosen for paging are only recorded, in order.
#pragma once

#include "callerid/call_record.h"
#include "platform/window.h"

#include <string>
#include <vector>

struct ScheduledPage {
  std::string number;
  std::string timeCode;
};

// Hands the call to paging: records its number and time code.
void SchedulePage(HWND window, const CallRecordData& call);

const std::vector<ScheduledPage>& ScheduledPages();
void ClearScheduledPages();
