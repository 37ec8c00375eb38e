// Control ids and command numbers shared by the main window, its menu and the
// modules that act on them.
#pragma once

enum : int {
  // Controls of the main window.
  IDC_LOG_LIST = 200,
  IDC_STATUS = 201,
  IDC_PAGING_BUTTON = 202,
  IDC_FIND_TEXT = 204,   // the search field below the list
  IDC_FIND_QUICK = 205,  // its quick filters: all calls, withheld, phone-book and blocked ones
  IDC_FIND_COUNT = 206,  // "12 of 4 812 calls" while a search is on, else "4 812 calls"

  // Menu and accelerator commands.
  IDM_NEW = 100,
  IDM_OPEN = 101,
  IDM_SAVE = 102,
  IDM_SAVE_AS = 103,
  IDM_EXIT = 104,
  IDM_EXPORT = 105,
  IDM_FIND = 106,        // Ctrl+F: the keyboard to the search field
  IDM_STATISTICS = 107,  // the Call Statistics window
  IDM_GENERAL_SETTINGS = 109,
  IDM_MODEM_SETTINGS = 110,
  IDM_PAGING_SETTINGS = 111,
  IDM_TEST_SETTINGS = 112,
  IDM_NETWORK_SETTINGS = 113,
  IDM_MQTT_SETTINGS = 114,
  IDM_SCREENING_SETTINGS = 115,
  IDM_PROGRAMS_SETTINGS = 116,
  IDM_DIAL = 130,
  IDM_HELP_CONTENTS = 140,
  IDM_HELP_SEARCH = 141,
  IDM_HELP_ON_HELP = 142,
  IDM_ABOUT = 144,
  IDM_BLOCK_CALLER = 150,       // the selected call's number to blocked.txt
  IDM_ALLOW_CALLER = 151,       // ... to allowed.txt
  IDM_ADD_TO_PHONE_BOOK = 152,  // ... to phonebook.txt, with a name asked for
  IDM_UNDO_SCREENING = 153,     // takes the last of these lines out again
  IDM_PAUSE_SCREENING = 154,    // every call rings through for an hour, or again screened
  IDM_PHONE_BOOK = 155,         // the Phone Book window
  IDM_TOGGLE_PAGING = 203,

  // The four fields of every Incoming Call box.
  IDC_CALL_DATE = 300,
  IDC_CALL_TIME = 301,
  IDC_CALL_NUMBER = 302,
  IDC_CALL_NAME = 303,
  IDC_CALL_DETAILS = 304,  // the number's kind and place, in a band at the bottom

  // The page countdown box.
  IDC_PAGE_TARGET = 950,
  IDC_PAGE_DIGITS = 951,
  IDC_PAGE_SECONDS = 952,
  // The dialing buttons of the Dial box.
  IDC_DIAL_LOCAL = 901,
  IDC_DIAL_AREA = 902,
  IDC_DIAL_ONE_AREA = 903,
  IDC_DIAL_PROMPT = 904,  // "Dial which number?", then what the dial is doing
  // The settings dialogs: Modem Settings in the 400s, General and Paging
  // Settings in the 500s, their option groups in the 800s.
  IDC_PRIMARY_PORT = 404,
  IDC_INIT_STRING = 405,
  IDC_REINIT_MODEM = 406,
  IDC_BAUD_RATE = 409,
  IDC_STOP_BITS_GROUP = 410,
  IDC_STOP_1 = 411,
  IDC_STOP_2 = 412,
  IDC_DATA_BITS_GROUP = 413,
  IDC_DATA_7 = 414,
  IDC_DATA_8 = 415,
  IDC_PARITY_GROUP = 416,
  IDC_PARITY_NONE = 417,
  IDC_PARITY_ODD = 418,
  IDC_PARITY_EVEN = 419,
  IDC_SECONDARY_PORT = 420,
  IDC_PRIMARY_DEVICE = 421,  // what the system says of the device chosen
  IDC_SECONDARY_DEVICE = 422,
  IDC_PRIMARY_DEVICE_LIST = 425,  // the device chosen for the primary port's name
  IDC_SECONDARY_DEVICE_LIST = 426,
  IDC_INIT_CHOICES = 430,  // the init strings a caller-ID modem may know
  IDC_MODEM_ANSWER = 431,  // the modem's last answer to an init string

