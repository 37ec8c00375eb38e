/*
 * Draws a titled bar chart scaled so that the largest value takes the full height of the plot.
 * setBars stores the data and asks for a repaint; paintEvent then works out the whole layout
 * afresh from the stored values, the font's line height and the widget's current size. Nothing
 * about the layout is kept between paints, so a resize needs no extra handling.
 */
#include "statistics/bar_chart.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace statistics {

BarChart::BarChart(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  setAccessibleName(title);
  setFocusPolicy(Qt::TabFocus);  // a screen reader's user reaches it by Tab
}

void BarChart::setBars(std::vector<int> values, QStringList labels, int labelEvery, const QString& asText) {
  values_ = std::move(values);
  labels_ = std::move(labels);
  // paintEvent takes bar indexes modulo this, so it must not be 0.
  labelEvery_ = std::max(1, labelEvery);
  setAccessibleDescription(asText);
  update();
}

QSize BarChart::sizeHint() const {
  const int line = fontMetrics().height();
  return {line * 30, line * 10};
}

QSize BarChart::minimumSizeHint() const {
  const int line = fontMetrics().height();
  return {line * 16, line * 7};
}

void BarChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QFontMetrics metrics = fontMetrics();
  const int line = metrics.height();
  const int most = values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
  const QString top = QString::number(most);
  const int left = metrics.horizontalAdvance(top) + line / 2;
  // Leaves one and a half lines above for the title and as much below for the labels.
  const QRect plot(left, line + line / 2, width() - left - line / 2, height() - 3 * line);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QRect(0, 0, width(), line), Qt::AlignLeft | Qt::AlignVCenter, title_);
  painter.drawText(QRect(0, plot.top() - line / 2, left - line / 4, line), Qt::AlignRight | Qt::AlignVCenter,
                   top);
  painter.drawText(QRect(0, plot.bottom() - line / 2, left - line / 4, line),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  if (values_.empty() || plot.width() <= 0 || plot.height() <= 0) return;
  const double step = static_cast<double>(plot.width()) / static_cast<double>(values_.size());
  // A step of 10 pixels gives a gap of 2; under 4 pixels the bars touch, as a gap would take too
  // much of them.
  const int gap = step >= 4 ? std::max(1, static_cast<int>(step / 5)) : 0;
  const QColor bar = palette().color(QPalette::Highlight);
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Both edges come from the index, not from a sum of rounded widths, so rounding errors do not
    // add up: at a step of 33.3 the bars start at 0, 33 and 66.
    const int x0 = plot.left() + static_cast<int>(step * static_cast<double>(i));
    const int x1 = plot.left() + static_cast<int>(step * static_cast<double>(i + 1));
    if (most > 0 && values_[i] > 0) {
      // At least one pixel, so a small value still shows: 1 against a largest of 500, in a plot
      // 100 high, would be cut to 0.
      const int h = std::max(1, static_cast<int>(static_cast<double>(plot.height()) * values_[i] / most));
      painter.fillRect(QRect(x0 + gap / 2, plot.bottom() - h, std::max(1, x1 - x0 - gap), h), bar);
    }
    if (static_cast<int>(i) % labelEvery_ == 0 && static_cast<int>(i) < labels_.size()) {
      painter.drawText(QRect(x0 - line * 3, plot.bottom() + line / 4, line * 6 + (x1 - x0), line),
                       Qt::AlignHCenter | Qt::AlignTop, labels_[static_cast<int>(i)]);
    }
  }
}

}  // namespace statistics
