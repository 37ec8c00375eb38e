// File open and save dialogs drawn with Qt and run from our own nested loop.
#include "platform/internal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <optional>

using namespace platform::internal;

namespace {

// "Log Files (*.LOG)" with "*.log" shows as "Log Files (*.log)": Qt takes the
// patterns from the parentheses.
QString FilterLabel(const std::string& description, const std::string& pattern) {
  QString d = QString::fromStdString(description).trimmed();
  const int open = d.lastIndexOf('(');
  // A description that is nothing but a parenthesis, such as "(*.log)", has its bracket at index 0
  // and is kept whole, since cutting there would leave no words.
  if (open > 0 && d.endsWith(')')) d = d.left(open).trimmed();
  return d + QStringLiteral(" (") + QString::fromStdString(pattern) + QStringLiteral(")");
}

std::optional<QString> AskForFile(FileDialogRecord& rec, bool save) {
  QFileDialog dlg;
  dlg.setWindowFlags(DialogWindowFlags());
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setOption(QFileDialog::DontConfirmOverwrite);  // we ask ourselves, from our loop
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setWindowTitle(save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  QStringList labels;
  for (const auto& [description, pattern] : rec.filters) labels << FilterLabel(description, pattern);
  if (!labels.isEmpty()) {
    dlg.setNameFilters(labels);
    dlg.selectNameFilter(
        labels.value(rec.filterIndex >= 0 && rec.filterIndex < labels.size() ? rec.filterIndex : 0));
  }
  // The proposed file's folder, else the one the program names; never the
  // folder the program happened to be started in.
  QDir dir = rec.initialDirectory.empty() ? QDir::home() : QDir(QString::fromStdString(rec.initialDirectory));
  const QFileInfo proposed(QString::fromStdString(rec.file));
  if (!rec.file.empty()) dir = proposed.absoluteDir();
  dlg.setDirectory(dir);
  if (!rec.file.empty()) dlg.selectFile(proposed.fileName());
  std::optional<bool> accepted;
  QObject::connect(&dlg, &QDialog::finished, &dlg, [&](int r) { accepted = r == QDialog::Accepted; });
  // Qt's own sizes cut the columns of the folder's files: the name takes
  // what the others, each as wide as what it shows, leave.
  dlg.resize(QSize(720, 460).boundedTo(dlg.screen()->availableSize() * 9 / 10));
  if (auto* files = dlg.findChild<QTreeView*>()) {
    QHeaderView* columns = files->header();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  PlaceOverOwner(&dlg, rec.owner);
  dlg.show();

  // A test driver may type a name or cancel for the person, after a while.
  const std::optional<ScriptedFile> scripted = Seam().FileDialogShown(save, rec.file, rec.flags);
  const std::uint64_t answerAt = NowMs() + (scripted ? scripted->afterMs : 0);
  if (scripted && scripted->afterMs) ScheduleWakeAt(static_cast<std::uint32_t>(answerAt));
  std::optional<QString> chosen;
  RunModalLoop(
      [&] {
        if (!accepted && scripted && NowMs() >= answerAt) {
          if (scripted->path) chosen = dir.absoluteFilePath(QString::fromStdString(*scripted->path));
          accepted = scripted->path.has_value();
        }
        if (!accepted && !dlg.isVisible()) accepted = false;
        return accepted.has_value();
      },
      rec.owner);
  const int filter = labels.indexOf(dlg.selectedNameFilter());
  if (filter >= 0) rec.filterIndex = filter;
  dlg.hide();
  if (!accepted.value_or(false)) return std::nullopt;  // a quit message ends the loop unanswered
  if (!chosen) chosen = dlg.selectedFiles().value(0);
  return chosen;
}

bool RunFileDialog(FileDialogRecord& rec, bool save) {
  for (;;) {
    std::optional<QString> picked = AskForFile(rec, save);
    if (!picked || picked->isEmpty()) return false;
    QString path = *picked;
    // Done before the checks below so that they test the final name: with "log", "notes" becomes
    // "notes.log" and "notes.txt" stays.
    if (QFileInfo(path).suffix().isEmpty() && !rec.defaultExtension.empty())
      path += QStringLiteral(".") + QString::fromStdString(rec.defaultExtension);
    const std::string p = path.toStdString();
    const QFileInfo info(path);
    if (save && info.exists() && (rec.flags & OFN_OVERWRITEPROMPT)) {
      rec.file = p;
      if (MessageBox(rec.owner, p + " already exists.\nDo you want to replace it?", "Save As",
                     MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        continue;
    }
    if (!save && !info.exists()) {
      rec.file = p;
      if (!(rec.flags & OFN_CREATEPROMPT)) {
        MessageBox(rec.owner, p + "\nFile not found.\nCheck the file name and try again.", "Open",
                   MB_OK | MB_ICONEXCLAMATION);
        continue;
      }
      // Yes accepts the path without creating the file, so the caller can get true for a file that
      // does not exist yet.
      if (MessageBox(rec.owner, p + "\nThis file does not exist.\nDo you want to create it?", "Open",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        continue;
    }
    rec.file = p;
    rec.fileTitle = GetFileTitle(p);
    return true;
  }
}

}  // namespace

bool GetOpenFileName(FileDialogRecord& rec) { return RunFileDialog(rec, false); }
bool GetSaveFileName(FileDialogRecord& rec) { return RunFileDialog(rec, true); }

// "/home/a.log" gives "a.log", extension included; a path ending in a slash gives an empty title.
std::string GetFileTitle(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
