// The countdown box shown before every attempt to send a page: which pager
// is called with which digits, ten seconds to send at once or drop it.
#pragma once

#include "platform/window.h"

#include <cstdint>

constexpr std::uint16_t PAGE_BOX_SECONDS = 10;
enum : UINT { IDT_PAGE_BOX = 1 };

// Seconds the open box still shows.
extern std::uint16_t boxSecondsLeft;
// The last box's decision: true when the user dropped the page.
extern bool pageCancelled;

namespace paging {

// Runs the box over the main window, with the page timer stopped, for
// PagerNo and PageDigits. On return pageCancelled holds the decision and the
// page timer runs again, unless the user gave up restarting it.
void RunPageAbortBox(HWND mainWindow);
// While RunPageAbortBox runs.
bool PageBoxOpen();

}  // namespace paging

LRESULT PAGEABORTDLGPROC(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
