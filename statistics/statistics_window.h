// The Call Statistics window: calls per week over the last year and calls
// by hour of the day as bar charts, the callers who call most and the share
// of withheld calls, from the current log. It stays open beside the main
// window and follows the log as calls arrive.
#pragma once

namespace statistics {

// Opens the window, or brings it to the front.
void ShowStatisticsWindow();
// Closes it; at the program's end and between tests.
void CloseStatisticsWindow();
bool StatisticsWindowShown();

}  // namespace statistics
