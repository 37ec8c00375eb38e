// Contacts imported into the phone book from a file a phone or an address
// book exported: a vCard file, or a CSV file whose name and number columns
// the user picks in a small box ("ImportColumnsBox") that shows its header.
#pragma once

#include "platform/window.h"

#include <optional>
#include <string>

namespace app {

// Asks for the file over dialog and adds its contacts to phonebook.txt in
// one write, skipping numbers the book has. What was done, for the user
// ("Imported contacts.vcf: 12 entries added, 3 skipped ..."); nothing when
// the user gave up or the file could not be used, the user told why there
// (and on dialog's status control statusId).
std::optional<std::string> ImportContacts(HWND dialog, int statusId);

}  // namespace app
