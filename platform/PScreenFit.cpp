/*
 * Fits a fixed-size canvas into a window's client area at one uniform scale, centred with
 * whole-pixel offsets and black bars around it. TScreenFit computes the scale and offsets once.
 * ToCanvas and ToClient convert points, ClientRect gives the covered area, and ClientRectOf widens
 * a changed canvas rectangle to the client pixels that must be redrawn. DrawFitted fills part of
 * the client area by blending each pixel from two canvas columns and two canvas rows.
 */
#include "platform/PScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantero::platform {

TScreenFit::TScreenFit(int canvasWidth, int canvasHeight, int clientWidth, int clientHeight)
	: FCanvasWidth(canvasWidth), FCanvasHeight(canvasHeight), FClientWidth(clientWidth), FClientHeight(clientHeight)
{
	FIdentity = canvasWidth == clientWidth && canvasHeight == clientHeight;
	// Equal sizes and non-positive sizes both return early, leaving the scale and offsets as the
	// class initialises them.
	if (FIdentity || canvasWidth <= 0 || canvasHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
		return;
	// Example: a 640x480 canvas in a 1280x1024 client gives scale min(2, 2.133) = 2, FOffsetX 0,
	// FOffsetY floor(64 / 2) = 32.
	FScale = std::min(static_cast<double>(clientWidth) / canvasWidth, static_cast<double>(clientHeight) / canvasHeight);
	// Whole-pixel offsets: at the scale 1 the canvas stays sharp in a larger client area.
	FOffsetX = std::floor((clientWidth - canvasWidth * FScale) / 2.0);
	FOffsetY = std::floor((clientHeight - canvasHeight * FScale) / 2.0);
}

TPixelPoint TScreenFit::ToCanvas(int clientX, int clientY) const
{
	if (FIdentity)
		return {clientX, clientY};
	// The pixel centre is mapped and then clamped, so clicks on the bars land on the canvas edge.
	// With the example above, client (100, 40) gives canvas (floor(100.5 / 2), floor(8.5 / 2)) =
	// (50, 4).
	const int x = static_cast<int>(std::floor((clientX + 0.5 - FOffsetX) / FScale));
	const int y = static_cast<int>(std::floor((clientY + 0.5 - FOffsetY) / FScale));
	return {std::clamp(x, 0, std::max(0, FCanvasWidth - 1)), std::clamp(y, 0, std::max(0, FCanvasHeight - 1))};
}

TPixelPoint TScreenFit::ToClient(int canvasX, int canvasY) const
{
	if (FIdentity)
		return {canvasX, canvasY};
	// Returns the client pixel that holds the canvas pixel's centre.
	return {static_cast<int>(std::floor(FOffsetX + (canvasX + 0.5) * FScale)),
		static_cast<int>(std::floor(FOffsetY + (canvasY + 0.5) * FScale))};
}

TPixelRect TScreenFit::ClientRect() const
{
	if (FIdentity)
		return {0, 0, FClientWidth, FClientHeight};
	// Clamping to the client area absorbs rounding at the edges.
	return {std::max(0, static_cast<int>(std::floor(FOffsetX))), std::max(0, static_cast<int>(std::floor(FOffsetY))),
		std::min(FClientWidth, static_cast<int>(std::ceil(FOffsetX + FCanvasWidth * FScale))),
		std::min(FClientHeight, static_cast<int>(std::ceil(FOffsetY + FCanvasHeight * FScale)))};
}

TPixelRect TScreenFit::ClientRectOf(const TPixelRect &canvasRect) const
{
	if (FIdentity)
		return canvasRect;
	// A client pixel blends the two canvas pixels on each side of its centre; one more on each side
	// covers the rounding.
	const TPixelRect all = ClientRect();
	const TPixelRect r{static_cast<int>(std::floor(FOffsetX + (canvasRect.Left - 0.5) * FScale)) - 1,
		static_cast<int>(std::floor(FOffsetY + (canvasRect.Top - 0.5) * FScale)) - 1,
		static_cast<int>(std::ceil(FOffsetX + (canvasRect.Right + 0.5) * FScale)) + 1,
		static_cast<int>(std::ceil(FOffsetY + (canvasRect.Bottom + 0.5) * FScale)) + 1};
	return {std::max(all.Left, r.Left), std::max(all.Top, r.Top), std::min(all.Right, r.Right),
		std::min(all.Bottom, r.Bottom)};
}

namespace {

constexpr uint32_t Black = 0xFF000000u;

// One sample position along an axis: the two canvas pixels and the weight (0..256) of the second.
struct TTap {
	int First = 0;
	int Second = 0;
	uint32_t Weight = 0;
};

TTap TapAt(int clientPixel, double offset, double scale, int canvasSize)
{
	// Example: scale 2, offset 0, client pixel 3 gives u = 1.25, so pixels 1 and 2 with weight 64.
	// Pixel 0 gives u = -0.25, both taps clamp to 0, and the weight is 192 on identical pixels.
	const double u = (clientPixel + 0.5 - offset) / scale - 0.5;
	const double first = std::floor(u);
	TTap tap;
	tap.First = std::clamp(static_cast<int>(first), 0, canvasSize - 1);
	tap.Second = std::clamp(static_cast<int>(first) + 1, 0, canvasSize - 1);
	tap.Weight = static_cast<uint32_t>(std::nearbyint((u - first) * 256.0));
	// When the fraction rounds up to 256, the second pixel alone is used, so the weight stays
	// below 256.
	if (tap.Weight >= 256) {
		tap.First = tap.Second;
		tap.Weight = 0;
	}
	return tap;
}

uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight)
{
	if (weight == 0)
		return a;
	const uint32_t keep = 256 - weight;
	// Red and blue are blended in one multiply: each product of a byte and a weight of at most 256
	// stays within its own 16 bits. Alpha is dropped and the result is always opaque.
	const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
	const uint32_t green = (((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8) & 0xFF00u;
	return Black | redBlue | green;
}

} // namespace

void DrawFitted(const uint32_t *canvas, const TScreenFit &fit, const TPixelRect &part, uint8_t *target, int targetPitch)
{
	// Pixels outside the client area are never written.
	const TPixelRect clip{std::max(0, part.Left), std::max(0, part.Top), std::min(fit.ClientWidth(), part.Right),
		std::min(fit.ClientHeight(), part.Bottom)};
	if (clip.Empty() || fit.CanvasWidth() <= 0 || fit.CanvasHeight() <= 0)
		return;
	const TPixelRect inside = fit.ClientRect();
	const int width = clip.Right - clip.Left;
	// Horizontal taps depend only on the column, so they are computed once per call.
	std::vector<TTap> columns(static_cast<size_t>(width));
	for (int x = clip.Left; x < clip.Right; ++x)
		columns[static_cast<size_t>(x - clip.Left)] = TapAt(x, fit.OffsetX(), fit.Scale(), fit.CanvasWidth());
	// Each canvas row is filtered across once, into one of two rows kept for the rows of the
	// client that fall between the same two canvas rows.
	const size_t canvasPitch = static_cast<size_t>(fit.CanvasWidth());
	std::vector<uint32_t> kept[2] = {std::vector<uint32_t>(static_cast<size_t>(width)),
		std::vector<uint32_t>(static_cast<size_t>(width))};
	int keptRow[2] = {-1, -1};
	const auto filteredRow = [&](int canvasRow) -> const uint32_t * {
		for (int k = 0; k < 2; ++k)
			if (keptRow[k] == canvasRow)
				return kept[k].data();
		// Rows are visited top-down, so the slot with the lower canvas row is the one no longer
		// needed. Both start at -1, which picks slot 1.
		const int k = keptRow[0] < keptRow[1] ? 0 : 1;
		const uint32_t *source = canvas + static_cast<size_t>(canvasRow) * canvasPitch;
		for (size_t i = 0; i < columns.size(); ++i)
			kept[k][i] = Blend(source[columns[i].First], source[columns[i].Second], columns[i].Weight);
		keptRow[k] = canvasRow;
		return kept[k].data();
	};
	for (int y = clip.Top; y < clip.Bottom; ++y) {
		auto *row = reinterpret_cast<uint32_t *>(target + static_cast<ptrdiff_t>(y) * targetPitch) + clip.Left;
		// Rows above or below the fitted canvas are bars.
		if (y < inside.Top || y >= inside.Bottom) {
			std::fill(row, row + width, Black);
			continue;
		}
		const TTap v = TapAt(y, fit.OffsetY(), fit.Scale(), fit.CanvasHeight());
		const uint32_t *upper = filteredRow(v.First);
		const uint32_t *lower = filteredRow(v.Second);
		for (int x = clip.Left; x < clip.Right; ++x) {
			const size_t i = static_cast<size_t>(x - clip.Left);
			// Columns left or right of the canvas are bars; elsewhere the two filtered rows are
			// blended vertically.
			row[i] = x < inside.Left || x >= inside.Right ? Black : Blend(upper[i], lower[i], v.Weight);
		}
	}
}

} // namespace vantero::platform
