// File > Export Calls...: the log's calls, or the ones the search shows, as
// a CSV or JSON file the user picks.
#pragma once

#include "platform/window.h"

namespace calllog {

void ExportLogCalls(HWND window);

}  // namespace calllog
