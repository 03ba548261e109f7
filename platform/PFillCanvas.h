#pragma once
// The sizes behind a picture that fills any screen: the canvas a screen shows around the game area
// at the scale that fits it, and the scale a window of the game area's shape opens at.

namespace vantero::platform {

// The size of the canvas a screen of ScreenWidth x ScreenHeight shows around a game area, and its scale.
struct TFillCanvas {
	double Scale = 1.0;
	int Width = 0;
	int Height = 0;
};

// The canvas for a screen: scale s = min(screen width / game width, screen height / game height),
// canvas = the screen divided by s (rounded), so the game area fills one side and the other side has
// bars of game pixels.
TFillCanvas CanvasForScreen(int screenWidth, int screenHeight, int gameWidth, int gameHeight);

// The scale a window of the game area's shape opens at: the largest of 1, 1.5, 2 and 3 at which it
// fits in the usable area (1 when none does).
double WindowScale(int usableWidth, int usableHeight, int gameWidth, int gameHeight);

} // namespace vantero::platform
