/*
 * Reads a CSV export into rows with libcsv and turns the rows into contacts. ReadCsv picks the
 * separator and feeds the parser, whose callbacks fill a shared Reading; the two guessing
 * functions then score the header row for a name and a number column, and ContactsFromCsv takes
 * the columns chosen. Each row keeps the line it began on, so that contacts and problems can point
 * back into the export.
 */
#include "screening/csv_reader.h"

#include "screening/pattern.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace screening {

namespace {

// Where libcsv's callbacks put what they read, and the line the row being
// read started on.
struct Reading {
  CsvTable table;
  std::vector<std::string> row;
  int rowLine = 1;
  // Set when a row ends and cleared at the next line that is not blank, so a row with line breaks
  // inside quotes keeps the number of its first line.
  bool atRowStart = true;
};

void OnField(void* field, std::size_t length, void* data) {
  auto* reading = static_cast<Reading*>(data);
  reading->row.emplace_back(field == nullptr ? "" : std::string(static_cast<const char*>(field), length));
}

void OnRowEnd(int /*terminator*/, void* data) {
  auto* reading = static_cast<Reading*>(data);
  reading->table.rows.push_back(std::move(reading->row));
  reading->table.row_lines.push_back(reading->rowLine);
  reading->row.clear();
  reading->atRowStart = true;
}

// The separator of the header line: the one of comma, semicolon and tab it
// has most of outside quotes, a comma when it has none.
unsigned char Delimiter(std::string_view text) {
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote inside a quoted field flips this twice and so changes nothing.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // On a tie the comma wins over both others, and the semicolon over the tab.
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

struct ParserFree {
  void operator()(csv_parser* parser) const {
    // csv_free releases only the buffer inside the parser; the struct itself came from new.
    csv_free(parser);
    delete parser;
  }
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool Has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

// The first column whose header scores highest, npos when none scores.
std::size_t BestColumn(const std::vector<std::string>& header, int (*score)(const std::string& lower)) {
  std::size_t best = std::string::npos;
  int bestScore = 0;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const int s = score(Lower(header[column]));
    // Strictly greater, so the leftmost of equal columns stays and a score of 0 is never chosen.
    if (s > bestScore) {
      best = column;
      bestScore = s;
    }
  }
  return best;
}

// One cell may hold several numbers joined by ":::", and each becomes a contact with the same name
// and line: "555-0143 ::: 555-0199" gives two.
void AddNumbers(const std::string& name, const std::string& cell, int line, ContactsRead& read) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t separator = cell.find(":::", start);
    // One byte more than allowed is kept, so that an overlong number shows up as such below
    // instead of being cut to a wrong number that looks right.
    const std::string number = CleanContactText(
        std::string_view(cell).substr(start, separator == std::string::npos ? separator : separator - start),
        kMaxContactNumber + 1);
    if (DigitsOf(number).empty())
      read.problems.push_back({line, "no digits in the number"});
    else if (number.size() > kMaxContactNumber)
      read.problems.push_back({line, "a number too long for a telephone number"});
    else
      read.contacts.push_back({name, number, line});
    if (separator == std::string::npos) return;
    start = separator + 3;
  }
}

}  // namespace

CsvTable ReadCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reading reading;
  std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_APPEND_NULL) != 0) {
    reading.table.error = "out of memory";
    return reading.table;
  }
  csv_set_delim(parser.get(), Delimiter(text));
  // Fed a line at a time, so that a row's first line is known.
  int line = 1;
  while (!text.empty()) {
    // Without a further line break find gives npos, and the minimum turns that into the whole rest
    // of the text.
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    if (reading.atRowStart && text.substr(0, end).find_first_not_of("\r\n") != std::string_view::npos) {
      reading.rowLine = line;
      reading.atRowStart = false;
    }
    if (csv_parse(parser.get(), text.data(), end, OnField, OnRowEnd, &reading) != end) {
      // The rows read before the error stay in the table, so a caller has to look at error first.
      reading.table.error = "line " + std::to_string(line) + ": " + csv_strerror(csv_error(parser.get()));
      return reading.table;
    }
    text.remove_prefix(end);
    ++line;
  }
  // Hands over the last row when the text does not end in a line break.
  csv_fini(parser.get(), OnField, OnRowEnd, &reading);
  return reading.table;
}

std::size_t GuessNameColumn(const std::vector<std::string>& header) {
  return BestColumn(header, [](const std::string& h) {
    if (Has(h, "phone") || Has(h, "mail") || Has(h, "type")) return 0;
    if (h == "name" || h == "display name" || h == "full name" || h == "fn") return 3;
    // Prefers "First Name" with 2 to "Last Name", which scores 1 below.
    if (Has(h, "name") && !Has(h, "last") && !Has(h, "family") && !Has(h, "middle") && !Has(h, "nick"))
      return 2;
    return Has(h, "name") || Has(h, "company") || Has(h, "organi") ? 1 : 0;
  });
}

std::size_t GuessNumberColumn(const std::vector<std::string>& header) {
  return BestColumn(header, [](const std::string& h) {
    if (Has(h, "type") || Has(h, "label") || Has(h, "fax") || Has(h, "pager")) return 0;
    const bool phone = Has(h, "phone") || Has(h, "tel") || Has(h, "mobile") || Has(h, "cell");
    if (phone && Has(h, "value")) return 3;  // Google's "Phone 1 - Value"
    if (phone) return 2;
    return Has(h, "number") ? 1 : 0;
  });
}

// A column of npos lies past the end of every row: without a number column all rows are passed
// over silently, and without a name column each row with a number becomes a problem.
ContactsRead ContactsFromCsv(const CsvTable& table, std::size_t nameColumn, std::size_t numberColumn) {
  ContactsRead read;
  // Row 0 is the header.
  for (std::size_t row = 1; row < table.rows.size(); ++row) {
    const std::vector<std::string>& cells = table.rows[row];
    const int line = row < table.row_lines.size() ? table.row_lines[row] : 0;
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); }))
      continue;
    const std::string name =
        nameColumn < cells.size() ? CleanContactText(cells[nameColumn], kMaxContactName) : std::string();
    const std::string number = numberColumn < cells.size() ? cells[numberColumn] : std::string();
    if (number.find_first_not_of(" \t") == std::string::npos) continue;  // a contact without a number
    if (name.empty()) {
      read.problems.push_back({line, "a number without a name"});
      continue;
    }
    AddNumbers(name, number, line, read);
  }
  return read;
}

}  // namespace screening
