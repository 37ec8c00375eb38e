// The Qt widget behind one of Vantu's windows, for tests that look past the
// window calls at what Qt itself shows or tells assistive technology.
#pragma once

#include "platform/window.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace test_support {

// Null when no widget stands for hwnd.
inline QWidget* WidgetOf(HWND hwnd) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("vantu_hwnd").value<void*>() == hwnd) return w;
  return nullptr;
}

// What Qt's accessibility interface says of hwnd's widget; null when none.
inline QAccessibleInterface* Accessible(HWND hwnd) {
  return QAccessible::queryAccessibleInterface(WidgetOf(hwnd));
}

}  // namespace test_support
