/*
 * Puts an icon in the system tray whose clicks and menu entries run the callbacks in actions_. The
 * constructor builds the menu once, and refreshMenu then rewrites its texts, visibility and check
 * marks each time it is about to show. A callback left empty is skipped, so its entry does
 * nothing. Both halves share recent_: a call entry dials the row stored at its own index.
 */
#include "desktop/tray.h"

#include <QIcon>

#include <utility>

namespace desktop {

QString TrayCallLabel(const std::string& row) {
  QStringList fields;
  // Empty parts are skipped, so a run of tabs separates just once: "555-0100\t\tA & B" becomes
  // "555-0100  A && B".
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
                     // Only a plain click toggles the window; other activation reasons, such as a
                     // double click, are ignored here.
                     if (reason == QSystemTrayIcon::Trigger && actions_.toggleWindow) actions_.toggleWindow();
                   });
  buildMenu();
}

bool Tray::show() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  icon_.show();
  return true;
}

void Tray::setToolTip(const std::string& text) { icon_.setToolTip(QString::fromStdString(text)); }

// Built once; the menu owns its actions.
void Tray::buildMenu() {
  // Some trays open the menu on a click, so the window is reachable from it.
  QAction* window = menu_.addAction("Show or Hide Vantu");
  QObject::connect(window, &QAction::triggered, &menu_, [this] {
    if (actions_.toggleWindow) actions_.toggleWindow();
  });
  menu_.addSeparator();
  for (std::size_t i = 0; i < callItems_.size(); ++i) {
    callItems_[i] = menu_.addAction(QString());
    QObject::connect(callItems_[i], &QAction::triggered, &menu_, [this, i] {
      // recent_ changes only in refreshMenu, so a call logged while the menu is open cannot shift
      // which row an entry dials.
      if (i < recent_.size() && actions_.dialRow) actions_.dialRow(recent_[i]);
    });
  }
  noCalls_ = menu_.addAction("No calls yet");
  noCalls_->setEnabled(false);
  menu_.addSeparator();
  paging_ = menu_.addAction("Paging");
  paging_->setCheckable(true);
  // Connected to triggered, not toggled: setChecked in refreshMenu emits toggled, which would
  // switch paging merely by opening the menu.
  QObject::connect(paging_, &QAction::triggered, &menu_, [this] {
    if (actions_.togglePaging) actions_.togglePaging();
  });
  pause_ = menu_.addAction("Pause Screening for 1 Hour");
  pause_->setCheckable(true);
  QObject::connect(pause_, &QAction::triggered, &menu_, [this] {
    if (actions_.toggleScreeningPause) actions_.toggleScreeningPause();
  });
  menu_.addSeparator();
  QAction* exit = menu_.addAction("Exit");
  QObject::connect(exit, &QAction::triggered, &menu_, [this] {
    if (actions_.exit) actions_.exit();
  });
  QObject::connect(&menu_, &QMenu::aboutToShow, &menu_, [this] { refreshMenu(); });
  refreshMenu();
}

void Tray::refreshMenu() {
  recent_ = actions_.recentCalls ? actions_.recentCalls(kTrayRecentCalls) : std::vector<std::string>();
  // The callback may return more rows than asked for; the surplus has no entry to show it.
  if (recent_.size() > callItems_.size()) recent_.resize(callItems_.size());
  for (std::size_t i = 0; i < callItems_.size(); ++i) {
    const bool used = i < recent_.size();
    if (used) callItems_[i]->setText(TrayCallLabel(recent_[i]));
    callItems_[i]->setVisible(used);
  }
  noCalls_->setVisible(recent_.empty());
  // A click flips the check mark by itself; reading the state again here makes the mark follow
  // what the callback reports.
  paging_->setChecked(actions_.pagingOn && actions_.pagingOn());
  pause_->setChecked(actions_.screeningPaused && actions_.screeningPaused());
}

}  // namespace desktop
