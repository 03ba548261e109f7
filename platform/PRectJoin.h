#pragma once
// Rectangles to present where each one costs a fixed price besides its pixels (a round trip to the
// display server): two are joined into the rectangle around them while the pixels that adds cost
// less than the rectangle it spares.

#include "platform/PRenderBackend.h"

#include <vector>

namespace vantero::platform {

// The rectangles, joined where that is cheaper at rectCost pixels a rectangle; every pixel of rects
// lies in the result, empty rectangles are left out.
std::vector<TPixelRect> JoinRects(std::vector<TPixelRect> rects, long long rectCost);

} // namespace vantero::platform
