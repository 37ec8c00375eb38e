#include "platform/row_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace platform_internal {

RowScrollBar::RowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QRect RowScrollBar::partRect(QStyle::SubControl part) const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  return style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, this);
}

void RowScrollBar::sliderChange(SliderChange change) {
  // A new page size, orientation or anything else may change the whole bar.
  if (change != SliderRangeChange && change != SliderValueChange) {
    QScrollBar::sliderChange(change);
    return;
  }
  // The arrows show whether the bar is at its ends.
  update(paintedSlider_ | partRect(QStyle::SC_ScrollBarSlider));
  update(partRect(QStyle::SC_ScrollBarAddLine));
  update(partRect(QStyle::SC_ScrollBarSubLine));
}

void RowScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  paintedSlider_ = partRect(QStyle::SC_ScrollBarSlider);
}

}  // namespace platform_internal
