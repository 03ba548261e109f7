// Rectangles joined for a present: every pixel asked for is still there, and rectangles are joined
// exactly when the pixels the join adds cost less than the rectangle it spares.

#include "platform/PRectJoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vantero::platform;

namespace {

// A pixel is covered by a half-open rectangle when Left <= x < Right and Top <= y < Bottom.
bool Covered(const std::vector<TPixelRect> &rects, int x, int y)
{
	for (const TPixelRect &r : rects)
		if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
			return true;
	return false;
}

struct TJoinCase {
	const char *Name;
	std::vector<TPixelRect> Rects;
	// The price of one more rectangle, counted in pixels. A join happens when the pixels it adds
	// cost less.
	long long Cost;
	std::vector<TPixelRect> Joined;
};

// Two 16 x 16 rectangles with a 16-pixel gap add 256 pixels when joined, so a cost of 257 joins
// them and 256 does not. Overlapping 20 x 20 squares add 900 - 700 = 200 pixels, joined at 201. A
// rectangle inside another adds nothing and is taken in even at cost 0. Rectangles with Right not
// past Left are dropped.
const TJoinCase JoinCases[] = {
	{"nothing", {}, 1000, {}},
	{"empty rectangles are left out", {{5, 5, 5, 9}, {0, 0, 4, 4}, {3, 3, 2, 8}}, 1000, {{0, 0, 4, 4}}},
	{"side by side: nothing added", {{0, 0, 16, 16}, {16, 0, 32, 16}}, 1, {{0, 0, 32, 16}}},
	{"one inside the other", {{0, 0, 40, 40}, {8, 8, 16, 16}}, 0, {{0, 0, 40, 40}}},
	{"a gap cheaper than a rectangle", {{0, 0, 16, 16}, {32, 0, 48, 16}}, 257, {{0, 0, 48, 16}}},
	{"a gap as dear as a rectangle", {{0, 0, 16, 16}, {32, 0, 48, 16}}, 256, {{0, 0, 16, 16}, {32, 0, 48, 16}}},
	{"far apart", {{0, 0, 16, 16}, {600, 400, 616, 416}}, 4096, {{0, 0, 16, 16}, {600, 400, 616, 416}}},
	{"a corner: the rectangle around adds one tile", {{0, 0, 32, 16}, {0, 16, 16, 32}}, 257, {{0, 0, 32, 32}}},
	{"a chain of small gaps", {{0, 0, 16, 16}, {48, 0, 64, 16}, {24, 4, 32, 12}}, 513, {{0, 0, 64, 16}}},
	{"overlapping", {{0, 0, 20, 20}, {10, 10, 30, 30}}, 201, {{0, 0, 30, 30}}},
	{"two groups", {{0, 0, 16, 16}, {16, 0, 32, 16}, {500, 0, 516, 16}, {500, 16, 516, 32}}, 4096,
		{{0, 0, 32, 16}, {500, 0, 516, 32}}},
};

TEST(RectJoin, JoinsWhereThePixelsCostLessThanARectangle)
{
	for (const TJoinCase &c : JoinCases) {
		SCOPED_TRACE(c.Name);
		const std::vector<TPixelRect> joined = JoinRects(c.Rects, c.Cost);
		// The count must match and each expected rectangle must be present, in any order.
		ASSERT_EQ(joined.size(), c.Joined.size());
		for (const TPixelRect &want : c.Joined)
			EXPECT_NE(std::find(joined.begin(), joined.end(), want), joined.end())
				<< want.Left << "," << want.Top << " " << want.Right << "," << want.Bottom;
	}
}

TEST(RectJoin, KeepsEveryPixelOfAScatteredDamage)
{
	// Tiles scattered like a board's changes: every pixel asked for is presented.
	std::vector<TPixelRect> rects;
	for (int k = 0; k < 40; ++k) {
		// The widths are 16, 32 or 48 pixels, over an area of at most 832 x 480, so some tiles
		// meet or overlap.
		const int x = (k * 37) % 50 * 16, y = (k * 11) % 30 * 16;
		rects.push_back({x, y, x + 16 * (1 + k % 3), y + 16});
	}
	// Cost 0 joins only what adds nothing. 1 << 40 exceeds any number of pixels that area could
	// add, so everything joins into one.
	for (const long long cost : {0LL, 256LL, 4096LL, 1LL << 40}) {
		const std::vector<TPixelRect> joined = JoinRects(rects, cost);
		EXPECT_LE(joined.size(), rects.size());
		for (const TPixelRect &r : rects) {
			for (int y = r.Top; y < r.Bottom; ++y) {
				for (int x = r.Left; x < r.Right; ++x) {
					ASSERT_TRUE(Covered(joined, x, y)) << "cost " << cost << " pixel " << x << "," << y;
				}
			}
		}
		if (cost == 1LL << 40) {
			EXPECT_EQ(joined.size(), 1u);
		}
	}
}

} // namespace
