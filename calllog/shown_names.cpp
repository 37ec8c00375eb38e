/*
 * Two replaceable callbacks, both empty until set, decide how a logged call is named and whether
 * it counts as known; rows are parsed here only to swap the name.
 */
#include "calllog/shown_names.h"

#include "calllog/call_store.h"
#include "calllog/log_text.h"

namespace calllog {
namespace {

NameLookup Lookup;
KnownLookup Known;

}  // namespace

void SetNameLookup(NameLookup lookup) { Lookup = std::move(lookup); }

void SetKnownLookup(KnownLookup lookup) { Known = std::move(lookup); }

bool InPhoneBook(std::string_view number, std::string_view name) { return Known && Known(number, name); }

std::string ShownName(std::string_view number, std::string_view name) {
  std::string shown = Lookup ? Lookup(number, name) : std::string();
  // The lookup's name is UTF-8 already; converting it again would garble characters past ASCII.
  return shown.empty() ? Latin1ToUtf8(name) : shown;
}

std::string ShownRow(std::string_view row) {
  // The fields must be views into row: the name's offset is found by subtracting their pointers.
  const std::optional<CallFields> call = ParseCallRow(row);
  if (!call || !Lookup) return Latin1ToUtf8(row);
  const std::string shown = Lookup(call->number, call->name);
  if (shown.empty()) return Latin1ToUtf8(row);
  // The name is the row's last field.
  return Latin1ToUtf8(row.substr(0, static_cast<std::size_t>(call->name.data() - row.data()))) + shown;
}

}  // namespace calllog
