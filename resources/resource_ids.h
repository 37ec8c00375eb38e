// Control ids and command numbers shared by the main window, its menu and the
// modules that act on them.
#pragma once

enum : int {
  // Controls of the main window.
  IDC_LOG_LIST = 200,
  IDC_STATUS = 201,
  IDC_PAGING_BUTTON = 202,

  // Menu and accelerator commands.
  IDM_NEW = 100,
  IDM_OPEN = 101,
  IDM_SAVE = 102,
  IDM_SAVE_AS = 103,
  IDM_EXIT = 104,
  IDM_GENERAL_SETTINGS = 109,
  IDM_MODEM_SETTINGS = 110,
  IDM_PAGING_SETTINGS = 111,
  IDM_TEST_SETTINGS = 112,
  IDM_DIAL = 130,
  IDM_HELP_CONTENTS = 140,
  IDM_HELP_SEARCH = 141,
  IDM_HELP_ON_HELP = 142,
  IDM_ABOUT = 144,
  IDM_TOGGLE_PAGING = 203,

  // The four fields of every Incoming Call box.
  IDC_CALL_DATE = 300,
  IDC_CALL_TIME = 301,
  IDC_CALL_NUMBER = 302,
  IDC_CALL_NAME = 303,

  // The dialing buttons of the Dial box.
  IDC_DIAL_LOCAL = 901,
  IDC_DIAL_AREA = 902,
  IDC_DIAL_ONE_AREA = 903,
};
