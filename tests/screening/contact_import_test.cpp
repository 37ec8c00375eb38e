// The readers of phones' and address books' exports, by tables of samples
// shaped as those programs write them, and the import into the phone book.
#include "screening/book_import.h"
#include "screening/csv_reader.h"
#include "screening/phone_book.h"
#include "screening/vcard_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screening::Contact;

std::string Crlf(std::string text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A phone's export: vCard 2.1, bare TYPE words, quoted-printable names with
// a soft line break, a Latin-1 charset, a card with no number.
const std::string kPhoneExport = Crlf(
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\n"
    "TEL;CELL;PREF:+49 170 1234567\n"
    "TEL;HOME:030 123456\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dr. Anna-Maria von Hohenstein-Schwarzenb=\n"
    "=C3=A9rg\n"
    "TEL;WORK;VOICE:(555) 010-0199\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Fran=E7ois\n"
    "TEL;CELL:555-0100\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:2.1\n"
    "FN:Only An Email\n"
    "EMAIL;HOME:someone@example.org\n"
    "END:VCARD\n");

// An address book's export: vCard 3.0 folded at 75 octets, grouped TELs,
// N without FN, escaped commas, a photo folded over many lines.
const std::string kAddressBookExport =
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "PRODID:-//Example//Address Book 14.0//EN\n"
    "N:Featherstonehaugh;Rosalind;Mary;Mrs.;\n"
    "item1.TEL;type=CELL;type=VOICE;type=pref:+44 20 7946 01\n"
    " 23\n"
    "item1.X-ABLabel:mobile\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMC\n"
    " AgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8Q\n"
    " EBD/2wBDAQMDAwQDBAgEBAgQCwkLEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQ\n"
    "END:VCARD\n"
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "FN:Smith\\, Jones & Partners\n"
    "ORG:Smith Jones;Accounts\n"
    "TEL;TYPE=WORK,VOICE:555.010.0142\n"
    "TEL;TYPE=FAX:\n"
    "END:VCARD\n";

// vCard 4.0: tel: URIs with parameters, quoted parameter values, ORG alone.
const std::string kVCard4 =
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "ORG:Example Plumbing\r\n"
    "TEL;VALUE=uri;TYPE=\"voice,work\":tel:+1-555-010-0177;ext=12\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "TEL;VALUE=uri:tel:+1-555-010-0188\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Cut Off\r\n"
    "TEL:555-0166\r\n";

struct VCardCase {
  const char* what;
  const std::string* text;
  std::vector<Contact> contacts;
  std::vector<int> problemLines;
};

TEST(VCardReader, ReadsTheContactsOfEachKindOfExport) {
  const VCardCase cases[] = {
      {"a phone's vCard 2.1",
       &kPhoneExport,
       {{"Jürgen Müller", "+49 170 1234567", 5},
        {"Jürgen Müller", "030 123456", 6},
        {"Dr. Anna-Maria von Hohenstein-Schwarzenbérg", "(555) 010-0199", 12},
        {"François", "555-0100", 17}},
       {}},
      {"an address book's vCard 3.0",
       &kAddressBookExport,
       {{"Mrs. Rosalind Mary Featherstonehaugh", "+44 20 7946 0123", 5},
        {"Smith, Jones & Partners", "555.010.0142", 16}},
       {17}},
      {"vCard 4.0",
       &kVCard4,
       {{"Example Plumbing", "+1-555-010-0177", 4}, {"Cut Off", "555-0166", 13}},
       {6, 10}},
  };
  for (const VCardCase& c : cases) {
    SCOPED_TRACE(c.what);
    const screening::ContactsRead read = screening::ReadVCards(*c.text);
    ASSERT_EQ(read.contacts.size(), c.contacts.size());
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
      EXPECT_EQ(read.contacts[i].name, c.contacts[i].name);
      EXPECT_EQ(read.contacts[i].number, c.contacts[i].number);
      EXPECT_EQ(read.contacts[i].line, c.contacts[i].line) << c.contacts[i].name;
    }
    std::vector<int> lines;
    for (const auto& problem : read.problems) lines.push_back(problem.line);
    EXPECT_EQ(lines, c.problemLines);
  }
}

TEST(VCardReader, OddInputGivesCleanTextOrNothing) {
  // A control byte in a name, invalid UTF-8, a name far too long, no cards.
  const std::string text =
      "BEGIN:VCARD\nFN:Tab\tand\x01"
      "bell\nTEL:555-0101\nEND:VCARD\n"
      "BEGIN:VCARD\nFN:Caf\xE9\nTEL:555-0102\nEND:VCARD\n"
      "BEGIN:VCARD\nFN:" +
      std::string(5000, 'x') + "\nTEL:555-0103\nEND:VCARD\n";
  const screening::ContactsRead read = screening::ReadVCards(text);
  ASSERT_EQ(read.contacts.size(), 3u);
  EXPECT_EQ(read.contacts[0].name, "Tab and bell");
  EXPECT_EQ(read.contacts[1].name, "Café");
  EXPECT_EQ(read.contacts[2].name.size(), screening::kMaxContactName);
  EXPECT_TRUE(screening::ReadVCards("name,number\nJane,555-0143\n").contacts.empty());
  EXPECT_TRUE(screening::ReadVCards("").contacts.empty());
}

