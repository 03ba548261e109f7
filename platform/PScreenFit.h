#pragma once
// How the game's picture lies on a window or a desktop of any size. The game draws into a canvas of
// game pixels (the game area, and around it, on a screen of another shape, the bars with the border
// art); the canvas is shown at one uniform scale, centred, and the window's pixels outside it are
// black. Mouse positions come back through the same scale, so every layout value, hit test and
// board cell keeps its game-area coordinates.

#include "platform/PRenderBackend.h"

#include <cstdint>

namespace vantero::platform {

// A point in whole pixels.
struct TPixelPoint {
	int X = 0;
	int Y = 0;
	bool operator==(const TPixelPoint &) const = default;
};

// A canvas shown on a client area: one scale, centred.
class TScreenFit {
public:
	// The identity fit of a canvas shown on a client area of its own size.
	TScreenFit() = default;
	// The canvas shown as large as the client area allows, keeping its shape, centred.
	TScreenFit(int canvasWidth, int canvasHeight, int clientWidth, int clientHeight);

	// Whether the canvas is shown pixel for pixel (the client area has the canvas's size).
	bool Identity() const { return FIdentity; }
	double Scale() const { return FScale; }
	int CanvasWidth() const { return FCanvasWidth; }
	int CanvasHeight() const { return FCanvasHeight; }
	int ClientWidth() const { return FClientWidth; }
	int ClientHeight() const { return FClientHeight; }
	// Client pixels of the canvas's top-left corner (fractional when the scale is).
	double OffsetX() const { return FOffsetX; }
	double OffsetY() const { return FOffsetY; }

	// The canvas pixel under a client pixel (its centre), kept inside the canvas.
	TPixelPoint ToCanvas(int clientX, int clientY) const;
	// The client pixel that shows the centre of a canvas pixel.
	TPixelPoint ToClient(int canvasX, int canvasY) const;
	// The client pixels the canvas covers (whole pixels touched).
	TPixelRect ClientRect() const;
	// The client pixels whose filtered colour depends on the canvas rectangle.
	TPixelRect ClientRectOf(const TPixelRect &canvasRect) const;

private:
	int FCanvasWidth = 0;
	int FCanvasHeight = 0;
	int FClientWidth = 0;
	int FClientHeight = 0;
	double FScale = 1.0;
	double FOffsetX = 0.0;
	double FOffsetY = 0.0;
	bool FIdentity = true;
};

// Draws the client rectangle `part` of the fitted canvas into target (ARGB or XRGB rows of
// targetPitch bytes, the client area's top-left at target): bilinear filtering between canvas
// pixels, black outside the canvas.
void DrawFitted(const uint32_t *canvas, const TScreenFit &fit, const TPixelRect &part, uint8_t *target, int targetPitch);

} // namespace vantero::platform
