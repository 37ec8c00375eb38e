// Feeds arbitrary bytes to the vCard and CSV readers and imports what they
// read into a phone book, and checks what they promise: every contact has a
// name and a number with digits, within their lengths, in UTF-8 without
// control bytes, on a line of the file; and every line the import adds
// reads back as the name for its number, the book's own lines untouched.
//
// Input: byte 0 picks the reader (and, for CSV, the two columns), the rest
// is the file.
#include "screening/book_import.h"
#include "screening/csv_reader.h"
#include "screening/list_words.h"
#include "screening/pattern.h"
#include "screening/phone_book.h"
#include "screening/vcard_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool ValidUtf8WithoutControls(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7F) return false;
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

void CheckContacts(const screening::ContactsRead& read, int lines) {
  for (const screening::Contact& contact : read.contacts) {
    if (contact.name.empty() || screening::DigitsOf(contact.number).empty()) Fail("a contact half empty");
    if (contact.name.size() > screening::kMaxContactName) Fail("a name too long");
    if (contact.number.size() > screening::kMaxContactNumber) Fail("a number too long");
    if (!ValidUtf8WithoutControls(contact.name) || !ValidUtf8WithoutControls(contact.number))
      Fail("a contact not clean UTF-8");
    if (contact.line < 1 || contact.line > lines) Fail("a contact's line outside the file");
  }
  for (const screening::LineProblem& problem : read.problems)
    if (problem.line < 1 || problem.line > lines) Fail("a problem's line outside the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Lines as the readers count them: a final line without its end counts.
  const int lines = static_cast<int>(screening::SplitLines(text).size()) + 1;
  screening::ContactsRead read;
  if (data[0] & 1) {
    const screening::CsvTable table = screening::ReadCsv(text);
    if (table.row_lines.size() != table.rows.size()) Fail("rows without their lines");
    read = screening::ContactsFromCsv(table, (data[0] >> 1) & 7, (data[0] >> 4) & 7);
  } else {
    read = screening::ReadVCards(text);
  }
  CheckContacts(read, lines);

  const std::string book = "# mine\nalias NAME * = \"Aunt Jane\" if 555-0143\n";
  const screening::BookImport imported = screening::WithContactsAdded(book, read.contacts, "in.vcf");
  if (imported.added + imported.skipped != static_cast<int>(read.contacts.size())) Fail("contacts lost");
  if (imported.text.compare(0, book.size(), book) != 0) Fail("the book's own lines changed");
  const screening::PhoneBookText after = screening::ReadPhoneBook(imported.text);
  if (!after.problems.empty()) Fail("an added line does not read back");
  if (after.aliases.size() != static_cast<std::size_t>(imported.added) + 1) Fail("an added line is missing");
  return 0;
}
