/*
 * Turns a typed call into what a caller-ID modem would send for it. ParseCall checks the text and
 * fills a Call, and each builder reads that Call on its own, giving framed bytes, a fixed-width
 * line or a labelled report. HexText turns framed bytes into a message line, and CallOutput puts
 * such a line between two rings; ParseHex goes from hex text back to bytes. No state is kept
 * between calls.
 */
#include "tools/modem-sim/cid_message.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace modemsim {

namespace {

bool AllDigits(const std::string& text) {
  // Without this a lone "+" would pass in ParseCall, which strips the sign before asking.
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "MMDD" or "HHMM" into two numbers.
bool ReadPair(const std::string& text, int& first, int& second) {
  // The check comes first so that stoi cannot throw. Only the shape is tested: "0422" gives 4 and
  // 22, but "1399" would also be read, as 13 and 99.
  if (text.size() != 4 || !AllDigits(text)) return false;
  first = std::stoi(text.substr(0, 2));
  second = std::stoi(text.substr(2, 2));
  return true;
}

void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string DateTimeDigits(const Call& call) {
  char text[24];
  // The remainders hold parsed values to two digits each, so the text is eight characters and
  // BuildLabelledReport can cut it after the fourth.
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d", call.month % 100, call.day % 100, call.hour % 100,
                call.minute % 100);
  return text;
}

// Every kind but Private gives O, None included.
char ReasonByte(Call::Number kind) { return kind == Call::Number::Private ? 'P' : 'O'; }

// Type and length at the front, checksum at the end.
std::vector<std::uint8_t> Frame(std::uint8_t type, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(body.size() + 3);
  bytes.push_back(type);
  // The length is a single byte. The longest body from a parsed call is 49 bytes (10 for date and
  // time, 22 for the number, 17 for the name), so it fits.
  bytes.push_back(static_cast<std::uint8_t>(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  unsigned sum = 0;
  for (const std::uint8_t byte : bytes) sum += byte;
  // For bytes 04 01 4F the sum is 54 hex, so AC is added and the total is 100 hex, 0 in the low
  // byte.
  bytes.push_back(static_cast<std::uint8_t>(-sum & 0xFF));
  return bytes;
}

void AppendParameter(std::vector<std::uint8_t>& body, std::uint8_t type, const std::string& data) {
  body.push_back(type);
  body.push_back(static_cast<std::uint8_t>(data.size()));
  AppendText(body, data);
}

}  // namespace

std::optional<Call> ParseCall(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string date, time, number;
  Call call;
  auto fail = [error](const char* why) -> std::optional<Call> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (!(in >> date >> time >> number)) return fail("expected MMDD HHMM NUMBER [NAME]");
  if (!ReadPair(date, call.month, call.day)) return fail("date must be MMDD");
  if (!ReadPair(time, call.hour, call.minute)) return fail("time must be HHMM");
  if (number == "P" || number == "PRIVATE") {
    call.kind = Call::Number::Private;
  } else if (number == "O" || number == "OUT-OF-AREA") {
    call.kind = Call::Number::OutOfArea;
  } else if (number == "N" || number == "NONE") {
    call.kind = Call::Number::None;
  } else if (AllDigits(number.substr(number.starts_with('+') ? 1 : 0)) && number.size() <= 20) {
    // The plus stays in the digits and counts towards the limit of 20 characters.
    call.digits = number;
  } else {
    return fail("number must be 1 to 20 digits (a + may lead), P, O or N");
  }
  // The name is the rest of the line, inner blanks included; with nothing left it stays empty.
  std::getline(in >> std::ws, call.name);
  if (call.name.size() > 15) call.name.resize(15);
  return call;
}

std::vector<std::uint8_t> BuildMdmf(const Call& call) {
  std::vector<std::uint8_t> body;
  AppendParameter(body, 0x01, DateTimeDigits(call));
  if (call.kind == Call::Number::Digits)
    AppendParameter(body, 0x02, call.digits);
  else
    AppendParameter(body, 0x04, std::string(1, ReasonByte(call.kind)));
  // The name, or why there is none, comes last: it completes the call.
  if (!call.name.empty())
    AppendParameter(body, 0x07, call.name);
  else
    AppendParameter(body, 0x08, std::string(1, call.kind == Call::Number::Private ? 'P' : 'O'));
  return Frame(0x80, body);
}

// The fields have no headers of their own, so a reader finds the number by its place after the
// eight date and time digits. The name is not sent.
std::vector<std::uint8_t> BuildSdmf(const Call& call) {
  std::vector<std::uint8_t> body;
  AppendText(body, DateTimeDigits(call));
  if (call.kind == Call::Number::Digits)
    AppendText(body, call.digits);
  else
    body.push_back(static_cast<std::uint8_t>(ReasonByte(call.kind)));
  return Frame(0x04, body);
}

std::optional<std::string> BuildFormattedLine(const Call& call) {
  std::string number;
  if (call.kind == Call::Number::Private) {
    // Padded to 12 characters, the width of "555-123-4567", so the line's length stays the same.
    number = "PRIVATE     ";
  } else if (call.kind == Call::Number::OutOfArea) {
    number = "OUT OF AREA ";
  } else {
    // None ends here too, its digits being empty. The digit test also refuses "+5551234567", which
    // is 11 characters long.
    if ((call.digits.size() != 10 && call.digits.size() != 11) || !AllDigits(call.digits))
      return std::nullopt;
    // An 11-digit number loses its first digit: 15551234567 becomes 555-123-4567.
    const std::string ten = call.digits.substr(call.digits.size() - 10);
    number = ten.substr(0, 3) + "-" + ten.substr(3, 3) + "-" + ten.substr(6);
  }
  // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
  const int hour12 = call.hour % 12 == 0 ? 12 : call.hour % 12;
  char line[64];
  // Characters 8-12 the date, 18-22 the time, 24 A or P, 33-44 the number.
  std::snprintf(line, sizeof line, "01 DATE%02d/%02d TIME%02d:%02d %cM NBR   %s", call.month % 100,
                call.day % 100, hour12, call.minute % 100, call.hour < 12 ? 'A' : 'P', number.c_str());
  return std::string(line);
}

std::string BuildLabelledReport(const Call& call, const LabelledStyle& style) {
  const std::string equals = style.compact ? "=" : " = ";
  const std::string digits = DateTimeDigits(call);
  const std::string dateTime = "DATE" + equals + digits.substr(0, 4) + "\r\nTIME" + equals + digits.substr(4);
  const std::string number =
      call.kind == Call::Number::Digits ? call.digits : std::string(1, ReasonByte(call.kind));
  std::string caller = (style.directoryNumber ? "DDN_NMBR" : "NMBR") + equals + number;
  std::string name;
  if (!call.name.empty())
    name = "NAME" + equals + call.name;
  else if (call.kind != Call::Number::Digits)
    name = "NAME" + equals + std::string(1, ReasonByte(call.kind));
  // The name changes sides within the pair as well, so name-first order is NAME, NMBR, DATE, TIME.
  if (!name.empty()) caller = style.nameFirst ? name + "\r\n" + caller : caller + "\r\n" + name;
  std::string report = style.nameFirst ? caller + "\r\n" + dateTime : dateTime + "\r\n" + caller;
  // A parameter the modem does not know (a call qualifier), as some send it.
  if (style.message) report += "\r\nMESG" + equals + "06014C" + "AD";
  return report;
}

std::string HexText(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> ParseHex(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c == ' ' || c == '\t') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += c;
  }
  // Blanks are gone by now, so pairs form across them: "8 004" reads as 80 04. An odd digit count
  // has no last pair and is refused.
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The message line must come without line ends, since both are added here.
std::string CallOutput(const std::string& messageLine) {
  return "\r\nRING\r\n\r\n" + messageLine + "\r\n\r\nRING\r\n";
}

}  // namespace modemsim
