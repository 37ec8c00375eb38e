// BuildCommDCB: the line-settings text "NAME:SPEED,PARITY,DATABITS,STOPBITS".
#include "serial/comm.h"

#include <cctype>
#include <cstring>

namespace {

void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

// A decimal number of at most nine digits; false when there is none.
bool ReadNumber(const char*& p, std::uint32_t& value) {
  SkipBlanks(p);
  const char* start = p;
  value = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && p - start < 9) value = value * 10 + (*p++ - '0');
  if (p == start || std::isdigit(static_cast<unsigned char>(*p))) return false;
  SkipBlanks(p);
  return true;
}

// The next field ends at a comma or the end of the text.
bool AtFieldEnd(const char* p) { return *p == ',' || *p == '\0'; }

}  // namespace

int BuildCommDCB(const char* text, DCB* dcb) {
  if (dcb == nullptr) return -1;
  *dcb = DCB{};
  if (text == nullptr) return -1;
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr || colon == text || static_cast<std::size_t>(colon - text) >= sizeof dcb->portName)
    return -1;
  std::memcpy(dcb->portName, text, colon - text);

  const char* p = colon + 1;
  std::uint32_t number;
  if (!ReadNumber(p, number) || !AtFieldEnd(p)) return -1;
  dcb->baudRate = number;

  // The rest is optional: the text may end after the speed (or its comma).
  if (*p == ',') ++p;
  SkipBlanks(p);
  if (*p == '\0') return 0;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (letter != 'n' && letter != 'o' && letter != 'e') return -1;
  ++p;
  SkipBlanks(p);
  if (!AtFieldEnd(p)) return -1;
  dcb->parity = letter;

  if (*p == ',') ++p;
  SkipBlanks(p);
  if (*p == '\0') return 0;
  if (!ReadNumber(p, number) || number < 5 || number > 8 || !AtFieldEnd(p)) return -1;
  dcb->dataBits = static_cast<int>(number);

  if (*p == ',') ++p;
  SkipBlanks(p);
  if (*p == '\0') return 0;
  if (!ReadNumber(p, number) || number < 1 || number > 2 || *p != '\0') return -1;
  dcb->stopBits = static_cast<int>(number);
  return 0;
}
