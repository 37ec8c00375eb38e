/*
 * Turns a call's texts into one JSON object and reshapes its date and time. CallJson hands each
 * text through AddField to JsonString, which walks the bytes and asks Utf8Length at each step
 * whether to copy a whole character, escape a byte or convert it. IsoDate and ClockTime look at
 * length, separators and digits, and give an empty text when these do not fit. No state is kept
 * between calls.
 */
#include "mqtt/call_message.h"

#include <cctype>
#include <cstdio>

namespace mqtt {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The length of the UTF-8 character text begins with, 0 when it does not
// begin with a valid one (overlong forms and surrogates are not).
std::size_t Utf8Length(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The first byte is read before any size check, so text must not be empty; JsonString's loop
  // condition sees to that.
  const unsigned lead = at(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Below A0 the character would have fitted in two bytes, and after ED anything above 9F would
    // be a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // After F4 a second byte above 8F would pass U+10FFFF, the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size test has to come first, as at(1) would otherwise read past the end of a character cut
  // short.
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return length;
}

void AddField(std::string& json, const char* key, const std::string& value) {
  // A size of 1 means that only the opening brace is there, so the first field gets no comma.
  if (json.size() > 1) json += ',';
  json += '"';
  json += key;
  json += "\":";
  json += JsonString(value);
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    // Length 1 is ASCII, which may still need escaping, and 0 is a stray byte; both go on to the
    // branches below.
    if (const std::size_t length = Utf8Length(text.substr(i)); length > 1) {
      out += text.substr(i, length);
      i += length - 1;
    } else if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else if (byte < 0x80) {
      out += c;
    } else {
      // The byte's top two bits go into the first byte and its low six into the second: E9 becomes
      // C3 A9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out + '"';
}

std::string CallJson(const CallMessage& call) {
  std::string json = "{";
  AddField(json, "id", call.id);
  AddField(json, "date", call.date);
  AddField(json, "time", call.time);
  AddField(json, "number", call.number);
  AddField(json, "name", call.name);
  AddField(json, "sent_name", call.sentName);
  AddField(json, "source", call.source);
  // This asks whether blocked is set, not whether it is true: a call let through says false, an
  // unset one leaves the key out.
  if (call.blocked) json += std::string(",\"blocked\":") + (*call.blocked ? "true" : "false");
  if (!call.kind.empty()) AddField(json, "kind", call.kind);
  if (!call.place.empty()) AddField(json, "place", call.place);
  return json + '}';
}

std::string IsoDate(std::string_view mmddyy) {
  if (mmddyy.size() != 8 || mmddyy[2] != '/' || mmddyy[5] != '/') return "";
  const std::string_view month = mmddyy.substr(0, 2), day = mmddyy.substr(3, 2), year = mmddyy.substr(6, 2);
  if (!AllDigits(month) || !AllDigits(day) || !AllDigits(year)) return "";
  return "20" + std::string(year) + '-' + std::string(month) + '-' + std::string(day);
}

std::string ClockTime(std::string_view hhmm) {
  if (hhmm.size() != 4 || !AllDigits(hhmm)) return "";
  return std::string(hhmm.substr(0, 2)) + ':' + std::string(hhmm.substr(2, 2));
}

}  // namespace mqtt
