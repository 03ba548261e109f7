#include "platform/PRectJoin.h"

#include <algorithm>

namespace vantero::platform {

namespace {

// The pixels the rectangle around a and b covers besides theirs.
long long Added(const TPixelRect &a, const TPixelRect &b)
{
	const TPixelRect common{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
		std::min(a.Bottom, b.Bottom)};
	return a.Around(b).Area() - a.Area() - b.Area() + common.Area();
}

} // namespace

std::vector<TPixelRect> JoinRects(std::vector<TPixelRect> rects, long long rectCost)
{
	std::erase_if(rects, [](const TPixelRect &r) { return r.Empty(); });
	// The cheapest join first, until every join would add more pixels than a rectangle costs.
	while (rects.size() > 1) {
		size_t first = 0, second = 0;
		// A join that adds no pixel always pays.
		long long cheapest = std::max(rectCost, 1LL);
		for (size_t i = 0; i < rects.size(); ++i)
			for (size_t j = i + 1; j < rects.size(); ++j) {
				const long long added = Added(rects[i], rects[j]);
				if (added < cheapest) {
					cheapest = added;
					first = i;
					second = j;
				}
			}
		if (first == second)
			break;
		rects[first] = rects[first].Around(rects[second]);
		rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
	}
	return rects;
}

} // namespace vantero::platform
