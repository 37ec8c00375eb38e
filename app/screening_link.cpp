/*
 * Keeps a compiled copy of the three list files in step with the disk and judges calls with it. A
 * signal for the folder or its files compares each file's state with that of the last reading;
 * only a difference, or a changed Regex setting, then has the lists read and compiled again. The
 * call log asks the same compiled lists for names and for whether a call is known, and the latter
 * answers are cached at most until the lists or the country change.
 */
#include "app/screening_link.h"

#include "app/hang_up_link.h"
#include "app/screening_pause.h"

#include "callerid/call_record.h"
#include "calllog/call_log.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "calllog/shown_names.h"
#include "calls/complete_call.h"
#include "numbers/line_country.h"
#include "resources/resource_ids.h"
#include "screening/list_files.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <sys/stat.h>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Null outside StartScreening to StopScreening; the lists can still be read then, with nothing
// shown.
HWND linkedWindow = nullptr;
std::unique_ptr<QFileSystemWatcher> watcher;
screening::Screen screen;
int screenSyntax = -1;  // the Regex setting the lists were compiled under
void (*listsReadWatcher)() = nullptr;

// What each file was when last read, so that the folder's other changes (a
// save of the log) read nothing again.
struct FileState {
  bool present = false;
  dev_t device = 0;
  // A file replaced by a rename usually has another inode, which shows even when size and time
  // agree.
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  // Written out because timespec has no operator== of its own.
  bool operator==(const FileState& other) const {
    return present == other.present && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};
std::array<FileState, 3> lastRead;
std::unordered_map<std::string, bool> knownCalls;  // see LoggedCallKnown

std::string FolderPath() { return settings::DataDir(); }

std::array<std::string, 3> FilePaths() {
  const std::string folder = FolderPath();
  return {folder + "/" + screening::kPhoneBookFile, folder + "/" + screening::kAllowedFile,
          folder + "/" + screening::kBlockedFile};
}

std::array<FileState, 3> CurrentStates() {
  std::array<FileState, 3> states;
  const std::array<std::string, 3> paths = FilePaths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    struct stat info {};
    // A missing file keeps the default state, so its creation or removal counts as a change.
    if (stat(paths[i].c_str(), &info) != 0) continue;
    states[i] = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  }
  return states;
}

void Watch() {
  // A file replaced by a rename leaves the watch list: watch what is there now.
  if (!watcher->files().isEmpty()) watcher->removePaths(watcher->files());
  // A file not there yet cannot be watched; the watch on the folder tells when it appears.
  for (const std::string& path : FilePaths()) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) watcher->addPath(QString::fromStdString(path));
  }
}

void ReadLists(bool always) {
  const std::array<FileState, 3> states = CurrentStates();
  if (!always && states == lastRead && screenSyntax == Settings.ScreenRegex) return;
  // The states were taken before the files are read, so a write during the reading still differs
  // from lastRead and is picked up at the next signal.
  lastRead = states;
  screenSyntax = Settings.ScreenRegex;
  screening::ListFiles files = screening::ReadListFiles(FolderPath());
  knownCalls.clear();
  screen = screening::Screen(
      files.book, files.allowed, files.blocked,
      Settings.ScreenRegex != 0 ? screening::PatternSyntax::kRegex : screening::PatternSyntax::kSimple);
  if (linkedWindow != nullptr) calllog::LogNamesChanged(linkedWindow);
  const std::vector<std::string> problems = screening::DescribeProblems(files);
  if (!problems.empty() && linkedWindow != nullptr) {
    std::string text = problems.front();
    // With three problems the line shows the first and "(and 2 more)".
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
    SetDlgItemText(linkedWindow, IDC_STATUS, text);
  }
  if (listsReadWatcher != nullptr) listsReadWatcher();
}

// The phone book's name for a logged call, "" for none: its number read in
// the line's country, as the call was when it rang.
std::string LoggedCallName(std::string_view number, std::string_view name) {
  const screening::ScreenDecision decision = screen.Decide(
      calllog::Latin1ToUtf8(number), calllog::Latin1ToUtf8(name), {.country = numbers::LineCountry()});
  return decision.name_changed ? decision.shown_name : std::string();
}

// Whether the phone book knows a logged call, kept for the lists and the
// country read: the phone-book filter asks about every row of the log, and a
// number read abroad takes tens of microseconds. Forgotten whole when full.
constexpr std::size_t kKnownCallsKept = 1 << 16;
std::string knownCountry;

