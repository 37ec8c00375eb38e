// The three list files of the data folder, read together.
#pragma once

#include "screening/phone_book.h"
#include "screening/screen_list.h"

#include <string>
#include <vector>

namespace screening {

constexpr const char* kPhoneBookFile = "phonebook.txt";
constexpr const char* kAllowedFile = "allowed.txt";
constexpr const char* kBlockedFile = "blocked.txt";

struct ListFiles {
  PhoneBookText book;
  ScreenListText allowed;
  ScreenListText blocked;
  std::vector<std::string> file_errors;  // files that are there and cannot be read
};

// A file that is not there is an empty list; one that cannot be read, or is
// too large to be a list, is an empty list and a message.
ListFiles ReadListFiles(const std::string& folder);

// Every problem of the files for the user, each naming its file and line:
// "blocked.txt line 3: a double quote is not closed".
std::vector<std::string> DescribeProblems(const ListFiles& files);

}  // namespace screening
