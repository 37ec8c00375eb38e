/*
 * Holds the waiting pages in a fixed table and changes pendingPages together with the inUse flags,
 * so count and table agree.
 */
#include "paging/page_queue.h"

#include "settings/fixed_text.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstring>

using namespace paging;

PageSlot PageQueue[kPageSlots] = {};
std::uint16_t pendingPages = 0;
char PageDigits[kPageDigitsMax + 1] = {};

std::uint32_t paging::DelayTicks(int minutes) {
  // Five minutes give 300 ticks of the one-second page timer.
  return minutes <= 0 ? 1u : static_cast<std::uint32_t>(minutes) * 60u;
}

bool EnqueuePage(const char* numberText, const char* timeCode) {
  for (PageSlot& slot : PageQueue) {
    if (slot.inUse) continue;
    ++pendingPages;
    slot.inUse = true;
    settings::CopyToField(slot.numberText, numberText);
    settings::CopyToField(slot.timeCode, timeCode);
    slot.secondsLeft = DelayTicks(Settings.ForwardingDelay);
    // Clamped before the cast, since -1 would otherwise become 65535 redials.
    slot.redialsLeft = static_cast<std::uint16_t>(std::max<int>(Settings.NumberOfRedials, 0));
    return true;
  }
  return false;
}

void paging::FreePageSlot(std::size_t slot) {
  // Freeing a free slot must not lower the count again: from 0 it would wrap to 65535.
  if (!PageQueue[slot].inUse) return;
  PageQueue[slot] = PageSlot{};
  --pendingPages;
}

void paging::ClearPageQueue() {
  for (PageSlot& slot : PageQueue) slot = PageSlot{};
  pendingPages = 0;
}
