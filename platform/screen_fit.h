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

// The window's rectangle wholly on the screen it overlaps most (else the
// nearest): shrunk to that screen's size when larger, then moved onto it as
// little as it takes. No screens: unchanged.
Rect FitWholeOnScreen(const Rect& window, const std::vector<Rect>& screens);
