#include "screening/phone_book.h"
#include "screening/screen_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using screening::AliasField;
using screening::ReadPhoneBook;
using screening::ReadScreenList;

namespace {

// Entries as "expression|match name|line", problems as "line: message".
std::string Entries(const screening::ScreenListText& list) {
  std::string out;
  for (const auto& entry : list.entries)
    out += entry.expression + "|" + entry.match_name + "|" + std::to_string(entry.line) + ";";
  return out;
}

std::string Problems(const std::vector<screening::LineProblem>& problems) {
  std::string out;
  for (const auto& problem : problems) out += std::to_string(problem.line) + ": " + problem.message + ";";
  return out;
}

struct ListCase {
  const char* what;
  std::string text;
  std::string entries;
  std::string problems;
};

TEST(ScreenListReader, ReadsTheDocumentedLinesAndReportsOddOnes) {
  const std::string longLine(10000, '5');
  const ListCase cases[] = {
      {"blank and comment lines", "\n   \n# a comment\n\t# indented\n", "", ""},
      {"the sample file's area codes", "^1?999    # unassigned\n^1?264    # Antiqua\n",
       "^1?999||1;^1?264||2;", ""},
      {"a quoted name", "\"BAD MARKETING\"\n", "BAD MARKETING||1;", ""},
      {"a name and a number on one line", "Ogre 13215551212\n", "Ogre||1;13215551212||1;", ""},
      {"a match name for every expression of its line",
       "407-555-5670 4075550000   #= Unwanted Marketing Call \n",
       "407-555-5670|Unwanted Marketing Call|1;4075550000|Unwanted Marketing Call|1;", ""},
      {"a plain comment gives no name", "9995550000 # WHT\n", "9995550000||1;", ""},
      {"a leading # kept between quotes", "\"#5551234\" x#y\n", "#5551234||1;x#y||1;", ""},
      {"CR LF lines and no final newline", "a\r\nb", "a||1;b||2;", ""},
      {"an unbalanced quote loses its line only", "one\n\"BAD MARKETING\nthree\n", "one||1;three||3;",
       "2: a double quote is not closed;"},
      {"a control byte", "ok\nbad\x1b[31m\nnul\0here\nok2\n"s, "ok||1;ok2||4;",
       "2: control character in the line;3: control character in the line;"},
      {"an empty quoted expression", "\"\" real\n", "real||1;", "1: an empty quoted expression;"},
      {"a 10 000-character line is refused", "a\n" + longLine + "\nb\n", "a||1;b||3;",
       "2: line longer than 4096 characters;"},
      {"UTF-8 names are text", "\"Zoë Müller\"\n", "Zoë Müller||1;", ""},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = ReadScreenList(c.text);
    EXPECT_EQ(Entries(list), c.entries);
    EXPECT_EQ(Problems(list.problems), c.problems);
  }
}

std::string Aliases(const screening::PhoneBookText& book) {
  static const char* const kFields[] = {"", "NMBR ", "NAME ", "LINE "};
  std::string out;
  for (const auto& alias : book.aliases) {
    out += kFields[static_cast<int>(alias.field)] + alias.from + "=" + alias.to;
    if (!alias.condition.empty()) out += " if " + alias.condition;
    out += ";";
  }
  return out;
}

struct BookCase {
  const char* what;
  std::string text;
  std::string aliases;
  std::string problems;
};

TEST(PhoneBookReader, ReadsTheManualsExamplesAndReportsOddLines) {
  const BookCase cases[] = {
      {"both fields", "alias OUT-OF-AREA = UNAVAILABLE\n", "OUT-OF-AREA=UNAVAILABLE;", ""},
      {"the name only", "alias NAME OUT-OF-AREA = UNAVAILABLE\n", "NAME OUT-OF-AREA=UNAVAILABLE;", ""},
      {"a name for a number", "alias NAME * = \"John on cell\" if 4075551212\n",
       "NAME *=John on cell if 4075551212;", ""},
      {"a name for the start of a number", "alias NAME * = \"Toll Free\" if ^800\n",
       "NAME *=Toll Free if ^800;", ""},
      {"a masked number", "alias NMBR 4075551212 = \"----------\"\n", "NMBR 4075551212=----------;", ""},
      {"line labels", "alias LINE - = POTS\nalias LINE * = VOIP\n", "LINE -=POTS;LINE *=VOIP;", ""},
      {"= against its neighbours, keywords in any case", "Alias nmbr 555=\"Mom\"\n", "NMBR 555=Mom;", ""},
      {"a keyword as the received text", "alias NAME = Bob\n", "NAME=Bob;", ""},
      {"comments and trailing comments", "# note\nalias A = B # why\n", "A=B;", ""},
      {"CR LF", "alias A = B\r\n", "A=B;", ""},
      {"not an alias line", "name 555 = Mom\n", "", "1: a phone-book line starts with \"alias\";"},
      {"no =", "alias 555 Mom\n", "", "1: no \"FROM = TO\" after \"alias\";"},
      {"nothing after =", "alias 555 = \"\"\n", "", "1: nothing after the \"=\";"},
      {"if without a keyword", "alias * = Mom if 555\n", "", "1: \"if\" needs NMBR or NAME after \"alias\";"},
      {"if on a line label", "alias LINE * = X if 5\n", "", "1: \"if\" needs NMBR or NAME after \"alias\";"},
      {"words after the alias", "alias A = B C\n", "", "1: more words after the alias than \"if VALUE\";"},
      {"an unbalanced quote, the rest still read", "alias A = \"B\nalias C = D\n", "C=D;",
       "1: a double quote is not closed;"},
      {"a control byte", "alias A = B\x07\n", "", "1: control character in the line;"},
      {"a 10 000-character name", "alias A = " + std::string(10000, 'x') + "\nalias C = D\n", "C=D;",
       "1: line longer than 4096 characters;"},
  };
  for (const BookCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto book = ReadPhoneBook(c.text);
    EXPECT_EQ(Aliases(book), c.aliases);
    EXPECT_EQ(Problems(book.problems), c.problems);
  }
}

TEST(PhoneBookReader, KeepsEachEntrysLine) {
  const auto book = ReadPhoneBook("# head\n\nalias A = B\n\nalias NMBR 1 = 2\n");
  ASSERT_EQ(book.aliases.size(), 2u);
  EXPECT_EQ(book.aliases[0].line, 3);
  EXPECT_EQ(book.aliases[1].line, 5);
  EXPECT_EQ(book.aliases[1].field, AliasField::kNumber);
}

}  // namespace
