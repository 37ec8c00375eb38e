// Virtual-key codes to and from Qt keys.
#pragma once

#include "platform/window.h"

#include <QString>

namespace platform::internal {

WPARAM VirtualKeyOf(int qtKey);  // 0 for a key without a code of its own
struct QtKey {
  int key;
  QString text;
};
QtKey QtKeyOf(WPARAM vk, bool shift);

}  // namespace platform::internal
