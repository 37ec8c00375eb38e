// The Phone Book window ("PhoneBookBox"): the entries of phonebook.txt with
// the line each is on, the lines that cannot be read, and Add, Edit, Remove
// and Import from a phone's vCard or a CSV file. Every change is written
// through the list files' one way of changing them, the user's other lines
// kept. It stays open while calls go on arriving, and shows the file anew
// whenever it changes on disk.
#pragma once

#include "platform/window.h"

namespace app {

// Opens the window over the main window until the user closes it.
void ShowPhoneBook(HWND mainWindow);

}  // namespace app

LRESULT PHONEBOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
