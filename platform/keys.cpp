/*
 * Translates key codes in both directions. Letters and digits pass through by value, and the other
 * keys are looked up in one table shared by both directions, where the first matching row wins.
 */
#include "platform/keys.h"

#include <Qt>

namespace platform::internal {

namespace {

struct Pair {
  int qt;
  WPARAM vk;
};

// Return and Enter share VK_RETURN, and Tab and Backtab share VK_TAB. QtKeyOf stops at the first
// match, so Return and Tab must stay ahead of their twins.
constexpr Pair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},      {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_F1, VK_F1},        {Qt::Key_F4, VK_F4},
};

}  // namespace

WPARAM VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<WPARAM>(qtKey);  // Qt's codes for these are their upper-case ASCII
  for (const Pair& p : kKeys)
    if (p.qt == qtKey) return p.vk;
  return 0;
}

QtKey QtKeyOf(WPARAM vk, bool shift) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    QChar c(static_cast<char16_t>(vk));
    // 'A' (65) without shift gives key 65 with the text "a"; digits have no case, so shift leaves
    // '1' as "1".
    return {static_cast<int>(vk), QString(shift || !c.isLetter() ? c : c.toLower())};
  }
  for (const Pair& p : kKeys) {
    if (p.vk != vk) continue;
    // The table alone would answer Tab here, whatever the shift.
    if (vk == VK_TAB && shift) return {Qt::Key_Backtab, QString()};
    QString text;
    if (vk == VK_SPACE) text = QStringLiteral(" ");
    if (vk == VK_RETURN) text = QStringLiteral("\r");
    if (vk == VK_ESCAPE) text = QString(QChar(27));
    if (vk == VK_TAB) text = QStringLiteral("\t");
    if (vk == VK_BACK) text = QString(QChar(8));
    return {p.qt, text};
  }
  return {Qt::Key_unknown, QString()};
}

}  // namespace platform::internal
