// A call log of years, made up the same way every time: call rows of many
// callers (a few of whom call often), withheld numbers, names with Latin-1
// letters, and now and then a row of another kind.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Rows in date order, each ended by a line feed, exactly size bytes long
// (the last row shortened or padded to fit).
std::string SampleLog(std::size_t size);

}  // namespace bench
