/*
 * Draws a list of tabbed text rows and handles its scrolling, selection, tips and context menu.
 * Rows are either strings the list holds or come from a source asked by index, never both at once.
 * Added text is measured into widest_, from which updateScrollRange sets the horizontal range; the
 * vertical bar's value is the top row, from which painting and hit-testing count. Measures that
 * depend on the font are filled on first use and dropped together by relayout(). Mouse and
 * keyboard both change the selection through select(), which tells the parent by PostNotify.
 */
#include "platform/list_box_view.h"

#include "platform/internal.h"
#include "platform/row_scroll_bar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace platform::internal {
namespace {

HWND HandleOf(const QWidget* w) { return static_cast<HWND>(w->property("vantu_hwnd").value<void*>()); }

constexpr int kTextLeft = 2;   // the gap before a row's text
constexpr int kTextRight = 2;  // and after it, when scrolled to the end

}  // namespace

ListBoxView::ListBoxView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBar(new RowScrollBar(this));
  // paintEvent draws rows only, so the viewport's own fill is what shows below the last one.
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

// Cached until relayout() sets it back to 0, so a later change of minRowHeight counts only after
// that. The floor of 1 matters because other methods divide by the result. A font 13 pixels high
// with a minimum of 16 gives 16.
int ListBoxView::rowHeight() const {
  if (rowHeight_ > 0) return rowHeight_;
  const WindowObject* h = Find(HandleOf(this));
  rowHeight_ = std::max({1, QFontMetrics(font()).height(), h ? h->minRowHeight : 0});
  return rowHeight_;
}

// Counts whole rows: 50 pixels of 16-pixel rows give 3. A viewport lower than one row still counts
// as 1, which keeps page steps positive.
int ListBoxView::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

int ListBoxView::topRow() const { return verticalScrollBar()->value(); }

int ListBoxView::rowAt(int y) const {
  const int row = topRow() + y / rowHeight();
  // The sign of y needs its own test: division rounds toward zero, so y = -5 would otherwise land
  // on the top row. Below the last row the answer is -1.
  return y >= 0 && row < count() ? row : -1;
}

bool ListBoxView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !source_) return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int row = rowAt(help->pos().y());
  // Tips are asked for one row at a time, when the pointer rests on it; rows the list holds itself
  // have none.
  const std::string tip = row >= 0 ? source_->ToolTip(row) : std::string();
  if (tip.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // The row's rectangle makes Qt hide the tip once the pointer leaves that row.
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), viewport(), rowRect(row));
  }
  return true;
}

void ListBoxView::contextMenuEvent(QContextMenuEvent* event) {
  if (menu_.empty()) return;
  // The menu acts on the row it was opened on: a click selects it first, the
  // menu key keeps the row selected.
  const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
  // A click reaches here through the viewport, in its coordinates.
  const int row = byMouse ? rowAt(event->pos().y()) : current_;
  // A click below the last row, or the menu key with nothing selected, opens no menu.
  if (row < 0) return;
  if (row != current_) select(row, true);
  const WindowObject* self = Find(HandleOf(this));
  const HWND window = self ? self->parent : nullptr;
  auto* menu = new QMenu(this);  // owned by the list until it closes
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const MenuItemTemplate& item : menu_) {
    // An item without text stands for a separator.
    if (!item.text) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
    const int command = item.command;
    // The lambda holds the parent's handle and the command by value, so it needs neither the list
    // nor its window object when it runs. The action as context ends the connection with the
    // action.
    connect(action, &QAction::triggered, action,
            [window, command] { PostMessage(window, WM_COMMAND, static_cast<WPARAM>(command), 0); });
  }
  // The menu key may find its row scrolled out of view, so showRow brings it back before its
  // corner is used.
  const QPoint at = byMouse ? event->globalPos() : viewport()->mapToGlobal(showRow(row).bottomLeft());
  menu->popup(at);
}

// Tab stops are given in quarters of the font's average character width.
const ListBoxView::Tabs& ListBoxView::tabs() const {
  if (tabs_) return *tabs_;
  const WindowObject* h = Find(HandleOf(this));
  const double quarter = AverageCharWidth(font()) / 4.0;
  Tabs t;
  // Two or more stops are positions of their own; a single one is a repeating distance, as is the
  // default of 32 units. With an average character width of 6, a unit is 1.5 pixels and the
  // default distance 48.
  if (h && h->tabStops.size() > 1)
    for (int du : h->tabStops) t.stops.append(du * quarter);
  const int every = h && h->tabStops.size() == 1 ? h->tabStops[0] : 32;
  // rowWidth and layoutOf divide by this distance, so it must not reach zero.
  t.every = std::max(1.0, every * quarter);
  return tabs_.emplace(std::move(t));
}

