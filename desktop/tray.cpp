#include "desktop/tray.h"

#include <QIcon>

#include <utility>

namespace desktop {

QString TrayCallLabel(const std::string& row) {
  QStringList fields;
  for (const QString& field : QString::fromStdString(row).split('\t', Qt::SkipEmptyParts))
    fields << field.trimmed();
  QString label = fields.join("  ");
  label.replace('&', "&&");
  return label;
}

Tray::Tray(TrayActions actions) : actions_(std::move(actions)) {
  icon_.setIcon(QIcon::fromTheme("vantu", QIcon(":/vantu/vantu.png")));
  icon_.setContextMenu(&menu_);
  QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::Trigger && actions_.toggleWindow)
                       actions_.toggleWindow();
                   });
  rebuildMenu();
}

bool Tray::show() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  icon_.show();
  return true;
}

void Tray::setToolTip(const std::string& text) { icon_.setToolTip(QString::fromStdString(text)); }

void Tray::addCall(const std::string& row) {
  recent_.push_front(row);
  if (recent_.size() > static_cast<std::size_t>(kTrayRecentCalls)) recent_.pop_back();
  rebuildMenu();
}

void Tray::rebuildMenu() {
  menu_.clear();
  // Some trays open the menu on a click, so the window is reachable from it.
  QAction* window = menu_.addAction("Show or Hide Vantu");
  QObject::connect(window, &QAction::triggered, &menu_, [this] {
    if (actions_.toggleWindow) actions_.toggleWindow();
  });
  menu_.addSeparator();
  for (const std::string& row : recent_) {
    QAction* call = menu_.addAction(TrayCallLabel(row));
    QObject::connect(call, &QAction::triggered, &menu_, [this, row] {
      if (actions_.dialRow) actions_.dialRow(row);
    });
  }
  if (recent_.empty()) menu_.addAction("No calls yet")->setEnabled(false);
  menu_.addSeparator();
  QAction* paging = menu_.addAction("Paging");
  paging->setCheckable(true);
  QObject::connect(&menu_, &QMenu::aboutToShow, paging, [this, paging] {
    paging->setChecked(actions_.pagingOn && actions_.pagingOn());
  });
  QObject::connect(paging, &QAction::triggered, &menu_, [this] {
    if (actions_.togglePaging) actions_.togglePaging();
  });
  menu_.addSeparator();
  QAction* exit = menu_.addAction("Exit");
  QObject::connect(exit, &QAction::triggered, &menu_, [this] {
    if (actions_.exit) actions_.exit();
  });
}

}  // namespace desktop
