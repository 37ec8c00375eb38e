/*
 * Turns NCID's lines into structs and structs into lines. ParseServerLine picks the kind by how a
 * line starts; the fields of calls, messages and rings are then cut out by FieldPairs, which takes
 * the text between stars as names and values in turn. The Format functions send field values
 * through FieldValue, so that none can hold the '*' or line ending that reading depends on.
 * Parsing works on views into the caller's line but copies what it keeps into strings, so a result
 * does not depend on that line afterwards.
 */
#include "network/ncid_lines.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace network {

namespace {

// substr stops at the end of text, so a text shorter than prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The field pairs "*NAME*value" that follow the first '*' of text.
std::vector<std::pair<std::string_view, std::string_view>> FieldPairs(std::string_view text) {
  // "*LINE*home*NMBR*555*" gives the parts LINE, home, NMBR, 555 and so two pairs. The views point
  // into text, which must outlive them. Nothing escapes a '*': one inside a value would turn the
  // rest of that value into a name and shift each pair after it.
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  const std::size_t start = text.find('*');
  if (start == std::string_view::npos) return pairs;
  std::vector<std::string_view> parts;
  std::string_view rest = text.substr(start + 1);
  for (;;) {
    const std::size_t star = rest.find('*');
    if (star == std::string_view::npos) {
      if (!rest.empty()) parts.push_back(rest);  // the last value lost its closing '*'
      break;
    }
    parts.push_back(rest.substr(0, star));
    rest = rest.substr(star + 1);
  }
  // Parts are taken two at a time; a last name without a value is left out.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

// When a name comes twice the later value wins, even if it is empty.
NcidCall ReadFieldPairs(std::string_view text) {
  NcidCall call;
  for (const auto& [name, view] : FieldPairs(text)) {
    const std::string value(view);
    if (name == "DATE")
      call.date = value;
    else if (name == "TIME")
      call.time = value;
    else if (name == "LINE")
      call.line = value;
    else if (name == "NMBR")
      call.number = value;
    else if (name == "MESG")
      call.mesg = value;
    else if (name == "NAME")
      call.name = value;
  }
  return call;
}

// A value that cannot break the line, or whenEmpty.
std::string FieldValue(std::string_view value, std::string_view whenEmpty) {
  // The test is on the value as given: a lone "*" is not empty, so it is written as a blank and
  // not as whenEmpty.
  return value.empty() ? std::string(whenEmpty) : FieldText(value);
}

// The version after "API" or "API:" (servers have sent both), up to the next
// blank.
std::string ApiVersion(std::string_view rest) {
  // " API 1.5 Feature Set 1" and " API: 1.5" both give "1.5"; a rest that does not start with API
  // gives an empty string.
  rest = Trimmed(rest);
  if (!StartsWith(rest, "API")) return "";
  rest = rest.substr(3);
  if (StartsWith(rest, ":")) rest = rest.substr(1);
  rest = Trimmed(rest);
  return std::string(rest.substr(0, rest.find(' ')));
}

// The message fields after "###" (a client's) or "***" (a server's); the
// first pair has no '*' before it.
void ReadMessageFields(std::string_view fields, NcidMessage& message) {
  // FieldPairs skips everything up to the first '*'. Without the one added here, "NAME*x*LINE*y*"
  // would lose NAME and pair x with LINE. The string must stay alive through the loop, as the
  // views point into it.
  const std::string pairs = "*" + std::string(fields);
  for (const auto& [name, value] : FieldPairs(pairs)) {
    std::string* field = name == "DATE"    ? &message.date
                         : name == "TIME"  ? &message.time
                         : name == "NAME"  ? &message.name
                         : name == "NMBR"  ? &message.number
                         : name == "LINE"  ? &message.line
                         : name == "MTYPE" ? &message.type
                                           : nullptr;
    if (field) *field = std::string(value);
  }
}

// "<text> ***DATE*...*": nullopt when the text is empty.
std::optional<NcidMessage> ServerMessage(std::string_view rest) {
  // The first "***" ends the text. Without one, info is npos: substr then takes the whole rest as
  // the text and the fields stay empty.
  const std::size_t info = rest.find("***");
  NcidMessage message;
  message.text = std::string(Trimmed(rest.substr(0, info)));
  if (message.text.empty()) return std::nullopt;
  if (info != std::string_view::npos) ReadMessageFields(rest.substr(info + 3), message);
  return message;
}

// The RING field of a ring line: a count, or 0, -1 or -2 at the end of the
// ringing; nullopt for any other value.
std::optional<int> RingCount(std::string_view rest) {
  for (const auto& [name, value] : FieldPairs(rest)) {
    if (name != "RING") continue;
    int ring = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ring);
    // The whole value must be a number: "3" and "-1" pass, while "3x", an empty value and "-3" are
    // refused. The first RING pair decides; a later one is not looked at.
    if (error != std::errc() || end != value.data() + value.size() || ring < -2) return std::nullopt;
    return ring;
  }
  return std::nullopt;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out(text);
  // The cast matters where char is signed: bytes from 0x80 on would be negative there, compare
  // below 0x20 and be blanked, which would ruin UTF-8 text.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string FieldText(std::string_view text) {
  std::string out = Printable(text);
  std::replace(out.begin(), out.end(), '*', ' ');
  return out;
}

// The kind is set only once the line has passed its checks, so a message without text or a ring
// line without a valid count leaves as kOther, the default.
ServerLine ParseServerLine(std::string_view line) {
  ServerLine parsed;
  // The labels of a call's lines, the log's ones first: "CID:" is no prefix of them.
  static constexpr std::pair<std::string_view, ServerLineKind> kCallLabels[] = {
      {"CIDLOG:", ServerLineKind::kLoggedCall},
      {"HUPLOG:", ServerLineKind::kLoggedHungUp},
      {"CID:", ServerLineKind::kCall},
      {"HUP:", ServerLineKind::kHungUp}};
  for (const auto& [label, kind] : kCallLabels) {
    if (!StartsWith(line, label)) continue;
    parsed.kind = kind;
    parsed.call = ReadFieldPairs(line.substr(label.size()));
    return parsed;
  }
  if (StartsWith(line, "MSG:") || StartsWith(line, "MSGLOG:")) {
    const bool logged = StartsWith(line, "MSGLOG:");
    // 7 and 4 are the lengths of "MSGLOG:" and "MSG:"; they must change with the labels.
    if (std::optional<NcidMessage> message = ServerMessage(line.substr(logged ? 7 : 4))) {
      parsed.kind = logged ? ServerLineKind::kLoggedMessage : ServerLineKind::kMessage;
      parsed.message = std::move(*message);
    }
  } else if (StartsWith(line, "CIDINFO:")) {
    if (std::optional<int> ring = RingCount(line.substr(8))) {
      parsed.kind = ServerLineKind::kRing;
      parsed.ring = *ring;
      parsed.call.line = "-";
      // A LINE pair with an empty value keeps the "-" set above; of several filled ones the last
      // wins.
      for (const auto& [name, value] : FieldPairs(line.substr(8)))
        if (name == "LINE" && !value.empty()) parsed.call.line = std::string(value);
    }
  } else if (StartsWith(line, "200")) {
    // For numbered lines the three digits decide; the words after them may differ from server to
    // server.
    parsed.kind = ServerLineKind::kGreeting;
  } else if (StartsWith(line, "210")) {
    parsed.kind = ServerLineKind::kApi;
    parsed.api = ApiVersion(line.substr(3));
  } else if (StartsWith(line, "250") || StartsWith(line, "251") || StartsWith(line, "252") ||
             StartsWith(line, "253")) {
    parsed.kind = ServerLineKind::kEndOfLog;
  } else if (StartsWith(line, "300")) {
    parsed.kind = ServerLineKind::kEndOfStartup;
  }
  return parsed;
}

std::string FormatCallLine(std::string_view label, const NcidCall& call) {
  std::string line(label);
  line += ": *DATE*" + FieldValue(call.date, "") + "*TIME*" + FieldValue(call.time, "") + "*LINE*" +
          FieldValue(call.line, "-") + "*NMBR*" + FieldValue(call.number, "NO NUMBER") + "*MESG*" +
          FieldValue(call.mesg, "NONE") + "*NAME*" + FieldValue(call.name, "NO NAME") + "*";
  return line;
}

// Reads as ServerMessage does, but with the client's "###" before the fields; a "***" here is part
// of the text.
std::optional<NcidMessage> ParseClientMessage(std::string_view line) {
  if (!StartsWith(line, "MSG:")) return std::nullopt;
  std::string_view rest = line.substr(4);
  const std::size_t info = rest.find("###");
  NcidMessage message;
  message.text = std::string(Trimmed(rest.substr(0, info)));
  if (message.text.empty()) return std::nullopt;
  if (info != std::string_view::npos) ReadMessageFields(rest.substr(info + 3), message);
  return message;
}

// Stars in the text become blanks, so the first "***" that ServerMessage finds is the one written
// here. An empty text gets no substitute, and such a line would be read back as kOther.
std::string FormatMessageLine(std::string_view label, const NcidMessage& message) {
  return std::string(label) + ": " + FieldValue(message.text, "") + " ***DATE*" +
         FieldValue(message.date, "-") + "*TIME*" + FieldValue(message.time, "-") + "*NAME*" +
         FieldValue(message.name, "NO NAME") + "*NMBR*" + FieldValue(message.number, "NO-NUMBER") + "*LINE*" +
         FieldValue(message.line, "NO-LINE") + "*MTYPE*" + FieldValue(message.type, "-") + "*";
}

std::string FormatLoggedRow(const LoggedRow& row) {
  switch (row.kind) {
    case LoggedRow::Kind::kCall:
      return FormatCallLine("CIDLOG", row.call);
    case LoggedRow::Kind::kHungUp:
      return FormatCallLine("HUPLOG", row.call);
    case LoggedRow::Kind::kMessage:
      return FormatMessageLine("MSGLOG", row.message);
  }
  return "";
}

// The ring number is written as given, negative ones too; RingCount accepts those from -2 up.
std::string FormatRingLine(int ring, std::string_view time, std::string_view line) {
  return "CIDINFO: *LINE*" + FieldValue(line, "-") + "*RING*" + std::to_string(ring) + "*TIME*" +
         FieldValue(time, "") + "*";
}

HelloLine ParseHelloLine(std::string_view line) {
  if (!StartsWith(line, "HELLO:")) return {};
  // The blank after the label is optional. The text may come out empty: "HELLO: CMD:" gives
  // kCommand with no command.
  const std::string_view rest = Trimmed(line.substr(6));
  if (StartsWith(rest, "IDENT:")) return {HelloLine::Kind::kIdent, std::string(Trimmed(rest.substr(6)))};
  if (StartsWith(rest, "CMD:")) return {HelloLine::Kind::kCommand, std::string(Trimmed(rest.substr(4)))};
  return {};
}

namespace {
// Shared by the writer and the reader below. Changing it, even its final blank, would stop Vantus
// with the old and the new text from recognising each other.
constexpr std::string_view kHelloPrefix = "HELLO: IDENT: client vantu ";
}

// The version must hold no blank, since ParseHelloServePort takes everything after the first blank
// as the port.
std::string FormatHelloLine(unsigned servePort) {
  return std::string(kHelloPrefix) + VANTU_VERSION + " " + std::to_string(servePort);
}

int ParseHelloServePort(std::string_view line) {
  if (!StartsWith(line, kHelloPrefix)) return -1;
  // Any Vantu's version: one of another version is still a Vantu.
  const std::string_view rest = line.substr(kHelloPrefix.size());
  // For a rest of "X 3333" the blank is at 1 and the digits are "3333". A blank at 0 means the
  // version is missing, and no blank means the port is.
  const std::size_t space = rest.find(' ');
  if (space == 0 || space == std::string_view::npos) return -1;
  const std::string_view digits = rest.substr(space + 1);
  if (digits.empty()) return -1;
  unsigned port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // Anything after the digits, even a blank, refuses the line, as does 65536. A minus sign fails
  // too because port is unsigned, so a result of -1 cannot have come from the line itself.
  if (error != std::errc() || end != digits.data() + digits.size() || port > 65535) return -1;
  return static_cast<int>(port);
}

}  // namespace network
