#include "paging/page_queue.h"

#include "settings/settings.h"

#include <algorithm>
#include <cstring>

PageSlot PageQueue[kPageSlots] = {};
std::uint16_t pendingPages = 0;
char PageDigits[kPageDigitsMax + 1] = {};

namespace {

template <std::size_t Width>
void CopyCut(char (&field)[Width], const char* text) {
  const std::size_t length = text == nullptr ? 0 : strnlen(text, Width - 1);
  std::memcpy(field, text == nullptr ? "" : text, length);
  field[length] = '\0';
}

}  // namespace

std::uint32_t DelayTicks(int minutes) {
  return minutes <= 0 ? 1u : static_cast<std::uint32_t>(minutes) * 60u;
}

bool EnqueuePage(const char* numberText, const char* timeCode) {
  for (PageSlot& slot : PageQueue) {
    if (slot.inUse) continue;
    ++pendingPages;
    slot.inUse = true;
    CopyCut(slot.numberText, numberText);
    CopyCut(slot.timeCode, timeCode);
    slot.secondsLeft = DelayTicks(Settings.ForwardingDelay);
    slot.redialsLeft = static_cast<std::uint16_t>(std::max<int>(Settings.NumberOfRedials, 0));
    return true;
  }
  return false;
}

void FreePageSlot(std::size_t slot) {
  if (!PageQueue[slot].inUse) return;
  PageQueue[slot] = PageSlot{};
  --pendingPages;
}

void ClearPageQueue() {
  for (PageSlot& slot : PageQueue) slot = PageSlot{};
  pendingPages = 0;
}
