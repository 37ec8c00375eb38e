// Contacts added to the phone book's text in one change: each as a line of
// its own at the end, with a comment saying where it came from, unless the
// book already names its number or the import gave that number before.
#pragma once

#include "screening/contacts.h"

#include <string>
#include <string_view>
#include <vector>

namespace screening {

struct BookImport {
  std::string text;  // the book's new text; the old lines as they were
  int added = 0;
  int skipped = 0;  // numbers the book or the import already had
};

// source is the export's file name, for the comments: "contacts.vcf".
BookImport WithContactsAdded(std::string_view bookText, const std::vector<Contact>& contacts,
                             std::string_view source);

}  // namespace screening
