/*
 * Shows call statistics in a single window: a summary line, two bar charts and a table of the most
 * frequent callers. ShowStatisticsWindow makes the window on first use and refills it each time;
 * while it exists, a change to the log's rows starts a timer whose timeout calls Refresh. Refresh
 * computes the figures anew from the whole log and sets every widget from them, so nothing is
 * counted up in between. Closing only hides the window; CloseStatisticsWindow destroys it.
 */
#include "statistics/statistics_window.h"

#include "calllog/call_stats.h"
#include "calllog/log_text.h"
#include "calllog/log_view.h"
#include "statistics/bar_chart.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <memory>

namespace statistics {
namespace {

// Local time, so the day turns at the user's midnight. tm_year counts from 1900 and tm_mon from 0,
// hence the additions.
int Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return calllog::DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString Calls(int n) { return n == 1 ? QStringLiteral("1 call") : QStringLiteral("%1 calls").arg(n); }

class StatisticsWindow : public QWidget {
 public:
  StatisticsWindow() {
    setWindowTitle(QStringLiteral("Call Statistics"));
    // The unique_ptr in Window() owns this object; if Qt deleted it on close, that pointer would
    // dangle and delete it a second time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    summary_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(summary_);
    weeks_ = new BarChart(QStringLiteral("Calls per week, last 52 weeks"), this);
    hours_ = new BarChart(QStringLiteral("Calls by hour of the day"), this);
    layout->addWidget(weeks_, 1);
    layout->addWidget(hours_, 1);
    auto* heading = new QLabel(QStringLiteral("Callers who call most:"), this);
    layout->addWidget(heading);
    // One line a caller, its count, number and name in columns.
    auto* callers = new QWidget(this);
    callers_ = new QGridLayout(callers);
    callers_->setContentsMargins(0, 0, 0, 0);
    // Column 3 stays empty and takes the spare width, which keeps the three filled columns
    // together at the left.
    callers_->setColumnStretch(3, 1);
    for (int row = 0; row < calllog::kTopCallers; ++row) {
      for (int column = 0; column < 3; ++column) {
        auto* cell = new QLabel(callers);
        // Names and numbers come from the log; with Qt's automatic format, one that looks like
        // HTML would be rendered as such.
        cell->setTextFormat(Qt::PlainText);
        cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (column == 0) cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        callers_->addWidget(cell, row, column);
      }
    }
    layout->addWidget(callers);
    // Calls arriving one after another are counted once they are in.
    refresh_.setSingleShot(true);
    // With interval 0 the timeout waits for the event loop, and each start() before then only
    // restarts it, so a burst of new rows costs one Refresh.
    refresh_.setInterval(0);
    QObject::connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(); });
    calllog::WatchLogRows([this] { refresh_.start(); });
    Refresh();
  }
  // The callback set in the constructor captures this, so it is replaced before refresh_ is
  // destroyed.
  ~StatisticsWindow() override { calllog::WatchLogRows(nullptr); }

