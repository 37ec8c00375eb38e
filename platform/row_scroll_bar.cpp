#include "platform/row_scroll_bar.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform::internal {

RowScrollBar::RowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

// The style fills the whole bar, so nothing beneath it need be painted
// first; said once the style has polished the bar (Fusion's polish says
// otherwise for every scroll bar).
bool RowScrollBar::event(QEvent* event) {
  const bool handled = QScrollBar::event(event);
  if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
    setAttribute(Qt::WA_OpaquePaintEvent);
  return handled;
}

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
  const QRect slider = partRect(QStyle::SC_ScrollBarSlider);
  if (slider != paintedSlider_) update(paintedSlider_ | slider);
  // The arrows show whether the bar is at its ends. A new row moves the end
  // and then the value follows it, so whether the arrows change is known
  // only once both are done: checked when the events posted so far have
  // been handled, before the paint (which Qt posts at a lower priority).
  if (ends() != shownEnds_ && !checkPosted_) {
    checkPosted_ = true;
    QMetaObject::invokeMethod(this, &RowScrollBar::checkArrows, Qt::QueuedConnection);
  }
}

int RowScrollBar::ends() const { return (value() == minimum() ? 1 : 0) | (value() == maximum() ? 2 : 0); }

void RowScrollBar::checkArrows() {
  checkPosted_ = false;
  if (ends() == shownEnds_) return;
  shownEnds_ = ends();
  update(partRect(QStyle::SC_ScrollBarAddLine));
  update(partRect(QStyle::SC_ScrollBarSubLine));
}

// Only the parts of the bar the repaint touches are drawn. Pressed or under
// the mouse, a part may be lit or sunk, which only Qt's own paint knows.
void RowScrollBar::paintEvent(QPaintEvent* event) {
  if (isSliderDown() || underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) {
    QScrollBar::paintEvent(event);
  } else {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_ScrollBarGroove;  // beneath every other part
    opt.activeSubControls = QStyle::SC_None;
    for (QStyle::SubControl part :
         {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
          QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst,
          QStyle::SC_ScrollBarLast}) {
      if (style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, this).intersects(event->rect()))
        opt.subControls |= part;
    }
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, this);
  }
  paintedSlider_ = partRect(QStyle::SC_ScrollBarSlider);
  if (event->rect() == rect()) shownEnds_ = ends();
}

}  // namespace platform::internal
