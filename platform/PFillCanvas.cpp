/*
 * Pure size arithmetic, with no state, for a screen-filling canvas and for the scale a window
 * opens at.
 */
#include "platform/PFillCanvas.h"

#include <algorithm>
#include <cmath>

namespace vantero::platform {

TFillCanvas CanvasForScreen(int screenWidth, int screenHeight, int gameWidth, int gameHeight)
{
	if (screenWidth <= 0 || screenHeight <= 0 || gameWidth <= 0 || gameHeight <= 0)
		return {1.0, gameWidth, gameHeight};
	const double across = static_cast<double>(screenWidth) / gameWidth;
	const double down = static_cast<double>(screenHeight) / gameHeight;
	// The side that limits the scale is the game area's own; the other gets bars.
	if (across <= down)
		return {across, gameWidth, std::max(gameHeight, static_cast<int>(std::nearbyint(screenHeight / across)))};
	return {down, std::max(gameWidth, static_cast<int>(std::nearbyint(screenWidth / down))), gameHeight};
}

double WindowScale(int usableWidth, int usableHeight, int gameWidth, int gameHeight)
{
	// Tried from the largest down, so the first that fits wins.
	for (const double scale : {3.0, 2.0, 1.5})
		if (gameWidth * scale <= usableWidth && gameHeight * scale <= usableHeight)
			return scale;
	return 1.0;
}

} // namespace vantero::platform
