// The rows of a CSV file (RFC 4180: quoted fields, doubled quotes, line
// breaks inside quotes, CR LF), as spreadsheets and address books export
// them, and the contacts in two of its columns.
#pragma once

#include "screening/contacts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace screening {

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // the first is the header
  std::vector<int> row_lines;                  // the line each row starts on, from 1
  std::string error;                           // why the file cannot be read; "" when it can
};

// The fields are separated by commas, or by the semicolons or tabs of some
// exports when the header has more of those. A UTF-8 byte-order mark at the
// start is dropped.
CsvTable ReadCsv(std::string_view text);

// A guess of the columns holding the name and the number, from the header's
// words ("Name", "Display Name", "Phone 1 - Value", "Mobile Phone"); npos
// when no header cell looks like one.
std::size_t GuessNameColumn(const std::vector<std::string>& header);
std::size_t GuessNumberColumn(const std::vector<std::string>& header);

// The rows after the header as contacts. A number cell holding several
// numbers separated by " ::: " (Google's export) gives one contact each; a
// row with no name or no digits in its number is passed over and named.
ContactsRead ContactsFromCsv(const CsvTable& table, std::size_t nameColumn, std::size_t numberColumn);

}  // namespace screening
