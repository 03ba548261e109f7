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
// Where monument i is: the selection marker and the fade-out of Play (index i - 1). The marker's
// ring (centred 7 px further on) takes in the pin and the monument's picture beside it.
inline constexpr std::array<TMapPoint, 7> MonumentPositions = {
	{{158, 376}, {310, 303}, {146, 206}, {65, 194}, {152, 227}, {158, 250}, {57, 337}}};

// A monument's little picture painted on the map sheet beside its pin, clear of the pin's label:
// the middle of its foot and its width (the height is four fifths of it).
struct TMapPicture {
	int Monument = 0;
	TMapPoint Foot;
	int Width = 0;
};
inline constexpr std::array<TMapPicture, 4> MonumentPictures = {
	{{1, {153, 392}, 30}, {2, {317, 314}, 30}, {4, {84, 209}, 22}, {7, {52, 354}, 30}}};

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
		{{163, 288}, {1, 0}, {0, 0},
			{{3, 96}, {13, 78}, {23, 63}, {33, 49}, {44, 37}, {56, 25}, {68, 15}, {81, 8}, {95, 3}, {111, 2}, {125, 3},
				{136, 8}, {145, 14}, {155, 24}}},
		{{154, 183}, {-1, 0}, {0, 2},
			{{165, 131}, {164, 104}, {163, 89}, {159, 72}, {152, 58}, {145, 48}, {137, 38}, {128, 29}, {114, 20},
				{103, 12}, {92, 8}, {80, 5}, {66, 2}, {51, 3}, {39, 4}, {26, 10}, {7, 22}, {5, 23}}},
		{{81, 202}, {-1, 0}, {-5, -2}, {{78, 13}, {77, 13}, {57, 13}, {40, 11}, {9, 4}, {3, 2}}},
		{{70, 202}, {1, 0}, {0, -2}, {{3, 2}, {14, 13}, {32, 25}, {46, 31}, {64, 35}, {81, 36}, {90, 35}}},
		{{152, 232}, {0, 1}, {0, 0}, {{7, 2}, {5, 8}, {7, 16}, {8, 18}, {10, 24}}},
		{{61, 260}, {0, 1}, {0, 0}, {{104, 2}, {81, 19}, {60, 35}, {44, 48}, {31, 60}, {18, 72}, {13, 77}, {3, 86}}},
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
