// The help viewer: a window of our own showing topics of a help file.
#include "platform/help_file.h"
#include "platform/internal.h"
#include "platform/screen_fit.h"

#include <QCollator>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace platform::internal;

namespace {

// Built in, so it can be shown without any help file.
const char kHelpOnHelp[] =
    "<h2>Using Help</h2>"
    "<p>Help shows one topic at a time. <b>Contents</b> in a program's Help menu opens its first topic; "
    "links in a topic lead to other topics.</p>"
    "<p><b>Search for Help On</b> opens the keyword search: type the first letters of a word in the "
    "box at the left, pick a keyword from the list, and its topic is shown at the right.</p>"
    "<p>F1 in a window of the program opens the topic of that window; here, it shows this page.</p>"
    "<p>Enter opens the topic of the keyword chosen. Escape or Ctrl+W closes the Help window, as does its "
    "close box; the program also closes it when it ends.</p>";

// The size a help window asks for; a smaller screen gets a smaller window.
constexpr int kHelpWidth = 640, kHelpHeight = 480;

// A keyword search at the left and the topic at the right. Load() fills topics_, from which both
// ShowTopic() and FillKeywords() read, so it has to come first. Each child widget has a parent and
// is deleted by Qt with the window.
class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    setWindowTitle(QStringLiteral("Help"));
    setObjectName(QStringLiteral("vantu-help"));
    resize(kHelpWidth, kHelpHeight);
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
    // Links hold topic numbers, which the browser would otherwise try to open as documents;
    // anchorClicked handles them instead.
    browser_->setOpenLinks(false);
    layout->addWidget(browser_, 1);
    connect(key_, &QLineEdit::textChanged, this, [this] { FillKeywords(); });
    connect(keywords_, &QListWidget::currentRowChanged, this, [this](int row) {
      // The row is -1 when the list has no current entry, as after it has been emptied.
      if (row >= 0) ShowTopic(keywords_->item(row)->data(Qt::UserRole).toInt());
    });
    // Enter opens the chosen keyword's topic (the first match while typing)
    // and takes the keyboard to it, where the arrows scroll it.
    connect(key_, &QLineEdit::returnPressed, this, [this] { OpenChosen(); });
    connect(keywords_, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { OpenChosen(); });

    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
      bool ok = false;
      int n = url.toString().toInt(&ok);  // links name a topic by its number
      if (ok) ShowTopic(n);
    });
  }

  bool Load(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Replaces the topics of the file loaded before; if the file cannot be opened, they stay.
    topics_ = ParseHelpFile(f.readAll().toStdString());
    return true;
  }

  bool ShowTopic(int context) {
    for (const HelpTopic& t : topics_) {
      // Should two topics have the same number, the first in the file is shown.
      if (t.context != context) continue;
      setWindowTitle(QString::fromStdString(t.title) + QStringLiteral(" - Help"));
      // The title is plain text and is escaped; the body is HTML already and goes in as it is.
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
      // Called outright because setText() sends textChanged only when the text differs: a second
      // search for the same key, after another file was loaded, would otherwise keep the old list.
      FillKeywords();
    }
  }

  // Where typing goes once the window is up: the search field, else the text.
  void FocusForTyping() {
    QWidget* target = search_->isHidden() ? static_cast<QWidget*>(browser_) : key_;
    activateWindow();
    target->setFocus(Qt::ActiveWindowFocusReason);
  }

  // A window first shown goes over its owner's window, whole on the screen.
  void PlaceOver(HWND owner) {
    // A window already open stays where the person has put it.
    if (isVisible()) return;
    QRect over;
    if (WindowObject* top = Find(TopLevelOf(owner))) over = top->widget->frameGeometry();
    // Makes Qt create the native window; before that windowHandle() is null and there are no frame
    // margins to ask for.
    winId();
    const QMargins m = windowHandle()->frameMargins();
    QRect frame(QPoint(0, 0), QSize(kHelpWidth, kHelpHeight).grownBy(m));
    // Without an owner's window the frame goes to the top left corner of the coordinates, its
    // centre at half its own size.
    frame.moveCenter(over.isValid() ? over.center() : QPoint(frame.width() / 2, frame.height() / 2));
    // QRect counts its right and bottom edges as inside, Rect as just outside: a frame from 0 with
    // width 640 has right() 639 and passes 640.
    const Rect fit = FitWholeOnScreen(Rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1},
                                      GetScreenRects());
    // The fitted rectangle includes the frame, while resize() takes the size without it.
    resize(QSize(fit.right - fit.left, fit.bottom - fit.top).shrunkBy(m));
    PlaceFrameAt(this, QPoint(fit.left, fit.top));
  }

  int topic_ = -1;
  QTextBrowser* browser_;
  QWidget* search_;

 protected:
  // Escape and Ctrl+W close the window, whichever of its parts has the keyboard.
  void keyPressEvent(QKeyEvent* event) override {
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool ctrlW = event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier;
    // close() only hides the window, as it is not set to be deleted on closing; the next WinHelp
    // call shows the same one again.
    if (escape || ctrlW)
      close();
    else if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
      ShowPage(QStringLiteral("Using Help"), QString::fromUtf8(kHelpOnHelp));
    else
      QWidget::keyPressEvent(event);
  }

 private:
  QLineEdit* key_;

  void FillKeywords() {
    keywords_->clear();
    const QString key = key_->text().trimmed();
    for (const HelpTopic& t : topics_) {
      for (const std::string& k : t.keywords) {
        const QString kw = QString::fromStdString(k);
        // An empty key is a prefix of every keyword and so lists them all.
        if (!kw.startsWith(key, Qt::CaseInsensitive)) continue;
        // Made with the list as its parent, the item joins the list at once. A keyword that two
        // topics share gives two entries, each with its own topic number.
        auto* item = new QListWidgetItem(kw, keywords_);
        item->setData(Qt::UserRole, t.context);
      }
    }
    SortAsRead();
  }

  // As a person reads a list: letters before case, numbers by value.
  void SortAsRead() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Puts "COM2" before "COM10".
    collator.setNumericMode(true);
    // takeItem() hands the items over to this method, and each has to go back through addItem() or
    // it would leak. The same items return, so their topic numbers stay with them. Equal keywords
    // keep the order of the file.
    std::vector<QListWidgetItem*> items;
    while (keywords_->count() > 0) items.push_back(keywords_->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [&](const QListWidgetItem* a, const QListWidgetItem* b) {
      return collator.compare(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : items) keywords_->addItem(item);
  }

  void OpenChosen() {
    if (keywords_->count() == 0) return;
    QListWidgetItem* item = keywords_->currentItem() ? keywords_->currentItem() : keywords_->item(0);
    keywords_->setCurrentItem(item);
    // Needed besides setCurrentItem(), which reports no change if the item was current already,
    // for example after a link has led to another topic.
    ShowTopic(item->data(Qt::UserRole).toInt());
    browser_->setFocus(Qt::OtherFocusReason);
  }

  QListWidget* keywords_;
  std::vector<HelpTopic> topics_;
};