// Column 0 starts at the text gap, the following ones at the stops, and those past the last stop
// one `every` further each. With stops 40 and 100 and `every` 48, four columns start at 2, 42, 102
// and 150.
std::vector<int> ListBoxView::columnStarts(int n) const {
  const Tabs& t = tabs();
  std::vector<int> starts;
  for (int i = 0; i < n; ++i) {
    const qreal stop = i == 0 ? 0
                       : i <= t.stops.size()
                           ? t.stops[i - 1]
                           : (t.stops.isEmpty() ? 0 : t.stops.back()) + (i - t.stops.size()) * t.every;
    starts.push_back(kTextLeft + static_cast<int>(std::ceil(stop)));
  }
  return starts;
}

// The row's width as paintRow lays it out: a tab goes to the first stop past
// the text so far, beyond the last stop to the next multiple of `every`.
int ListBoxView::rowWidth(const QString& text, const Tabs& tabs) const {
  if (!widths_) widths_.emplace(font());
  qreal x = 0;
  qsizetype from = 0;
  for (;;) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'), from);
    x += widths_->width(QStringView(text).mid(from, tab < 0 ? text.size() - from : tab - from));
    if (tab < 0) break;
    // The comparison is strict, so text ending exactly on a stop moves on to the next. Without
    // stops and with `every` 48, both x = 48 and x = 50 go to 96.
    auto stop = std::find_if(tabs.stops.begin(), tabs.stops.end(), [x](qreal s) { return s > x; });
    x = stop != tabs.stops.end() ? *stop : (std::floor(x / tabs.every) + 1) * tabs.every;
    from = tab + 1;
  }
  return kTextLeft + static_cast<int>(std::ceil(x)) + kTextRight;
}

void ListBoxView::updateScrollRange() {
  QScrollBar* down = verticalScrollBar();
  QScrollBar* across = horizontalScrollBar();
  // A list without a horizontal scroll bar cuts wide rows.
  const bool sideways = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  if (charWidth_ == 0) charWidth_ = std::max(1, QFontMetrics(font()).averageCharWidth());
  across->setSingleStep(charWidth_);
  down->setSingleStep(1);
  // Twice: a bar that appears narrows the viewport the other's range follows.
  for (int pass = 0; pass < 2; ++pass) {
    down->setPageStep(visibleRows());
    // The largest value puts the last row at the bottom: 100 rows with 10 visible give the range 0
    // to 90.
    down->setRange(0, std::max(0, count() - visibleRows()));
    across->setPageStep(std::max(1, viewport()->width()));
    across->setRange(0, sideways ? std::max(0, widest_ - viewport()->width()) : 0);
  }
}

// In viewport coordinates, so a row above the top row gets a negative y. The width is the
// viewport's, however long the text and wherever the horizontal bar stands.
QRect ListBoxView::rowRect(int row) const {
  return QRect(0, (row - topRow()) * rowHeight(), viewport()->width(), rowHeight());
}

void ListBoxView::updateRow(int row) {
  // Lets callers pass -1, the value for no selection, without a test of their own.
  if (row < 0 || row >= count()) return;
  const QRect rect = rowRect(row);
  if (rect.intersects(viewport()->rect())) viewport()->update(rect);
}

