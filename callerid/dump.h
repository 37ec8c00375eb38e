// The diagnostic file that keeps the raw caller-ID text the program could not
// use: one record per problem, appended, never read back.
#pragma once

#include <string>
#include <string_view>

namespace callerid {

// The bytes of one record: banner, message, both buffers.
std::string FormatDumpRecord(std::string_view message, std::string_view inBuf, std::string_view callerData);

}  // namespace callerid

// Appends one record for message with the buffers as they are now. Returns 1
// when it was written, 0 when the file could be neither opened nor created.
int DumpCallerIdError(const char* message);

namespace callerid {

// Where the records go; an empty path restores the default, VANTUERR.TXT in
// the per-user data directory (made on first use).
void SetDumpFilePath(const std::string& path);
std::string DumpFilePath();

}  // namespace callerid
