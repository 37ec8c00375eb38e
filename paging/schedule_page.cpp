#include "paging/schedule_page.h"

namespace {
std::vector<ScheduledPage> Scheduled;
}

void SchedulePage(HWND /*window*/, const CallRecordData& call) {
  Scheduled.push_back({call.number, call.timeCode});
}

const std::vector<ScheduledPage>& ScheduledPages() { return Scheduled; }

void ClearScheduledPages() { Scheduled.clear(); }
