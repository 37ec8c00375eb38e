/*
 * Turns the text of a help file into topics and finds help files on disk. A line starting with
 * @topic opens a topic, and the keyword and body lines after it go to the topic opened last, so
 * their order in the text matters. The search goes through its folders in turn and returns the
 * first match as an absolute path.
 */
#include "platform/help_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform::internal {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

std::vector<HelpTopic> ParseHelpFile(const std::string& text) {
  std::vector<HelpTopic> topics;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("@topic", 0) == 0) {
      std::istringstream head(line.substr(6));
      HelpTopic t;
      // "@topic 12 Opening files" gives context 12 and, once trimmed, the title "Opening files".
      if (!(head >> t.context)) continue;  // a topic needs its number
      std::getline(head, t.title);
      t.title = Trim(t.title);
      topics.push_back(t);
    } else if (topics.empty()) {
      continue;  // text before the first topic is a comment
    } else if (line.rfind("@keywords", 0) == 0) {
      std::istringstream list(line.substr(9));
      std::string k;
      while (std::getline(list, k, ';'))
        if (!Trim(k).empty()) topics.back().keywords.push_back(Trim(k));
    } else {
      topics.back().body += line + "\n";
    }
  }
  return topics;
}

std::vector<std::string> InstalledHelpFolders(const std::string& programDir) {
  const std::string prefix = std::filesystem::path(programDir).parent_path().string();
  // The parent of "/opt/demo/bin" is "/opt/demo", so its share folder is tried before the
  // program's own.
  return {prefix + "/share/" VANTU_HELP_SUBDIR, programDir};
}

std::optional<std::string> FindHelpFile(const std::string& name) {
  std::vector<std::string> dirs;
  // A variable set to nothing counts as unset.
  if (const char* env = std::getenv("VANTU_HELP_DIR"); env && *env) dirs.push_back(env);
  for (const std::string& d : InstalledHelpFolders(QCoreApplication::applicationDirPath().toStdString()))
    dirs.push_back(d);
  for (const std::string& d : dirs) {
    QFileInfo f(QDir(QString::fromStdString(d)), QString::fromStdString(name));
    if (f.isFile()) return f.absoluteFilePath().toStdString();
  }
  return std::nullopt;
}

}  // namespace platform::internal
