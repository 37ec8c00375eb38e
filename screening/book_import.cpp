#include "screening/book_import.h"

#include "screening/list_edit.h"
#include "screening/pattern.h"
#include "screening/phone_book.h"

#include <set>

namespace screening {

namespace {

// The digits of the numbers the book already gives a name: "if 555-0143"
// of a NAME alias, or the number an alias of either field turns into a name.
std::set<std::string> NumbersNamed(std::string_view bookText) {
  std::set<std::string> numbers;
  for (const Alias& alias : ReadPhoneBook(bookText).aliases) {
    const std::string& number = alias.field == AliasField::kName           ? alias.condition
                                : alias.field == AliasField::kNumberOrName ? alias.from
                                                                           : std::string();
    if (std::string digits = DigitsOf(number); !digits.empty()) numbers.insert(std::move(digits));
  }
  return numbers;
}

// A file name as a comment can hold it: on one line, no control bytes.
std::string CommentText(std::string_view text) {
  std::string clean(text);
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return clean;
}

}  // namespace

BookImport WithContactsAdded(std::string_view bookText, const std::vector<Contact>& contacts,
                             std::string_view source) {
  BookImport result;
  result.text = bookText;
  std::set<std::string> named = NumbersNamed(bookText);
  const std::string from = CommentText(source);
  for (const Contact& contact : contacts) {
    std::string digits = DigitsOf(contact.number);
    // A name of nothing but double quotes is nothing once quoted.
    const bool nameless = QuotedWord(contact.name) == "\"\"";
    if (digits.empty() || nameless || !named.insert(std::move(digits)).second) {
      ++result.skipped;
      continue;
    }
    std::string line = PhoneBookLineFor(contact.number, contact.name);
    if (!from.empty()) line += " # " + from + " line " + std::to_string(contact.line);
    // Appended in place: an address book of many thousand cards is one pass.
    if (result.added == 0)
      result.text = WithLineAdded(result.text, line);
    else
      result.text.append(line).append("\n");
    ++result.added;
  }
  return result;
}

}  // namespace screening
