// A small main window and dialog used by the window-service tests and demo.
#pragma once

#include "platform/window.h"

enum : int {
  IDC_SAMPLE_LIST = 200,
  IDC_SAMPLE_STATUS = 201,
  IDC_SAMPLE_BUTTON = 202,
  IDM_SAMPLE_OPEN = 101,
  IDM_SAMPLE_EXIT = 104,
  IDM_SAMPLE_ABOUT = 144,
  IDM_SAMPLE_TOGGLE = 203,
  IDC_SAMPLE_EDIT = 502,
  IDC_SAMPLE_CHECK = 515,
  IDC_SAMPLE_SMALL = 801,
  IDC_SAMPLE_MEDIUM = 802,
  IDC_SAMPLE_LARGE = 803,
  IDC_SAMPLE_ODD = 804,
  IDC_SAMPLE_EVEN = 805,
  IDC_SAMPLE_COMBO = 404,
  IDC_SAMPLE_SAVE = 520,
};

// Registers the class "Sample" (with proc), the menu, the accelerator table
// "Sample" and the templates "SampleWindow", "SampleBox" and "SampleBig".
void RegisterSampleResources(WindowProc mainProc);
