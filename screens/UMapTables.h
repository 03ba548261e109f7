#pragma once
// The fixed places of the map: pins, monuments, the paths between neighbouring monuments and the
// trophy row, in pixels of the 800 x 600 map picture (shifted by "MapDX", "MapDY" when drawn).

#include <array>
#include <vector>

namespace vantero::map {

struct TMapPoint {
	int X = 0;
	int Y = 0;
};

// Where the pin of monument i stands (index i - 1).
inline constexpr std::array<TMapPoint, 7> PinPositions = {
	{{170, 377}, {309, 311}, {146, 205}, {53, 195}, {152, 226}, {158, 249}, {69, 339}}};
// Where monument i is: the selection marker and the fade-out of Play (index i - 1).
inline constexpr std::array<TMapPoint, 7> MonumentPositions = {
	{{219, 379}, {400, 313}, {146, 206}, {86, 213}, {152, 227}, {158, 250}, {192, 341}}};

// The way from monument k to k + 1 (index k - 1): the picture's origin, the direction it is
// revealed in, the offset of the arrow and the points the arrow runs through (from the origin).
struct TMapPath {
	TMapPoint Origin;
	TMapPoint Direction;
	TMapPoint ArrowOffset;
	std::vector<TMapPoint> Points;
};

inline const std::array<TMapPath, 6> &Paths()
{
	static const std::array<TMapPath, 6> paths = {{
		{{224, 296}, {1, 0}, {0, 0},
			{{3, 91}, {16, 74}, {28, 59}, {41, 46}, {54, 34}, {68, 23}, {83, 14}, {98, 7}, {114, 3}, {132, 2},
				{148, 4}, {161, 9}, {172, 15}, {184, 26}}},
		{{154, 186}, {-1, 0}, {0, 2},
			{{255, 138}, {246, 110}, {240, 95}, {230, 77}, {218, 62}, {207, 52}, {194, 41}, {180, 32}, {160, 22},
				{144, 14}, {128, 9}, {111, 5}, {91, 2}, {70, 2}, {53, 3}, {35, 8}, {8, 19}, {5, 20}}},
		{{95, 213}, {-1, 0}, {-5, -2}, {{64, 2}, {63, 2}, {49, 7}, {37, 10}, {14, 11}, {10, 10}}},
		{{91, 221}, {1, 0}, {0, -2}, {{3, 2}, {11, 10}, {24, 18}, {35, 21}, {49, 21}, {62, 19}, {69, 16}}},
		{{152, 232}, {0, 1}, {0, 0}, {{7, 2}, {5, 8}, {7, 16}, {8, 18}, {10, 24}}},
		{{162, 260}, {0, 1}, {0, 0}, {{3, 2}, {5, 20}, {7, 36}, {11, 50}, {20, 63}, {27, 75}, {30, 80}, {37, 90}}},
	}};
	return paths;
}

// The trophy row: monument i's slot starts 57 pixels after monument i - 1's.
inline constexpr int TrophySlotWidth = 57;
inline constexpr TMapPoint TrophyRing = {38, 92};
inline constexpr TMapPoint SmallTrophy = {42, 97};
inline constexpr TMapPoint TrophyRibbon = {55, 144};
inline constexpr TMapPoint TrophyFlightEnd = {69, 124};
// The won trophy shrinks from its 185-pixel picture to the 54-pixel small trophy.
inline constexpr double TrophyFlightScale = 54.0 / 185.0;

// The timeline (shifted by "MapDX" + "MapTimeLineDX", "MapDY" + "MapTimeLineDY").
inline constexpr TMapPoint TimelinePicture = {478, 5};
inline constexpr TMapPoint ConstructionLabel = {304, 545};
inline constexpr int FillX = 483;
inline constexpr int FillBottom = 532;
inline constexpr int IndicatorX = 459;
inline constexpr int IndicatorBottom = 525;
inline constexpr int YearsRight = 493;
inline constexpr int YearsBottom = 528;
inline constexpr int MarkX = 445;
inline constexpr int MarkBottom = 524;

} // namespace vantero::map
