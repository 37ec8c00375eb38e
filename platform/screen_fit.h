// Keeping a window within reach: where a window goes when its wanted place
// would leave it mostly off the screens there are.
#pragma once

#include "platform/window.h"

#include <vector>

// The window's rectangle unchanged when at least half of its area lies on the
// screens; otherwise the same size moved onto the screen nearest to it, as
// little as it takes (its top-left corner on that screen when it is larger
// than the screen). No screens: unchanged.
Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens);
