// The contacts of a vCard file (.vcf), as phones and address books export
// them: vCard 2.1, 3.0 and 4.0, one card or many. Each TEL of a card is a
// contact named by the card's FN, else its N, else its ORG. Folded lines,
// QUOTED-PRINTABLE values with their soft line breaks, CHARSET parameters,
// TYPE parameters and tel: URIs are read; everything else of a card is
// passed over.
#pragma once

#include "screening/contacts.h"

#include <string_view>

namespace screening {

ContactsRead ReadVCards(std::string_view text);

}  // namespace screening
