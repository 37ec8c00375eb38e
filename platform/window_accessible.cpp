// What assistive technology sees of our windows where Qt's own account falls
// short: a main window is a frame and a dialog a dialog (both are plain
// widgets to Qt), a drop-down is named by its label rather than its value,
// radio buttons whose groups are ours are radio buttons all the same, and
// the panels, frames and lines drawn for looks are no part of what is read.
#include "platform/internal.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <vector>

using namespace platform::internal;

namespace {

// A panel, sunken frame or line: drawn, never read. A group box is read, as
// the container of its controls.
bool OnlyForLooks(QWidget* w) {
  const WindowObject* c = Find(FromWidget(w));
  return c && c->isControl && c->widget == w && KindInfo(c->kind).decoration &&
         c->kind != ControlKind::GroupBox;
}

class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}
  // Named by its own text, not by the group box around it as Qt would.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return radio()->text().remove(QLatin1Char('&'));
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = radio()->isChecked();
    return s;
  }

 private:
  QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

// Qt names a drop-down by the entry it shows; ours are named by their label
// and show the entry as their value.
class ComboAccessible : public QAccessibleWidget {
 public:
  explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return combo()->currentText();
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return combo()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction())
      combo()->showPopup();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// A window's client area or a group box: its children are its controls,
// without those only drawn for looks.
class ContainerAccessible : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
  int childCount() const override { return static_cast<int>(Parts().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> parts = Parts();
    if (index < 0 || index >= static_cast<int>(parts.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(parts[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QWidget*> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (child && child->object() == parts[i]) return static_cast<int>(i);
    return -1;
  }
  QString text(QAccessible::Text t) const override {
    if (auto* box = qobject_cast<QGroupBox*>(widget()); box && t == QAccessible::Name) return box->title();
    return QAccessibleWidget::text(t);
  }

 private:
  std::vector<QWidget*> Parts() const {
    std::vector<QWidget*> parts;
    for (QObject* o : widget()->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !OnlyForLooks(w)) parts.push_back(w);
    return parts;
  }
};

}  // namespace

namespace platform::internal {

QAccessibleInterface* WindowPartAccessible(QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  WindowObject* owner = w ? Find(FromWidget(w)) : nullptr;
  if (!owner) return nullptr;
  if (!owner->isControl && owner->widget == w)
    return new QAccessibleWidget(w, owner->isDialog ? QAccessible::Dialog : QAccessible::Window);
  if (!owner->isControl && owner->client == w) return new ContainerAccessible(w, QAccessible::Client);
  if (!owner->isControl || owner->widget != w) return nullptr;
  switch (owner->kind) {
    case ControlKind::RadioButton:
      return new RadioAccessible(static_cast<QRadioButton*>(w));
    case ControlKind::ComboBox:
      return new ComboAccessible(static_cast<QComboBox*>(w));
    case ControlKind::GroupBox:
      return new ContainerAccessible(w, QAccessible::Grouping);
    default:
      return nullptr;
  }
}

}  // namespace platform::internal
