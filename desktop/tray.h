// The tray icon (the system tray or StatusNotifierItem that Qt offers): the
// status line as its tooltip, a click that shows or hides the main window,
// and a menu with the last few calls, the paging switch and Exit.
#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

inline constexpr int kTrayRecentCalls = 5;

struct TrayActions {
  // The last calls, newest first, as log rows: read each time the menu
  // opens, so the menu shows the current log's calls whatever came between.
  std::function<std::vector<std::string>(int count)> recentCalls;
  std::function<void()> toggleWindow;
  std::function<void(const std::string& row)> dialRow;  // a recent call chosen
  std::function<bool()> pagingOn;                       // read as the menu opens
  std::function<void()> togglePaging;
  std::function<bool()> screeningPaused;  // read as the menu opens
  std::function<void()> toggleScreeningPause;
  std::function<void()> exit;
};

// The menu label of a log row: its tab-separated fields two blanks apart,
// with "&" doubled so that it shows instead of marking a mnemonic.
QString TrayCallLabel(const std::string& row);

class Tray {
 public:
  explicit Tray(TrayActions actions);

  // Shows the icon; false where the desktop has no tray.
  bool show();
  bool visible() const { return icon_.isVisible(); }

  void setToolTip(const std::string& text);

  QMenu* menu() { return &menu_; }

 private:
  void buildMenu();
  void refreshMenu();

  TrayActions actions_;
  QMenu menu_;
  QSystemTrayIcon icon_;
  std::vector<std::string> recent_;  // as the menu shows them, newest first
  std::array<QAction*, kTrayRecentCalls> callItems_{};
  QAction* noCalls_ = nullptr;
  QAction* paging_ = nullptr;
  QAction* pause_ = nullptr;
};

}  // namespace desktop
