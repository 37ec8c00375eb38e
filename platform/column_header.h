// The headings of a list box's columns, in a strip along the top of the list
// inside its frame: each heading starts where its column's text starts (at
// the list's tab stops, in the list's font) and follows the list sideways.
// It only shows: it takes no clicks, no keyboard and sorts nothing.
#pragma once

#include <QStringList>
#include <QWidget>

namespace platform::internal {

class ListBoxView;

class ColumnHeader : public QWidget {
 public:
  // A child of list, which then keeps room for it above its rows.
  ColumnHeader(ListBoxView* list, QStringList headings);
  // The list's header, or nullptr (a class without Qt's meta-object, which
  // findChild cannot tell from other widgets).
  static ColumnHeader* of(const ListBoxView* list);
  // Its height for the list's font and its place along the list's top; the
  // list calls for it on a change of font, size or tab stops.
  void fit();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ListBoxView* list_;
  QStringList headings_;
};

}  // namespace platform::internal