  void Refresh() {
    const calllog::CallStats stats = calllog::ComputeStats(calllog::LogCalls(), Today());
    summary_->setText(QStringLiteral("%1, %2 withheld (%3%)")
                          .arg(Calls(stats.calls))
                          .arg(stats.withheld)
                          .arg(calllog::WithheldPercent(stats)));
    std::vector<int> weeks(stats.perWeek.begin(), stats.perWeek.end());
    QStringList weekLabels;
    QString weekText;
    for (int week = 0; week < calllog::kStatsWeeks; ++week) {
      // The last bar's week ends today and each earlier one 7 days sooner; with 52 weeks the first
      // ends 7 * 51 = 357 days ago.
      const std::string ending = calllog::IsoDay(stats.today - 7 * (calllog::kStatsWeeks - 1 - week));
      weekLabels << Utf8(ending.substr(5));  // "04-22": the month and day the week ends
      weekText += QStringLiteral("Week ending %1: %2. ")
                      .arg(Utf8(ending), Calls(weeks[static_cast<std::size_t>(week)]));
    }
    // The vector is moved away here, so weekText has to be complete by now. A label under every
    // 13th bar marks the quarters of a 52-week year.
    weeks_->setBars(std::move(weeks), weekLabels, 13, weekText);
    std::vector<int> hours(stats.byHour.begin(), stats.byHour.end());
    QStringList hourLabels;
    QString hourText;
    for (int hour = 0; hour < 24; ++hour) {
      hourLabels << QString::number(hour);
      hourText += QStringLiteral("%1:00: %2. ").arg(hour).arg(Calls(hours[static_cast<std::size_t>(hour)]));
    }
    hours_->setBars(std::move(hours), hourLabels, 3, hourText);
    for (int row = 0; row < calllog::kTopCallers; ++row) {
      const bool shown = row < static_cast<int>(stats.topCallers.size());
      QString cells[3];
      if (shown) {
        const calllog::TopCaller& caller = stats.topCallers[static_cast<std::size_t>(row)];
        cells[0] = Calls(caller.calls);
        cells[1] = Utf8(calllog::Latin1ToUtf8(caller.number));
        cells[2] = Utf8(calllog::Latin1ToUtf8(caller.name));
      } else if (row == 0) {
        cells[0] = QStringLiteral("No calls yet.");
      }
      for (int column = 0; column < 3; ++column) {
        // The constructor put a QLabel in each of these positions, which is what makes the cast
        // and the unchecked pointer valid.
        auto* cell = static_cast<QLabel*>(callers_->itemAtPosition(row, column)->widget());
        cell->setText(cells[column]);
        // Rows without a caller are hidden, except that an empty list keeps the first cell for its
        // message.
        cell->setVisible(shown || (row == 0 && column == 0));
      }
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QLabel* summary_;
  BarChart* weeks_;
  BarChart* hours_;
  QGridLayout* callers_;
  QTimer refresh_;
};

// Where it first opens: beside the window in front (the main window) where
// the screen has room for it, else in the middle of that screen, and no
// larger than the screen leaves room for. Left to place it, a window manager
// may put it partly past the screen's edge, as at twice the scale.
void PlaceOnScreen(QWidget* window) {
  const QWidget* front = QApplication::activeWindow();
  const QScreen* screen = front != nullptr ? front->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  // An estimate, since the window manager adds the real frame only once the window is shown.
  const int frame = 2 * window->fontMetrics().height();  // the title bar and border to come
  window->resize(window->sizeHint().boundedTo(room.size() - QSize(frame, 2 * frame)));
  QRect place(QPoint(), window->size() + QSize(0, frame));
  place.moveCenter(room.center());
  if (front != nullptr) {
    const QRect beside = front->frameGeometry();
    // Tries the right side first, then the left. With the front window's right edge at 800 and a
    // width of 400, the new window would span 801 to 1200, so it fits if the room reaches 1200.
    if (beside.right() + place.width() <= room.right())
      place.moveLeft(beside.right() + 1);
    else if (beside.left() - place.width() >= room.left())
      place.moveRight(beside.left() - 1);
    else
      return window->move(place.topLeft());
    // Level with the front window's top, but moved up where the bottom would otherwise pass the
    // end of the room.
    place.moveTop(std::clamp(beside.top(), room.top(), room.bottom() - place.height()));
  }
  window->move(place.topLeft());
}

std::unique_ptr<StatisticsWindow>& Window() {
  static std::unique_ptr<StatisticsWindow> window;
  return window;
}

}  // namespace

void ShowStatisticsWindow() {
  if (!Window()) {
    Window() = std::make_unique<StatisticsWindow>();
    // Must run before the window is shown and activated: it looks for the active window, which
    // would afterwards be this one. A window opened again is not placed anew.
    PlaceOnScreen(Window().get());
  }
  // The timer reacts to log changes only; this also catches a day that has turned since the last
  // refresh.
  Window()->Refresh();
  Window()->show();
  Window()->raise();
  Window()->activateWindow();
}

// Left to the static's own destruction at program exit, the widget could outlive the QApplication,
// which Qt does not allow.
void CloseStatisticsWindow() { Window().reset(); }

bool StatisticsWindowShown() { return Window() && Window()->isVisible(); }

}  // namespace statistics
