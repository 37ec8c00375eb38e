/*
 * Works out where a window should go among the given screens, by arithmetic on rectangles alone
 * and with no state kept between calls. Both public functions pick a screen with NearestScreen and
 * shift the rectangle with Clamp, one axis at a time. PlaceOnScreens first measures how much is
 * visible and may leave the window alone; FitWholeOnScreen skips that test and limits the size
 * before moving.
 */
#include "platform/screen_fit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Never negative, and 64 bits wide so that the products of sides taken below do not overflow an
// int.
std::int64_t Width(const Rect& r) { return std::max(0, r.right - r.left); }
std::int64_t Height(const Rect& r) { return std::max(0, r.bottom - r.top); }

std::int64_t OverlapArea(const Rect& a, const Rect& b) {
  const Rect i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet give an intersection with right < left or bottom < top. The sides
  // are then 0; left negative, two of them would multiply to a positive area.
  return Width(i) * Height(i);
}

// How far apart two rectangles are: 0 when they touch or overlap.
std::int64_t GapSquared(const Rect& a, const Rect& b) {
  const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

// Moves [low, low + size) into [lo, hi) as little as it takes; the start wins
// when it does not fit.
int Clamp(int low, int size, int lo, int hi) { return std::max(lo, std::min(low, hi - size)); }

}  // namespace

namespace {

// The nearest screen: the one the window overlaps most, else the one closest to it.
const Rect* NearestScreen(const Rect& window, const std::vector<Rect>& screens) {
  const Rect* best = nullptr;
  // Starting at -1 lets the first screen win even with no overlap, so the result is null only for
  // an empty list. On a full tie the earlier screen stays.
  std::int64_t bestOverlap = -1, bestGap = std::numeric_limits<std::int64_t>::max();
  for (const Rect& s : screens) {
    const std::int64_t overlap = OverlapArea(window, s), gap = GapSquared(window, s);
    if (overlap > bestOverlap || (overlap == bestOverlap && gap < bestGap)) {
      best = &s;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return best;
}

}  // namespace

Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens) {
  if (screens.empty()) return window;
  std::int64_t visible = 0;
  for (const Rect& s : screens) visible += OverlapArea(window, s);
  const std::int64_t area = Width(window) * Height(window);
  // Doubling avoids a division that would round: of an area of 10000, 5000 visible is enough and
  // 4999 is not. An empty window has area 0 and is returned as it is.
  if (2 * visible >= area) return window;
  const Rect* best = NearestScreen(window, screens);
  const int w = static_cast<int>(Width(window)), h = static_cast<int>(Height(window));
  // For example, a window 300 wide at left 900 on a screen from 0 to 1000 gets min(900, 700) = 700
  // and ends at the screen's right edge.
  const int left = Clamp(window.left, w, best->left, best->right);
  const int top = Clamp(window.top, h, best->top, best->bottom);
  return Rect{left, top, left + w, top + h};
}

Rect FitWholeOnScreen(const Rect& window, const std::vector<Rect>& screens) {
  if (screens.empty()) return window;
  const Rect* best = NearestScreen(window, screens);
  // With the size cut down first, Clamp can satisfy both edges.
  const int w = static_cast<int>(std::min(Width(window), Width(*best)));
  const int h = static_cast<int>(std::min(Height(window), Height(*best)));
  const int left = Clamp(window.left, w, best->left, best->right);
  const int top = Clamp(window.top, h, best->top, best->bottom);
  return Rect{left, top, left + w, top + h};
}