  IDC_PAGER_NUMBER = 501,
  IDC_DISPLAY_DELAY = 502,
  IDC_PAGING_DELAY = 503,
  IDC_FORWARDING_DELAY = 504,
  IDC_FORWARD_CODE = 510,
  IDC_PREFIX = 511,
  IDC_POSTSCRIPT = 512,
  IDC_OUT_CODE = 513,
  IDC_PRIVATE_CODE = 514,
  IDC_AREA_CODE_ON = 515,
  IDC_SAMPLE_NORMAL = 516,
  IDC_SAMPLE_OUT = 517,
  IDC_LOG_PAGING_EVENTS = 519,
  IDC_GENERAL_SAVE = 520,
  IDC_PAGING_SAVE = 520,
  IDC_SAMPLE_PRIVATE = 521,
  IDC_DASHES_ON = 522,
  IDC_PAGER_CODES_GROUP = 523,
  IDC_DELAYS_GROUP = 524,
  IDC_AUTO_SAVE_LOG = 525,
  IDC_FRWD_LOCAL = 526,
  IDC_FRWD_OUT = 527,
  IDC_FRWD_PRIVATE = 528,
  IDC_NUMBER_OF_REDIALS = 529,
  IDC_REDIAL_DELAY = 530,
  IDC_DESKTOP_NOTIFICATIONS = 531,
  IDC_KEEP_IN_TRAY = 532,
  IDC_START_AT_LOGIN = 533,
  IDC_COUNTRY = 534,

  IDC_SIZE_SMALL = 801,
  IDC_SIZE_MEDIUM = 802,
  IDC_SIZE_LARGE = 803,
  IDC_INCLUDE_ALL = 804,
  IDC_INCLUDE_NUMBER_NAME = 805,
  IDC_INCLUDE_NUMBER = 806,
  IDC_INCLUDE_NAME = 807,
  IDC_INCLUDE_GROUP = 808,
  IDC_SIZE_GROUP = 809,
  IDC_FORWARD_GROUP = 810,
  IDC_INCOMING_BOX_ON = 815,

  IDC_SERVE_CALLS = 901,
  IDC_SERVE_ADDRESS = 902,
  IDC_SERVE_PORT = 903,
  IDC_SERVER_HOST = 904,
  IDC_SERVER_PORT = 905,
  IDC_NETWORK_SAVE = 906,
  IDC_CLIENT_JOBS = 907,
  IDC_CLIENT_DIAL = 908,

  IDC_MQTT_BROKER = 951,
  IDC_MQTT_TOPIC = 952,
  IDC_MQTT_CLIENT_ID = 953,
  IDC_MQTT_USER = 954,
  IDC_MQTT_PASSWORD_FILE = 955,
  IDC_MQTT_CA_FILE = 956,
  IDC_MQTT_DISCOVERY = 957,
  IDC_MQTT_RETAIN = 958,
  IDC_MQTT_SAVE = 959,

  IDC_SCREEN_REGEX = 1401,
  IDC_SCREEN_ONLY_KNOWN = 1402,
  IDC_SCREEN_BLOCK_WITHHELD = 1403,
  IDC_HANG_UP_MARK = 1410,  // the three modes in order: 0, 1, 2
  IDC_HANG_UP_OFF_HOOK = 1411,
  IDC_HANG_UP_FAX = 1412,
  IDC_HANG_UP_DELAY = 1413,
  IDC_SCREENING_SAVE = 1414,

  IDC_PROGRAMS_ON_CALL = 1601,
  IDC_PROGRAMS_ON_RING = 1602,
  IDC_PROGRAMS_TIME_LIMIT = 1603,
  IDC_PROGRAMS_SAVE = 1604,

  IDC_BOOK_PROMPT = 1501,  // "Name for 555-123-4567:"
  IDC_BOOK_NAME = 1502,

  // The Phone Book window, its entry box and its import's column box.
  IDC_PB_LIST = 1520,
  IDC_PB_ADD = 1521,
  IDC_PB_EDIT = 1522,
  IDC_PB_REMOVE = 1523,
  IDC_PB_IMPORT = 1524,
  IDC_PB_STATUS = 1525,  // how many entries, or what was just done
  IDC_PB_ENTRY_NAME = 1530,
  IDC_PB_ENTRY_NUMBER = 1531,
  IDC_IMPORT_PROMPT = 1540,  // "contacts.csv: which columns hold the name and the number?"
  IDC_IMPORT_NAME = 1541,
  IDC_IMPORT_NUMBER = 1542,
};
