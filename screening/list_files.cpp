/*
 * Loads the three lists one after another through one shared text buffer, which ReadWholeFile
 * fills and the list's own parser then reads. A file that fails adds a message and leaves its own
 * list empty, while the others are still read. DescribeProblems later joins those messages with
 * the line problems the parsers kept.
 */
#include "screening/list_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace screening {

namespace {

// Far beyond the largest list anyone keeps (100 000 entries are 2 MB); a
// larger file is something else put there by mistake.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// true with text filled, or false with error set; a missing file is empty text.
bool ReadWholeFile(const std::string& folder, const char* name, std::string& text, std::string& error) {
  const std::string path = folder + "/" + name;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // text is left as it came, so a missing file reads as empty only because the caller passes an
    // empty text.
    if (errno == ENOENT) return true;
    error = path + " cannot be read: " + std::strerror(errno);
    return false;
  }
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    text.append(chunk, got);
    // Checked after each chunk, so reading stops at most one 64 KB chunk past the limit.
    if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
      error = path + " is larger than 64 MB, too large for a list, and was not read";
      text.clear();
      return false;
    }
  }
  // fread gives 0 both at the end of the file and on a failure; ferror tells them apart.
  if (std::ferror(file.get())) {
    error = path + " cannot be read: " + std::strerror(errno);
    text.clear();
    return false;
  }
  return true;
}

void Describe(const char* name, const std::vector<LineProblem>& problems, std::vector<std::string>& out) {
  for (const LineProblem& problem : problems)
    out.push_back(std::string(name) + " line " + std::to_string(problem.line) + ": " + problem.message);
}

}  // namespace

ListFiles ReadListFiles(const std::string& folder) {
  ListFiles files;
  std::string text;
  std::string error;
  if (ReadWholeFile(folder, kPhoneBookFile, text, error))
    files.book = ReadPhoneBook(text);
  else
    files.file_errors.push_back(error);
  // ReadWholeFile appends, so what the phone book left here would otherwise be read as part of the
  // allow list.
  text.clear();
  if (ReadWholeFile(folder, kAllowedFile, text, error))
    files.allowed = ReadScreenList(text);
  else
    files.file_errors.push_back(error);
  text.clear();
  if (ReadWholeFile(folder, kBlockedFile, text, error))
    files.blocked = ReadScreenList(text);
  else
    files.file_errors.push_back(error);
  return files;
}

std::vector<std::string> DescribeProblems(const ListFiles& files) {
  std::vector<std::string> out = files.file_errors;
  Describe(kPhoneBookFile, files.book.problems, out);
  Describe(kAllowedFile, files.allowed.problems, out);
  Describe(kBlockedFile, files.blocked.problems, out);
  return out;
}

}  // namespace screening
