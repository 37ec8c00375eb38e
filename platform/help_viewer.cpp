// The help viewer: a window of our own showing topics of a help file.
#include "platform/help_file.h"
#include "platform/internal.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace platform_internal;

namespace {

const char kHelpOnHelp[] =
    "<h2>Using Help</h2>"
    "<p>Help shows one topic at a time. <b>Contents</b> in a program's Help menu opens its first topic; "
    "links in a topic lead to other topics.</p>"
    "<p><b>Search for Help On</b> opens the keyword search: type the first letters of a word in the "
    "box at the left, pick a keyword from the list, and its topic is shown at the right.</p>"
    "<p>Close the Help window with its close box; the program also closes it when it ends.</p>";

class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    setWindowTitle(QStringLiteral("Help"));
    resize(640, 480);
    auto* layout = new QHBoxLayout(this);
    search_ = new QWidget(this);
    auto* side = new QVBoxLayout(search_);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(new QLabel(QStringLiteral("Type a word to look for:"), search_));
    key_ = new QLineEdit(search_);
    side->addWidget(key_);
    keywords_ = new QListWidget(search_);
    side->addWidget(keywords_);
    search_->setFixedWidth(200);
    layout->addWidget(search_);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);
    layout->addWidget(browser_, 1);
    connect(key_, &QLineEdit::textChanged, this, [this] { FillKeywords(); });
    connect(keywords_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0) ShowTopic(keywords_->item(row)->data(Qt::UserRole).toInt());
    });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
      bool ok = false;
      int n = url.toString().toInt(&ok);  // links name a topic by its number
      if (ok) ShowTopic(n);
    });
  }

  bool Load(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    topics_ = ParseHelpFile(f.readAll().toStdString());
    return true;
  }

  bool ShowTopic(int context) {
    for (const HelpTopic& t : topics_) {
      if (t.context != context) continue;
      setWindowTitle(QString::fromStdString(t.title) + QStringLiteral(" - Help"));
      browser_->setHtml(QStringLiteral("<h2>") + QString::fromStdString(t.title).toHtmlEscaped() +
                        QStringLiteral("</h2>") + QString::fromStdString(t.body));
      topic_ = context;
      return true;
    }
    ShowPage(QStringLiteral("Help"), QStringLiteral("<p>The topic asked for is not in the help file.</p>"));
    return false;
  }

  void ShowPage(const QString& title, const QString& html) {
    setWindowTitle(title);
    browser_->setHtml(html);
    topic_ = -1;
  }

  void ShowSearch(bool on, const QString& key) {
    search_->setVisible(on);
    if (on) {
      key_->setText(key);
      FillKeywords();
    }
  }

  int topic_ = -1;
  QTextBrowser* browser_;
  QWidget* search_;

 private:
  void FillKeywords() {
    keywords_->clear();
    const QString key = key_->text().trimmed();
    for (const HelpTopic& t : topics_) {
      for (const std::string& k : t.keywords) {
        const QString kw = QString::fromStdString(k);
        if (!kw.startsWith(key, Qt::CaseInsensitive)) continue;
        auto* item = new QListWidgetItem(kw, keywords_);
        item->setData(Qt::UserRole, t.context);
      }
    }
    keywords_->sortItems();
  }

  QLineEdit* key_;
  QListWidget* keywords_;
  std::vector<HelpTopic> topics_;
};

std::unique_ptr<HelpWindow>& Viewer() {
  static std::unique_ptr<HelpWindow> viewer;
  return viewer;
}

}  // namespace

namespace platform_internal {

bool HelpVisible() { return Viewer() && Viewer()->isVisible(); }
std::string HelpText() { return Viewer() ? Viewer()->browser_->toPlainText().toStdString() : std::string(); }
int HelpTopic_() { return Viewer() ? Viewer()->topic_ : -1; }
bool HelpSearchVisible() { return Viewer() && Viewer()->isVisible() && !Viewer()->search_->isHidden(); }
void CloseHelp() { Viewer().reset(); }

}  // namespace platform_internal

bool WinHelp(HWND, const char* file, unsigned command, std::uintptr_t data) {
  if (command == HELP_QUIT) {
    CloseHelp();
    return true;
  }
  if (!Viewer()) Viewer() = std::make_unique<HelpWindow>();
  HelpWindow& v = *Viewer();
  bool ok = true;
  if (command == HELP_HELPONHELP) {
    v.ShowSearch(false, {});
    v.ShowPage(QStringLiteral("Using Help"), QString::fromUtf8(kHelpOnHelp));
  } else {
    const std::optional<std::string> path = file ? FindHelpFile(file) : std::nullopt;
    if (!path || !v.Load(*path)) {
      v.ShowSearch(false, {});
      v.ShowPage(QStringLiteral("Help"), QStringLiteral("<p>The help file %1 cannot be found.</p>")
                                             .arg(QString::fromUtf8(file ? file : "").toHtmlEscaped()));
      ok = false;
    } else if (command == HELP_CONTEXT) {
      v.ShowSearch(false, {});
      ok = v.ShowTopic(static_cast<int>(data));
    } else if (command == HELP_PARTIALKEY) {
      const char* key = reinterpret_cast<const char*>(data);
      v.ShowPage(QStringLiteral("Search - Help"), QStringLiteral("<p>Pick a keyword at the left.</p>"));
      v.ShowSearch(true, QString::fromUtf8(key ? key : ""));
    } else {
      ok = false;
    }
  }
  v.show();
  v.raise();
  return ok;
}
