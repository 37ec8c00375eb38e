#include "platform/list_box_view.h"

#include "platform/internal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextOption>

#include <algorithm>

namespace platform_internal {
namespace {

HWND HandleOf(const QWidget* w) { return static_cast<HWND>(w->property("vantu_hwnd").value<void*>()); }

}  // namespace

ListBoxView::ListBoxView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

int ListBoxView::rowHeight() const {
  const WindowObject* h = Find(HandleOf(this));
  return std::max({1, QFontMetrics(font()).height(), h ? h->minRowHeight : 0});
}

int ListBoxView::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

int ListBoxView::topRow() const { return verticalScrollBar()->value(); }

int ListBoxView::rowAt(int y) const {
  const int row = topRow() + y / rowHeight();
  return y >= 0 && row < count() ? row : -1;
}

void ListBoxView::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(visibleRows());
  bar->setSingleStep(1);
  bar->setRange(0, std::max(0, count() - visibleRows()));
}

void ListBoxView::addRow(QString text) {
  rows_.push_back(std::move(text));
  updateScrollRange();
  const int row = count() - 1;
  if (row >= topRow() && row < topRow() + visibleRows() + 1) viewport()->update();
}

void ListBoxView::addRows(std::vector<QString> texts) {
  const int first = count();
  rows_.insert(rows_.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  updateScrollRange();
  if (first < topRow() + visibleRows() + 1) viewport()->update();
}

void ListBoxView::clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  current_ = -1;
  updateScrollRange();
  viewport()->update();
}

void ListBoxView::select(int row, bool notify) {
  if (row < -1 || row >= count()) row = -1;
  const bool changed = row != current_;
  current_ = row;
  if (row >= 0) showRow(row);
  viewport()->update();
  if (changed && notify) PostNotify(HandleOf(this), LBN_SELCHANGE);
}

QRect ListBoxView::showRow(int row) {
  QScrollBar* bar = verticalScrollBar();
  if (row < topRow()) bar->setValue(row);
  else if (row >= topRow() + visibleRows()) bar->setValue(row - visibleRows() + 1);
  return QRect(0, (row - topRow()) * rowHeight(), viewport()->width(), rowHeight());
}

void ListBoxView::relayout() {
  updateScrollRange();
  viewport()->update();
}

void ListBoxView::paintRow(QPainter& painter, int row, const QRect& rect, const QList<qreal>& stops,
                           qreal every) const {
  QStyleOptionViewItem opt;
  opt.initFrom(this);
  opt.rect = rect;
  opt.font = font();
  opt.showDecorationSelected = true;
  opt.features = QStyleOptionViewItem::HasDisplay;
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  if (row == current_) {
    opt.state |= QStyle::State_Selected;
    if (hasFocus()) opt.state |= QStyle::State_HasFocus;
  }
  style()->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, this);
  QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);  // rows may be taller than the font
  to.setWrapMode(QTextOption::NoWrap);
  to.setTabArray(stops);
  to.setTabStopDistance(every);
  painter.setPen(palette().color(row == current_ ? QPalette::HighlightedText : QPalette::Text));
  painter.drawText(QRectF(rect).adjusted(2, 0, 0, 0), text(row), to);
}

void ListBoxView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  // Tab stops are given in quarters of the font's average character width.
  const WindowObject* h = Find(HandleOf(this));
  const double quarter = AverageCharWidth(font()) / 4.0;
  QList<qreal> stops;
  if (h && h->tabStops.size() > 1)
    for (int du : h->tabStops) stops.append(du * quarter);
  const int every = h && h->tabStops.size() == 1 ? h->tabStops[0] : 32;
  const int height = rowHeight();
  const int last = std::min(count(), topRow() + visibleRows() + 1);
  for (int row = topRow(); row < last; ++row) {
    const QRect rect(0, (row - topRow()) * height, viewport()->width(), height);
    paintRow(painter, row, rect, stops, std::max(1.0, every * quarter));
  }
}

void ListBoxView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const int row = rowAt(event->position().toPoint().y());
  if (row >= 0) select(row, true);
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = rowAt(event->position().toPoint().y());
  if (row < 0) return;
  select(row, true);
  PostNotify(HandleOf(this), LBN_DBLCLK);
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  if (count() == 0) return;
  const int page = std::max(1, visibleRows() - 1);
  const int from = current_ < 0 ? topRow() : current_;
  int to = from;
  switch (event->key()) {
    case Qt::Key_Up: to = current_ < 0 ? from : from - 1; break;
    case Qt::Key_Down: to = current_ < 0 ? from : from + 1; break;
    case Qt::Key_PageUp: to = from - page; break;
    case Qt::Key_PageDown: to = from + page; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count() - 1; break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  select(std::clamp(to, 0, count() - 1), true);
}

void ListBoxView::scrollContentsBy(int, int) { viewport()->update(); }

// The selected row shows whether the list has the focus.
void ListBoxView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void ListBoxView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace platform_internal
