// What assistive technology sees of a list box: a list whose children are its
// rows, each with its text, the selected one marked; rows are made known only
// when asked for, so a log of 100 000 rows costs nothing until read. The
// factory installed here tells the rest of a window (window_accessible.cpp).
#include "platform/internal.h"
#include "platform/list_box_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>

#include <map>

using namespace platform::internal;

namespace {

class RowAccessible : public QAccessibleInterface {
 public:
  RowAccessible(ListBoxView* list, int row) : list_(list), row_(row) {}
  bool isValid() const override { return list_ && row_ < list_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    QString row = list_->text(row_);
    return row.replace(QLatin1Char('\t'), QStringLiteral(", "));  // the columns, as read aloud
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // The list scrolls by whole rows: its bar's value is the top row.
    const int top = (row_ - list_->verticalScrollBar()->value()) * list_->rowHeight();
    const QRect r(0, top, list_->viewport()->width(), list_->rowHeight());
    return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    if (isValid() && list_->current() == row_) {
      s.selected = true;
      s.focused = list_->hasFocus();
    }
    return s;
  }

 private:
  QPointer<ListBoxView> list_;
  int row_;
};

class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(ListBoxView* list) : QAccessibleWidget(list, QAccessible::List) {}
  ~ListAccessible() override {
    for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return list()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= list()->count()) return nullptr;
    auto it = rows_.find(index);
    if (it == rows_.end())
      it = rows_.emplace(index, QAccessible::registerAccessibleInterface(new RowAccessible(list(), index)))
               .first;
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [row, id] : rows_)
      if (QAccessible::accessibleInterface(id) == child) return row;
    return -1;
  }

 private:
  ListBoxView* list() const { return static_cast<ListBoxView*>(widget()); }
  mutable std::map<int, QAccessible::Id> rows_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* list = dynamic_cast<ListBoxView*>(object)) return new ListAccessible(list);
  return WindowPartAccessible(object);
}

}  // namespace

namespace platform::internal {

void InstallAccessibility() {
  static bool installed = false;
  if (!installed) QAccessible::installFactory(Factory);
  installed = true;
}

}  // namespace platform::internal
