// The phone book: phonebook.txt, in the syntax of NCID's alias file.
//   alias [NMBR|NAME] FROM = TO [if VALUE]
//   alias LINE FROM = TO
// Without a keyword a number or a name equal to FROM is shown as TO; NMBR
// changes the number and NAME the name only, and with "if" only when the
// other field matches VALUE. FROM may be "*", any. LINE entries name a line of
// a server with several; they are kept and have no effect on one line.
#pragma once

#include "screening/list_problem.h"

#include <string>
#include <string_view>
#include <vector>

namespace screening {

enum class AliasField { kNumberOrName, kNumber, kName, kLine };

struct Alias {
  AliasField field = AliasField::kNumberOrName;
  std::string from;
  std::string to;
  std::string condition;  // VALUE after "if"; "" without one
  int line = 0;
};

struct PhoneBookText {
  std::vector<Alias> aliases;  // in the file's order
  std::vector<LineProblem> problems;
};

PhoneBookText ReadPhoneBook(std::string_view text);

}  // namespace screening
