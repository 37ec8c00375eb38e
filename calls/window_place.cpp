/*
 * Carries window positions and sizes between live windows and the settings file. The caller
 * supplies the key names, so a save and its matching restore must use the same pair.
 */
#include "calls/window_place.h"

#include "settings/profile.h"
#include "settings/settings.h"

namespace calls {

void RestoreWindowPlace(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                        int defaultTop) {
  const ProfileFile file(kIniFile);
  const int left = file.getInt(kPositionsSection, leftKey, defaultLeft);
  const int top = file.getInt(kPositionsSection, topKey, defaultTop);
  // Unlike a size, a negative coordinate is passed on, since a screen may lie left of or above the
  // main one.
  MoveWindowOntoScreen(window, left, top);
}

void SaveWindowPlace(HWND window, const char* leftKey, const char* topKey) {
  Rect rect;
  // On failure nothing is written, so the place saved earlier stays.
  if (!GetWindowRect(window, &rect)) return;
  WriteProfileInt(kPositionsSection, leftKey, rect.left);
  WriteProfileInt(kPositionsSection, topKey, rect.top);
}

void RestoreWindowSize(HWND window, const char* widthKey, const char* heightKey) {
  const ProfileFile file(kIniFile);
  const int width = file.getInt(kPositionsSection, widthKey, 0);
  const int height = file.getInt(kPositionsSection, heightKey, 0);
  // Zero stands for a missing key, and one is enough to skip both: a width of 640 without a height
  // changes nothing.
  if (width > 0 && height > 0) SizeWindowTo(window, width, height);
}

void SaveWindowSize(HWND window, const char* widthKey, const char* heightKey) {
  int width = 0, height = 0;
  if (!GetNormalWindowSize(window, &width, &height)) return;
  WriteProfileInt(kPositionsSection, widthKey, width);
  WriteProfileInt(kPositionsSection, heightKey, height);
}

}  // namespace calls