bool LoggedCallKnown(std::string_view number, std::string_view name) {
  std::string country = numbers::LineCountry();
  // The same digits can be another number in another country, so no answer is kept across a
  // change.
  if (country != knownCountry || knownCalls.size() >= kKnownCallsKept) {
    knownCalls.clear();
    knownCountry = std::move(country);
  }
  // The tab keeps the parts apart: "12" with "3" and "1" with "23" give different keys.
  std::string key = std::string(number) + '\t' + std::string(name);
  if (const auto kept = knownCalls.find(key); kept != knownCalls.end()) return kept->second;
  const bool known =
      screen.InPhoneBook(calllog::Latin1ToUtf8(number), calllog::Latin1ToUtf8(name), knownCountry);
  knownCalls.emplace(std::move(key), known);
  return known;
}

}  // namespace

void app::StartScreening(HWND mainWindow) {
  linkedWindow = mainWindow;
  // QFileSystemWatcher cannot watch a folder that does not exist, so it is made first.
  settings::EnsureDirectory(FolderPath());
  watcher = std::make_unique<QFileSystemWatcher>();
  watcher->addPath(QString::fromStdString(FolderPath()));
  // The folder's signal covers files created, removed or renamed into place; a file's own signal
  // covers a write made in place.
  const auto changed = [] {
    ReadLists(false);
    Watch();
  };
  QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, changed);
  QObject::connect(watcher.get(), &QFileSystemWatcher::fileChanged, changed);
  calllog::SetNameLookup(LoggedCallName);
  calllog::SetKnownLookup(LoggedCallKnown);
  ReadLists(true);
  Watch();
}

void app::ReadScreeningListsNow() {
  if (!watcher) return;
  // The watcher's later signal for the same change finds the states equal and reads nothing.
  ReadLists(false);
  Watch();
}

std::vector<std::string> app::ReloadScreeningLists() {
  ReadLists(true);
  if (watcher) Watch();
  // Reads the files a second time, only for the problems; ReadLists keeps none.
  return screening::DescribeProblems(screening::ReadListFiles(FolderPath()));
}

void app::WatchScreeningListsRead(void (*onRead)()) { listsReadWatcher = onRead; }

void app::StopScreening() {
  // The log is cut off first, so it does not ask a screen that is being emptied.
  calllog::SetNameLookup(nullptr);
  calllog::SetKnownLookup(nullptr);
  watcher.reset();
  screen = screening::Screen();
  knownCalls.clear();
  lastRead = {};
  screenSyntax = -1;
  linkedWindow = nullptr;
}

screening::ScreenDecision app::ScreenCurrentCall() {
  // A changed Regex setting compiles the lists anew.
  if (screenSyntax != Settings.ScreenRegex) ReadLists(true);
  const screening::ScreenOptions options{.only_known = Settings.OnlyKnown != 0,
                                         .block_withheld = Settings.BlockWithheld != 0,
                                         .paused = ScreeningPaused(),
                                         .country = numbers::LineCountry()};
  screening::ScreenDecision decision = screen.Decide(calllog::Latin1ToUtf8(CallRecord.number),
                                                     calllog::Latin1ToUtf8(CallRecord.name), options);
  // Set for each call, with "" when the book changes nothing, so an earlier call's name is
  // replaced.
  calls::SetShownCallName(decision.name_changed ? decision.shown_name : std::string());
  return decision;
}

std::string app::BlockedCallRow(const std::string& number, bool hungUp) {
  return "     Blocked " + number + (hungUp ? " (hung up)." : " (marked only).");
}

void app::LogBlockedCall(HWND mainWindow) {
  // The rows of DEFAULT.LOG go above the new call, as for any call.
  if (LogPath.empty() && Settings.AutoSaveLog != 0) SaveLog(mainWindow);
  AppendLogRow(mainWindow,
               calls::CallLogRow(CallRecord.date, CallRecord.time, CallRecord.number, CallRecord.name));
  std::string whyNot;
  // Once a hang-up has begun, its outcome decides the event row, so none is written here.
  if (StartHangUp(mainWindow, whyNot)) return;
  const std::string number = calllog::Latin1ToUtf8(CallRecord.number);
  AppendLogRow(mainWindow, BlockedCallRow(number, false));
  // With "no modem" as whyNot the line reads "Blocked 555-123-4567 - marked only: no modem."
  SetDlgItemText(mainWindow, IDC_STATUS,
                 "Blocked " + number + (whyNot.empty() ? "." : " - marked only: " + whyNot + "."));
}