// The row must exist, as nothing here checks it. Text from a source is converted into a string of
// its own, so the result does not depend on how long the source's bytes last.
QString ListBoxView::text(int row) const {
  if (!source_) return rows_[static_cast<std::size_t>(row)];
  const std::string_view bytes = source_->Utf8Text(row);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool ListBoxView::addRow(QString text) {
  if (source_) return false;
  // widest_ must grow before updateScrollRange, which reads it for the horizontal range.
  widest_ = std::max(widest_, rowWidth(text, tabs()));
  rows_.push_back(std::move(text));
  updateScrollRange();
  updateRow(count() - 1);
  return true;
}

// Sets the scroll range once for the whole batch, where addRow does so for each row. Like addRow,
// it refuses rows while a source is shown.
bool ListBoxView::addRows(std::vector<QString> texts) {
  if (source_) return false;
  const int first = count();
  const Tabs& t = tabs();
  for (const QString& text : texts) widest_ = std::max(widest_, rowWidth(text, t));
  rows_.insert(rows_.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  updateScrollRange();
  // The extra row is the one cut off at the bottom edge. With top row 0 and 10 whole rows visible,
  // a batch starting at row 11 needs no repaint.
  if (first < topRow() + visibleRows() + 1) viewport()->update();
  return true;
}

// Forgets the source without deleting it, and drops the selection without a notification. Layouts
// are keyed by row number, so they would show old text if they stayed.
void ListBoxView::clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  source_ = nullptr;
  sourceCount_ = 0;
  layouts_.clear();
  current_ = -1;
  widest_ = 0;
  updateScrollRange();
  viewport()->update();
}

// Only the pointer is kept, so the source must stay alive until clear() or another showSource(). A
// null source leaves the list empty.
void ListBoxView::showSource(const ListRows* source) {
  clear();
  source_ = source;
  measureFrom(0);
}

// Takes up the source's new count and measures the rows from first on; the widths of earlier rows
// are already in widest_. The old count is read before sourceCount_ changes, since it marks where
// the repaint begins.
void ListBoxView::measureFrom(int first) {
  const int before = count();
  sourceCount_ = source_ ? source_->Count() : 0;
  const Tabs& t = tabs();
  for (int row = first; row < count(); ++row) widest_ = std::max(widest_, rowWidth(text(row), t));
  updateScrollRange();
  // Only the rows added are drawn, where they are in view: a call's row
  // alone, not the whole list again.
  if (count() > before) {
    const QRect added = rowRect(before).united(rowRect(count() - 1)).intersected(viewport()->rect());
    if (!added.isEmpty()) viewport()->update(added);
  }
}

void ListBoxView::sourceGrew() {
  // For rows appended at the end: the old count is the first row measured, and the layouts of
  // earlier rows are kept as they are.
  if (source_) measureFrom(sourceCount_);
}

// Row numbers may now stand for other text, so cached layouts and the selection go. The selection
// is lost without LBN_SELCHANGE.
void ListBoxView::sourceReplaced() {
  if (!source_) return;
  sourceCount_ = source_->Count();
  layouts_.clear();
  current_ = -1;
  updateScrollRange();
  viewport()->update();
}

void ListBoxView::select(int row, bool notify) {
  // Any row out of range means no selection.
  if (row < -1 || row >= count()) row = -1;
  const bool changed = row != current_;
  const int before = current_;
  current_ = row;
  // Scrolled first: the rows to repaint are then where they will be drawn.
  if (row >= 0) showRow(row);
  updateRow(before);
  updateRow(row);
  // Selecting the current row again scrolls it into view and repaints it, but posts nothing.
  if (changed && notify) PostNotify(HandleOf(this), LBN_SELCHANGE);
}

// Scrolls no further than needed and returns the row's place afterwards. With top row 5 and 10
// visible, row 3 becomes the top row, while row 20 sets the bar to 11 and so stands last.
QRect ListBoxView::showRow(int row) {
  QScrollBar* bar = verticalScrollBar();
  if (row < topRow())
    bar->setValue(row);
  else if (row >= topRow() + visibleRows())
    bar->setValue(row - visibleRows() + 1);
  return rowRect(row);
}

// Every cached measure must be emptied before tabs() and rowWidth() run, or they would answer for
// the old font. All rows are measured again, so the cost grows with the length of the list.
void ListBoxView::relayout() {
  rowHeight_ = 0;
  charWidth_ = 0;
  line_.reset();
  backgrounds_.clear();
  tabs_.reset();
  widths_.reset();
  layouts_.clear();
  const Tabs& t = tabs();
  widest_ = 0;
  for (int row = 0; row < count(); ++row) widest_ = std::max(widest_, rowWidth(text(row), t));
  updateScrollRange();
  viewport()->update();
}

const ListBoxView::RowLayout& ListBoxView::layoutOf(int row) const {
  auto found = layouts_.find(row);
  if (found != layouts_.end()) return found->second;
  if (!widths_) widths_.emplace(font());
  const Tabs& t = tabs();
  // A tab goes to the first stop past x, beyond the last to the next
  // multiple of `every`, all in 64ths of a pixel as Qt's layout counts.
  const auto tabTo = [&t](qint64 x) {
    for (qreal stop : t.stops) {
      // A stop at 40.5 pixels is 2592 here. Past the last stop, x = 3200 (50 pixels) with `every`
      // 3072 (48 pixels) goes to 6144, which is 96 pixels, as in rowWidth.
      const auto at = static_cast<qint64>(stop * 64);
      if (at > x) return at;
    }
    const auto every = static_cast<qint64>(t.every * 64);
    return (x / every + 1) * every;
  };
  RowLayout layout;
  layout.glyphs = widths_->glyphs(text(row), tabTo);
  // Where no ready glyphs are to be had, Qt lays the text out itself with the same stops and
  // distance.
  if (!layout.glyphs) {
    QTextOption to(Qt::AlignLeft);
    to.setWrapMode(QTextOption::NoWrap);
    to.setTabArray(t.stops);
    to.setTabStopDistance(t.every);
    QStaticText& laidOut = layout.text.emplace(text(row));
    laidOut.setTextFormat(Qt::PlainText);  // a caller's name is never markup
    laidOut.setTextOption(to);
    // Prepared with the font paintEvent gives the painter; with another, Qt would have to lay the
    // text out again when drawing.
    laidOut.prepare(QTransform(), font());
  }
  return layouts_.emplace(row, std::move(layout)).first->second;
}

// Height and baseline of a single line in the list's font, taken from a probe letter and kept
// until relayout(). Glyph runs need them because they are placed by baseline.
const ListBoxView::Line& ListBoxView::line() const {
  if (line_) return *line_;
  QTextLayout probe(QStringLiteral("x"), font());
  probe.beginLayout();
  QTextLine first = probe.createLine();
  first.setLeadingIncluded(true);
  probe.endLayout();
  return line_.emplace(
      Line{probe.boundingRect().height(), first.ascent() + std::max<qreal>(0, first.leading())});
}

// Waits until the cache holds over twice what it keeps, so that scrolling by a row does not trim
// each time. With 10 visible rows nothing goes up to 24 entries; beyond that, at top row 50, rows
// 49 to 61 stay.
void ListBoxView::trimLayouts() const {
  const int keep = visibleRows() + 2;
  if (static_cast<int>(layouts_.size()) <= 2 * keep) return;
  const int top = topRow();
  std::erase_if(layouts_, [top, keep](const auto& entry) {
    return entry.first < top - 1 || entry.first >= top + keep;
  });
}

void ListBoxView::paintRow(QPainter& painter, int row, const QRect& rect, int textLeft) const {
  QStyleOptionViewItem opt;
  opt.initFrom(this);
  opt.rect = rect;
  opt.font = font();
  opt.showDecorationSelected = true;
  opt.features = QStyleOptionViewItem::HasDisplay;
  // initFrom reports the state of the whole widget; left in, the list's focus or hover would mark
  // each row painted.
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  if (row == current_) {
    opt.state |= QStyle::State_Selected;
    if (hasFocus()) opt.state |= QStyle::State_HasFocus;
  }
  // The option carries no text, so image and style alike give only the background and selection;
  // the text is drawn over them below.
  if (const QImage* background = backgroundOf(opt))
    painter.drawImage(rect.topLeft(), *background);
  else
    style()->drawControl(QStyle::CE_ItemViewItem, &opt, &painter, this);
  painter.setPen(palette().color(row == current_ ? QPalette::HighlightedText : QPalette::Text));
  const RowLayout& layout = layoutOf(row);
  const qreal left = rect.x() + textLeft + kTextLeft;
  // Rows may be taller than the font: the text is centred in its row.
  if (layout.glyphs) {
    const qreal top = rect.y() + (rect.height() - line().height) / 2;
    // A glyph run is placed by its baseline, static text by its top left corner. In a 24-pixel row
    // with a line height of 16 and baseline 12, the line starts 4 pixels down and the baseline
    // lies at 16.
    painter.drawGlyphRun(QPointF(left, top + line().baseline), *layout.glyphs);
  } else {
    const qreal top = rect.y() + (rect.height() - layout.text->size().height()) / 2;
    painter.drawStaticText(QPointF(left, top), *layout.text);
  }
}

// Returns a row's background as a cached image, or nullptr when the style must draw it directly.
// Use the pointer before the next call, which may empty or extend the cache.
const QImage* ListBoxView::backgroundOf(const QStyleOptionViewItem& opt) const {
  const QBrush& base = viewport()->palette().brush(viewport()->backgroundRole());
  const qreal ratio = viewport()->devicePixelRatioF();
  // The image has no alpha, so it can only stand in for a solid, opaque base. A fractional pixel
  // ratio would not give every row size whole device pixels; at ratio 2, 200 by 16 becomes 400 by
  // 32.
  if (base.style() != Qt::SolidPattern || !base.isOpaque() || ratio != std::floor(ratio)) return nullptr;
  const int state = static_cast<int>(opt.state);
  const qint64 palette = opt.palette.cacheKey();
  for (const Background& b : backgrounds_)
    if (b.size == opt.rect.size() && b.state == state && b.palette == palette && b.ratio == ratio)
      return &b.image;
  // A few looks are in use at a time; a new size or palette makes new ones.
  if (backgrounds_.size() >= 8) backgrounds_.clear();
  QImage image(opt.rect.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(base.color());
  QStyleOptionViewItem at = opt;
  // The image covers this one row, so the option's rectangle moves from its place in the list to
  // the origin.
  at.rect.moveTopLeft(QPoint(0, 0));
  QPainter painter(&image);
  style()->drawControl(QStyle::CE_ItemViewItem, &at, &painter, this);
  // Painting must end before the image is moved into the cache.
  painter.end();
  return &backgrounds_.emplace_back(Background{opt.rect.size(), state, palette, ratio, std::move(image)})
              .image;
}

void ListBoxView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  // Only the text shifts with the horizontal bar; backgrounds keep spanning the viewport.
  const int left = -horizontalScrollBar()->value();
  const int height = rowHeight();
  const QRect dirty = event->rect();
  const int first = topRow() + std::max(0, dirty.top()) / height;
  // `last` is one past the final row, and the extra visible row is the one cut off at the bottom.
  // With 16-pixel rows, top row 5 and a dirty area from y = 20 to 50, rows 6, 7 and 8 are painted.
  const int last = std::min({count(), topRow() + visibleRows() + 1, topRow() + dirty.bottom() / height + 1});
  for (int row = first; row < last; ++row) paintRow(painter, row, rowRect(row), left);
  trimLayouts();
}

void ListBoxView::resizeEvent(QResizeEvent* event) {
  // The selected row in view stays in view: a horizontal bar that appears
  // after the row was scrolled to (Qt shows it later) takes its height.
  const int shownBefore = std::max(1, event->oldSize().height() / rowHeight());
  // Judged by the old height, as the viewport already has its new one. The top row is at least 0,
  // so a selection of -1 never passes and showRow gets a real row.
  const bool selectedShown = current_ >= topRow() && current_ < topRow() + shownBefore;
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
  if (selectedShown) showRow(current_);
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Any button takes the focus, but only the left one selects here; a right click selects in
  // contextMenuEvent.
  if (event->button() != Qt::LeftButton) return;
  const int row = rowAt(event->position().toPoint().y());
  if (row >= 0) select(row, true);
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = rowAt(event->position().toPoint().y());
  if (row < 0) return;
  // Qt sends this event in place of the second press, so the row is selected here too. A selection
  // change is then posted ahead of the double click.
  select(row, true);
  PostNotify(HandleOf(this), LBN_DBLCLK);
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  // An empty list has no row to go to, and the clamp below needs an upper bound of at least 0.
  if (count() == 0) return;
  // One row less than the view, so a page move keeps a row in common: 10 visible rows give steps
  // of 9.
  const int page = std::max(1, visibleRows() - 1);
  const int from = current_ < 0 ? topRow() : current_;
  int to = from;  // NOLINT(clang-analyzer-deadcode.DeadStores): each key below sets it; kept for safety
  switch (event->key()) {
    case Qt::Key_Up:
      // With nothing selected, the first Up or Down selects the top row in view instead of moving
      // from it.
      to = current_ < 0 ? from : from - 1;
      break;
    case Qt::Key_Down:
      to = current_ < 0 ? from : from + 1;
      break;
    case Qt::Key_PageUp:
      to = from - page;
      break;
    case Qt::Key_PageDown:
      to = from + page;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = count() - 1;
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // Past either end the selection stays on the last row reached, and select() then posts nothing.
  select(std::clamp(to, 0, count() - 1), true);
}

// The vertical bar counts rows, the horizontal one pixels.
void ListBoxView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy * rowHeight()); }

void ListBoxView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) relayout();
  // The cached images were drawn by the old style; text measures depend on the font and stay.
  if (event->type() == QEvent::StyleChange) backgrounds_.clear();
}

// The selected row shows whether the list has the focus.
void ListBoxView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The row's look includes the focus state, so it is repainted when that changes; with no
  // selection this does nothing.
  updateRow(current_);
}

void ListBoxView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  updateRow(current_);
}

}  // namespace platform::internal
