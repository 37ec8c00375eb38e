// The pages waiting to be sent: a fixed table of ten slots, allocated once,
// counted down by the page timer (schedule_page.h). Nothing is stored on disk.
#pragma once

#include "callerid/call_record.h"
#include "paging/compose_page.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t kPageSlots = 10;

struct PageSlot {
  // Ticks of the page timer until the next attempt. Wide enough for the
  // longest delay the settings allow (32767 minutes), so none is cut short.
  std::uint32_t secondsLeft;
  char numberText[sizeof CallRecordData::number];  // the caller's number, whole
  char timeCode[5];                                // HHMM of the call
  std::uint16_t redialsLeft;                       // further attempts allowed after a failed one
  // In use: a call without a number is paged too (with the codes alone), so
  // an empty numberText cannot be what marks a slot free.
  bool inUse;
};

extern PageSlot PageQueue[kPageSlots];
// Slots in use, 0 to 10.
extern std::uint16_t pendingPages;

// The digits of the page being sent, from its composition until its dial
// is over; the countdown box shows them.
extern char PageDigits[kPageDigitsMax + 1];

namespace paging {

// Ticks for a delay of minutes as the settings give it. A delay of 0 or less
// (only a hand-edited settings file has one) means no delay: the next tick.
std::uint32_t DelayTicks(int minutes);

}  // namespace paging

// Takes the first free slot in order 0 to 9 for the call: its number, its
// time code, ForwardingDelay and NumberOfRedials from the settings. False, and nothing changed, when all ten
// are in use.
bool EnqueuePage(const char* numberText, const char* timeCode);

namespace paging {

void FreePageSlot(std::size_t slot);
// Frees every slot (paging switched off with the pages cancelled).
void ClearPageQueue();

}  // namespace paging
