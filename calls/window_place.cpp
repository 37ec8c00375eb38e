#include "calls/window_place.h"

#include "settings/profile.h"
#include "settings/settings.h"

void RestoreWindowPlace(HWND window, const char* leftKey, const char* topKey, int defaultLeft,
                        int defaultTop) {
  const int left = GetPrivateProfileInt(kPositionsSection, leftKey, defaultLeft, kIniFile);
  const int top = GetPrivateProfileInt(kPositionsSection, topKey, defaultTop, kIniFile);
  MoveWindowOntoScreen(window, left, top);
}

void SaveWindowPlace(HWND window, const char* leftKey, const char* topKey) {
  Rect rect;
  if (!GetWindowRect(window, &rect)) return;
  WriteProfileInt(kPositionsSection, leftKey, rect.left);
  WriteProfileInt(kPositionsSection, topKey, rect.top);
}
