// Contacts read from a phone's or an address book's export, on their way into
// the phone book: a name and a number each, and where in the export it was.
#pragma once

#include "screening/list_problem.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace screening {

struct Contact {
  std::string name;    // UTF-8, one line
  std::string number;  // as the export wrote it, punctuation kept
  int line = 0;        // the export's line the number was on, from 1
};

struct ContactsRead {
  std::vector<Contact> contacts;  // in the export's order
  std::vector<LineProblem> problems;
};

// The longest name and number taken: far beyond any real one, and a phone
// book's line stays well within what its reader takes.
constexpr std::size_t kMaxContactName = 200;
constexpr std::size_t kMaxContactNumber = 64;

// Text as UTF-8, on one line: valid UTF-8 is kept, anything else is taken as
// Latin-1 (older exports); control characters become blanks, blanks at
// either end go, and what is beyond maxBytes is cut at a character's start.
std::string CleanContactText(std::string_view text, std::size_t maxBytes);

// Latin-1 bytes as UTF-8.
std::string Latin1AsUtf8(std::string_view text);

}  // namespace screening
