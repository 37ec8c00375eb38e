// A main window whose procedure each test fills in, and a log of what it got.
#pragma once

#include "platform/examples/sample_templates.h"
#include "platform/test_driver.h"
#include "platform/window.h"

#include <functional>
#include <vector>

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::uint32_t tick;
  bool operator==(const Received&) const = default;
};

// The test's handler; returning nullopt leaves the message to DefWindowProc.
extern std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_handler;
extern std::vector<Received> g_received;

HWND MakeSampleWindow();  // registered, built and shown
