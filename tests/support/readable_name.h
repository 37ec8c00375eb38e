// Names for the cases of parameterised tests, made from what each case is
// about, so that a failure says which case it was.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// A name the test framework accepts: letters and digits kept, every run of
// other characters one '_'; the index keeps cases with the same text apart.
inline std::string Readable(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  for (char c : text) {
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (keep) {
      name += c;
    } else if (name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

}  // namespace test_support
