// The list box control's widget: rows of text drawn with tab stops, one
// selected row, whole rows scrolled, and sideways scrolling as far as the
// widest row. It keeps its rows in one vector, or shows rows kept elsewhere
// (ListRows) without a copy; it draws only those in view and
// measures only the row added, so adding a row costs the same at 100 000 rows
// as at 10 (a Qt item view lays out every row again on each insertion).
// A change repaints only the rows it touched; scrolling moves the pixels
// already drawn and paints the rows that come into view. The rows in view
// keep their text laid out, and the tab stops are worked out once per font.
// A row's background is drawn by the style once per look (selected, focused,
// size, palette) and copied from then on: the style's drawing of a row costs
// more than the copy of its pixels.
#pragma once

#include "platform/text_widths.h"
#include "platform/window.h"

#include <QAbstractScrollArea>
#include <QGlyphRun>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <QStyleOptionViewItem>

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::internal {

class ListBoxView : public QAbstractScrollArea {
 public:
  explicit ListBoxView(QWidget* parent);

  int count() const { return source_ ? sourceCount_ : static_cast<int>(rows_.size()); }
  QString text(int row) const;
  // Rows of its own; false when the list shows a source's.
  bool addRow(QString text);
  bool addRows(std::vector<QString> texts);
  void clear();
  // Shows source's rows (nullptr: its own again, none); nothing selected.
  void showSource(const ListRows* source);
  // The source grew at its end: the new rows are measured.
  void sourceGrew();
  // The source shows other rows now: nothing selected, the widest row as
  // before (a choice of rows is as wide as all of them at most).
  void sourceReplaced();
  bool showsSource() const { return source_ != nullptr; }
  int current() const { return current_; }
  // Selects row (-1: none) and scrolls it into view; notify says whether the
  // parent hears of the change, as it does of the user's.
  void select(int row, bool notify);
  // The row's rectangle in the viewport, after scrolling it into view.
  QRect showRow(int row);
  int rowHeight() const;
  // Whole rows that fit in the viewport; at least one.
  int visibleRows() const;
  // Called when the font, the row height or the tab stops change: measures
  // every row again.
  void relayout();
  // Where the text of each of the first n columns starts, in the viewport's
  // pixels with the list not scrolled sideways: what a header lines up with.
  std::vector<int> columnStarts(int n) const;
  // Keeps a strip of that many pixels above the rows, inside the frame.
  // What a right click on a row offers; see ListBox_SetContextMenu.
  void setContextMenu(std::span<const MenuItemTemplate> items) { menu_ = items; }
  void reserveTop(int pixels) { setViewportMargins(0, pixels, 0, 0); }
  int reservedTop() const { return viewportMargins().top(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int topRow() const;
  int rowAt(int y) const;
  // Where tab characters take the text: the stops given, then every `every`.
  struct Tabs {
    QList<qreal> stops;
    qreal every;
  };
  const Tabs& tabs() const;
  int rowWidth(const QString& text, const Tabs& tabs) const;
  void updateScrollRange();
  // The row's rectangle in the viewport as it is scrolled now.
  QRect rowRect(int row) const;
  // Repaints the row, when it is in view.
  void updateRow(int row);
  // A row's text laid out: its glyphs placed from the font's tables when it
  // is plain Latin-1, else laid out by Qt.
  struct RowLayout {
    std::optional<QGlyphRun> glyphs;
    std::optional<QStaticText> text;
  };
  const RowLayout& layoutOf(int row) const;
  // Where Qt's layout puts a line of the font: its height and baseline.
  struct Line {
    qreal height;
    qreal baseline;
  };
  const Line& line() const;
  // Drops the laid-out text of rows no longer near the view.
  void trimLayouts() const;
  void paintRow(QPainter& painter, int row, const QRect& rect, int textLeft) const;
  // The style's drawing of a row with opt on the list's background; null
  // when the background is not one flat colour or the pixel ratio is
  // fractional, where a copy could differ from the style's own drawing.
  const QImage* backgroundOf(const QStyleOptionViewItem& opt) const;

  void measureFrom(int first);

  std::vector<QString> rows_;
  std::span<const MenuItemTemplate> menu_;
  const ListRows* source_ = nullptr;
  int sourceCount_ = 0;  // the source's rows as last told
  int current_ = -1;
  int widest_ = 0;  // pixels; grown by each row added, measured afresh only by relayout
  // These follow the font and the tab stops; relayout forgets them.
  mutable std::optional<Tabs> tabs_;
  mutable std::optional<TextWidths> widths_;
  mutable std::unordered_map<int, RowLayout> layouts_;  // by row
  mutable std::optional<Line> line_;
  mutable int rowHeight_ = 0;  // 0: not known
  int charWidth_ = 0;          // the sideways step; 0: not known
  struct Background {
    QSize size;
    int state;
    qint64 palette;
    qreal ratio;
    QImage image;
  };
  mutable std::vector<Background> backgrounds_;
};

}  // namespace platform::internal
