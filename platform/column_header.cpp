/*
 * Paints the headings of a list's columns as a child widget of that list. The constructor hooks
 * the list's events and its horizontal scroll bar: a resize or a font change leads to fit(), which
 * sets the strip's height and place, while scrolling only repaints. Each paint asks the list anew
 * for the column starts and the scroll position, so no column positions are kept here that could
 * fall behind the list.
 */
#include "platform/column_header.h"

#include "platform/list_box_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <vector>

namespace platform::internal {

ColumnHeader::ColumnHeader(ListBoxView* list, QStringList headings)
    : QWidget(list), list_(list), headings_(std::move(headings)) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  list->installEventFilter(this);
  connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  fit();
  show();
}

ColumnHeader* ColumnHeader::of(const ListBoxView* list) {
  for (QObject* child : list->children())
    if (auto* header = dynamic_cast<ColumnHeader*>(child)) return header;
  return nullptr;
}

void ColumnHeader::fit() {
  setFont(list_->font());
  const int height = QFontMetrics(font()).height() + 4;
  list_->reserveTop(height);
  const int frame = list_->frameWidth();
  setGeometry(frame, frame, list_->width() - 2 * frame, height);
  update();
}

// The events seen here are the list's, not this widget's; returning false lets the list go on to
// handle them itself.
bool ColumnHeader::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) fit();
  return false;
}

void ColumnHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int scrolled = list_->horizontalScrollBar()->value();
  const std::vector<int> starts = list_->columnStarts(static_cast<int>(headings_.size()));
  QStyleOptionHeader section;
  section.initFrom(this);
  section.orientation = Qt::Horizontal;
  for (qsizetype i = 0; i < headings_.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // A section reaches from its column's start to the next one's, the last
    // to the edge; with tab stops out of order (a hand-edited setting) a
    // column without room shows nothing.
    const int left = (i == 0 ? 0 : starts[at]) - scrolled;
    const int right = (at + 1 < starts.size() ? starts[at + 1] : width() + scrolled) - scrolled;
    if (right <= left) continue;
    section.rect = QRect(left, 0, right - left, height());
    style()->drawControl(QStyle::CE_HeaderSection, &section, &painter, this);
    // The text starts at its column, not at the section's left edge. With starts 4 and 100 and a
    // scroll of 30, the first section spans -30 to 70 and its text begins at -26.
    const QRect text(starts[at] - scrolled, 0, right - (starts[at] - scrolled), height());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, headings_[i]);
  }
}

}  // namespace platform::internal
