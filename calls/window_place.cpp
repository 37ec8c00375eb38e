/*
 * Carries a window's place and size between runs through the settings file. The restore functions
 * read integers and leave the fitting to FitWindowOnScreen. The save functions write under keys
 * the caller names, so a window has to be saved and restored with the same keys.
 */
#include "calls/window_place.h"

#include "settings/profile.h"
#include "settings/settings.h"

namespace calls {

void RestoreWindowPlace(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                        int defaultTop) {
  const settings::ProfileFile file(settings::kIniFile);
  const int left = file.getInt(settings::kPositionsSection, leftKey, defaultLeft);
  const int top = file.getInt(settings::kPositionsSection, topKey, defaultTop);
  FitWindowOnScreen(window, left, top, 0, 0);
}

void RestoreWindowPlaceAndSize(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                               int defaultTop, const char* widthKey, const char* heightKey) {
  const settings::ProfileFile file(settings::kIniFile);
  const int left = file.getInt(settings::kPositionsSection, leftKey, defaultLeft);
  const int top = file.getInt(settings::kPositionsSection, topKey, defaultTop);
  int width = file.getInt(settings::kPositionsSection, widthKey, 0);
  int height = file.getInt(settings::kPositionsSection, heightKey, 0);
  // Half a size counts as none: a saved width of 400 with no height gives 0 by 0, the pair
  // RestoreWindowPlace passes when it has no size to set.
  if (width <= 0 || height <= 0) width = height = 0;
  FitWindowOnScreen(window, left, top, width, height);
}

void SaveWindowPlace(HWND window, const char* leftKey, const char* topKey) {
  Rect rect;
  // Without a normal rectangle nothing is written, so the place saved earlier stays.
  if (!GetNormalWindowRect(window, &rect)) return;
  settings::WriteProfileInt(settings::kPositionsSection, leftKey, rect.left);
  settings::WriteProfileInt(settings::kPositionsSection, topKey, rect.top);
}

void SaveWindowSize(HWND window, const char* widthKey, const char* heightKey) {
  int width = 0, height = 0;
  if (!GetNormalWindowSize(window, &width, &height)) return;
  settings::WriteProfileInt(settings::kPositionsSection, widthKey, width);
  settings::WriteProfileInt(settings::kPositionsSection, heightKey, height);
}

}  // namespace calls