// Holds the one help window of the program: WinHelp makes it at the first request and CloseHelp()
// destroys it. That has to happen while Qt's application object exists, as a widget cannot do
// without it.
std::unique_ptr<HelpWindow>& Viewer() {
  static std::unique_ptr<HelpWindow> viewer;
  return viewer;
}

}  // namespace

namespace platform::internal {

bool HelpVisible() { return Viewer() && Viewer()->isVisible(); }
std::string HelpText() { return Viewer() ? Viewer()->browser_->toPlainText().toStdString() : std::string(); }
int HelpTopic_() { return Viewer() ? Viewer()->topic_ : -1; }
bool HelpSearchVisible() { return Viewer() && Viewer()->isVisible() && !Viewer()->search_->isHidden(); }
void CloseHelp() { Viewer().reset(); }

}  // namespace platform::internal

// What data means depends on the command: a topic number for HELP_CONTEXT, a pointer to the typed
// key, or null, for HELP_PARTIALKEY. If the file or topic is missing the result is false, but the
// window still opens and says so.
bool WinHelp(HWND owner, const char* file, unsigned command, std::uintptr_t data) {
  // Comes before the window is made, so that quitting does not create one just to close it.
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
    // The file is read again at each request, so a request may name another file than the last
    // one.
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
  // Placing has to come before show(), since PlaceOver() leaves a visible window alone; the focus
  // comes last, when the window is up.
  v.PlaceOver(owner);
  v.show();
  v.raise();
  v.FocusForTyping();
  return ok;
}