TEST(CsvReader, ReadsQuotedFieldsAndGuessesTheColumns) {
  // Google's export: a quoted name with a comma, a line break inside quotes,
  // several numbers in one cell, a byte-order mark, CR LF.
  const std::string google = Crlf(
      "\xEF\xBB\xBFName,Given Name,Family Name,Notes,Phone 1 - Type,Phone 1 - Value\n"
      "\"Doe, Jane\",Jane,Doe,\"two\nlines\",Mobile,+1 555-010-0143 ::: 555-010-0144\n"
      "\n"
      "\"Bob \"\"The Builder\"\"\",Bob,,,Work,555 010 0150\n"
      ",,,,Home,555-010-0160\n"
      "No Number,,,,,\n");
  const screening::CsvTable table = screening::ReadCsv(google);
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(table.row_lines, (std::vector<int>{1, 2, 5, 6, 7}));
  EXPECT_EQ(table.rows[0][0], "Name");
  EXPECT_EQ(table.rows[1][3], "two\r\nlines");
  const std::size_t name = screening::GuessNameColumn(table.rows[0]);
  const std::size_t number = screening::GuessNumberColumn(table.rows[0]);
  EXPECT_EQ(name, 0u);
  EXPECT_EQ(number, 5u);
  const screening::ContactsRead read = screening::ContactsFromCsv(table, name, number);
  ASSERT_EQ(read.contacts.size(), 3u);
  EXPECT_EQ(read.contacts[0].name, "Doe, Jane");
  EXPECT_EQ(read.contacts[0].number, "+1 555-010-0143");
  EXPECT_EQ(read.contacts[1].number, "555-010-0144");
  EXPECT_EQ(read.contacts[2].name, "Bob \"The Builder\"");
  EXPECT_EQ(read.contacts[2].line, 5);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].line, 6);  // a number without a name

  // An export of a spreadsheet set to a European locale: semicolons.
  const screening::CsvTable semi =
      screening::ReadCsv("Vorname;Mobiltelefon;Telefon privat\nJörg;0170 1234567;\n");
  ASSERT_EQ(semi.rows.size(), 2u);
  EXPECT_EQ(semi.rows[1][1], "0170 1234567");
}

TEST(CsvReader, GuessesFromTheHeadersOfCommonExports) {
  struct Case {
    std::vector<std::string> header;
    std::size_t name, number;
  };
  const std::size_t none = std::string::npos;
  const Case cases[] = {
      {{"First Name", "Middle Name", "Last Name", "E-mail Address", "Mobile Phone", "Home Phone"}, 0, 4},
      {{"Display Name", "Nickname", "Primary Email", "Work Phone", "Fax Number"}, 0, 3},
      {{"Company", "Tel"}, 0, 1},
      {{"a", "b"}, none, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screening::GuessNameColumn(c.header), c.name) << c.header[0];
    EXPECT_EQ(screening::GuessNumberColumn(c.header), c.number) << c.header[0];
  }
}

TEST(BookImport, AppendsNewNumbersKeepsTheBookAndSkipsOnesItHas) {
  const std::string book =
      "# family\n"
      "alias NAME * = \"Aunt Jane\" if 555-010-0143\r\n"
      "alias 5550100150 = \"Bob\"\n"
      "alias NAME * = \"Broken";
  const std::vector<Contact> contacts = {{"Jane Doe", "+1 (555) 010-0143", 3},  // the book's, with a 1 less
                                         {"Jürgen Müller", "+49 170 1234567", 5},
                                         {"Bob B", "555 010 0150", 7},
                                         {"Jürgen again", "+49-170-1234567", 9}};
  const screening::BookImport imported = screening::WithContactsAdded(book, contacts, "contacts.vcf");
  EXPECT_EQ(imported.added, 2);
  EXPECT_EQ(imported.skipped, 2);
  EXPECT_EQ(imported.text,
            book +
                "\nalias NAME * = \"Jane Doe\" if \"+1 (555) 010-0143\" # contacts.vcf line 3\n"
                "alias NAME * = \"Jürgen Müller\" if \"+49 170 1234567\" # contacts.vcf line 5\n");
  // The lines added read back as the names they give.
  const screening::PhoneBookText read = screening::ReadPhoneBook(imported.text);
  ASSERT_EQ(read.aliases.size(), 4u);
  EXPECT_EQ(read.aliases[3].to, "Jürgen Müller");
  EXPECT_EQ(read.aliases[3].condition, "+49 170 1234567");
}

}  // namespace
