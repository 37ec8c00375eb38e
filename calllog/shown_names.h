// The names that logged calls are shown with. The log file keeps the name the
// line sent; the phone book may know the caller by another, and every place
// that shows a logged call (the list, the tray, exports) asks here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace calllog {

// Takes a call's number and name as its row holds them (Latin-1) and gives
// the name to show (UTF-8), or "" when the sent name is shown.
using NameLookup = std::function<std::string(std::string_view number, std::string_view name)>;

// nullptr: every call is shown with the name the line sent.
void SetNameLookup(NameLookup lookup);

// Takes a call's number and name as its row holds them (Latin-1) and tells
// whether the phone book has an entry for either.
using KnownLookup = std::function<bool(std::string_view number, std::string_view name)>;

// nullptr: the phone book knows no call.
void SetKnownLookup(KnownLookup lookup);

// True when the phone book has an entry for the call's number or name.
bool InPhoneBook(std::string_view number, std::string_view name);

// The name to show for a call (UTF-8), the sent name when the lookup has none.
std::string ShownName(std::string_view number, std::string_view name);

// A row (Latin-1, as the log holds it) as the window shows it, in UTF-8: a
// call row with the name to show in place of the sent one, so that a phone
// book's name keeps every character; any other row as its bytes read.
std::string ShownRow(std::string_view row);

}  // namespace calllog
