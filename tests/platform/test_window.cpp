/*
 * Logs each message the sample window's procedure gets, then offers it to the test's handler
 * before DefWindowProc.
 */
#include "tests/platform/test_window.h"

std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_handler;
std::vector<Received> g_received;

namespace {

LRESULT SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_received.push_back({hwnd, msg, wParam, lParam, GetTickCount()});
  if (g_handler)
    if (auto r = g_handler(hwnd, msg, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND MakeSampleWindow() {
  static bool registered = false;
  if (!registered) RegisterSampleResources(SampleProc);
  registered = true;
  g_received.clear();
  HWND w = CreateWindowFromTemplate("SampleWindow", nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  testing_driver::RunPending();
  // Drops what creating and showing the window logged, so a test starts with an empty log.
  g_received.clear();
  return w;
}
