#include "platform/PFillCanvas.h"
#include "platform/PScreenFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vantero::platform;

namespace {

// The desktops players have, with the layout the game chooses there (the 800x600 one where the
// 1280x720 does not fit) and what the picture becomes: its scale, the canvas and the client pixels
// of its bars on each side (game pixels of border art beside the game area).
struct TDesktopCase {
	int DesktopWidth, DesktopHeight, GameWidth, GameHeight;
	double Scale;
	int CanvasWidth, CanvasHeight;
};

const TDesktopCase kDesktops[] = {
	{800, 600, 800, 600, 1.0, 800, 600},
	{1024, 768, 800, 600, 1.28, 800, 600},
	{1280, 720, 1280, 720, 1.0, 1280, 720},
	{1280, 800, 1280, 720, 1.0, 1280, 800},
	{1366, 768, 1280, 720, 768.0 / 720.0, 1281, 720},
	{1920, 1080, 1280, 720, 1.5, 1280, 720},
	{2560, 1080, 1280, 720, 1.5, 1707, 720},
	{2560, 1440, 1280, 720, 2.0, 1280, 720},
	{3840, 2160, 1280, 720, 3.0, 1280, 720},
};

std::string Name(const TDesktopCase &c)
{
	return std::to_string(c.DesktopWidth) + "x" + std::to_string(c.DesktopHeight);
}

} // namespace

TEST(ScreenFit, ScaleAndBarsForEveryDesktop)
{
	for (const TDesktopCase &c : kDesktops) {
		SCOPED_TRACE(Name(c));
		const TFillCanvas canvas = CanvasForScreen(c.DesktopWidth, c.DesktopHeight, c.GameWidth, c.GameHeight);
		EXPECT_DOUBLE_EQ(canvas.Scale, c.Scale);
		EXPECT_EQ(canvas.Width, c.CanvasWidth);
		EXPECT_EQ(canvas.Height, c.CanvasHeight);

		// The canvas covers the desktop: at most a pixel of black where its size was rounded.
		const TScreenFit fit(canvas.Width, canvas.Height, c.DesktopWidth, c.DesktopHeight);
		EXPECT_NEAR(fit.Scale(), c.Scale, c.Scale / 1000.0);
		const TPixelRect shown = fit.ClientRect();
		EXPECT_LE(shown.Left, 1);
		EXPECT_LE(shown.Top, 1);
		EXPECT_GE(shown.Right, c.DesktopWidth - 1);
		EXPECT_GE(shown.Bottom, c.DesktopHeight - 1);
		EXPECT_EQ(fit.Identity(), c.Scale == 1.0 && c.CanvasWidth == c.DesktopWidth && c.CanvasHeight == c.DesktopHeight);

		// The game area, centred in the canvas, fills the limiting side of the desktop.
		const double gameOnScreenWidth = c.GameWidth * fit.Scale(), gameOnScreenHeight = c.GameHeight * fit.Scale();
		EXPECT_TRUE(std::abs(gameOnScreenWidth - c.DesktopWidth) < 2.0 || std::abs(gameOnScreenHeight - c.DesktopHeight) < 2.0);
		EXPECT_LE(gameOnScreenWidth, c.DesktopWidth + 1.0);
		EXPECT_LE(gameOnScreenHeight, c.DesktopHeight + 1.0);
	}
}

TEST(ScreenFit, MousePositionsRoundTripAtEveryDesktop)
{
	for (const TDesktopCase &c : kDesktops) {
		SCOPED_TRACE(Name(c));
		const TFillCanvas canvas = CanvasForScreen(c.DesktopWidth, c.DesktopHeight, c.GameWidth, c.GameHeight);
		const TScreenFit fit(canvas.Width, canvas.Height, c.DesktopWidth, c.DesktopHeight);
		// Every canvas pixel: the client pixel showing its centre leads back to it.
		int failures = 0;
		for (int y = 0; y < canvas.Height && failures < 5; ++y)
			for (int x = 0; x < canvas.Width && failures < 5; ++x) {
				const TPixelPoint client = fit.ToClient(x, y);
				const TPixelPoint back = fit.ToCanvas(client.X, client.Y);
				if (back != TPixelPoint{x, y}) {
					ADD_FAILURE() << "canvas (" << x << ", " << y << ") -> client (" << client.X << ", " << client.Y
								  << ") -> (" << back.X << ", " << back.Y << ")";
					++failures;
				}
			}
		// Every client pixel lands on the canvas pixel it shows: within half a canvas pixel of its centre.
		for (int y = 0; y < c.DesktopHeight && failures < 5; y += 7)
			for (int x = 0; x < c.DesktopWidth && failures < 5; ++x) {
				const TPixelPoint p = fit.ToCanvas(x, y);
				ASSERT_GE(p.X, 0);
				ASSERT_LT(p.X, canvas.Width);
				const double centre = fit.OffsetX() + (p.X + 0.5) * fit.Scale();
				if (std::abs(x + 0.5 - centre) > fit.Scale() / 2.0 + 1e-9 && x >= fit.ClientRect().Left
					&& x < fit.ClientRect().Right) {
					ADD_FAILURE() << "client x " << x << " -> canvas x " << p.X;
					++failures;
				}
			}
	}
}

TEST(ScreenFit, WindowsKeepTheirShapeWithBars)
{
	// A window of another shape shows the whole canvas as large as it fits, centred.
	const TScreenFit wide(1280, 720, 2000, 900);
	EXPECT_DOUBLE_EQ(wide.Scale(), 1.25);
	EXPECT_EQ(wide.ClientRect(), (TPixelRect{200, 0, 1800, 900}));
	EXPECT_EQ(wide.ToCanvas(0, 450), (TPixelPoint{0, 360}));  // a bar: the nearest canvas pixel
	EXPECT_EQ(wide.ToCanvas(1999, 899), (TPixelPoint{1279, 719}));
	EXPECT_EQ(wide.ToClient(0, 0), (TPixelPoint{200, 0}));

	// A tall window: bars above and below, the canvas starting on a whole pixel.
	const TScreenFit tall(800, 600, 1001, 700);
	EXPECT_DOUBLE_EQ(tall.Scale(), 700.0 / 600.0);
	EXPECT_EQ(tall.ClientRect(), (TPixelRect{33, 0, 967, 700}));
	EXPECT_EQ(tall.ToCanvas(33, 0), (TPixelPoint{0, 0}));
	EXPECT_EQ(tall.ToCanvas(966, 699), (TPixelPoint{799, 599}));

	struct TWindowCase {
		int UsableWidth, UsableHeight, GameWidth, GameHeight;
		double Scale;
	};
	const TWindowCase windows[] = {
		{1024, 768, 800, 600, 1.0}, {1280, 1000, 800, 600, 1.5}, {1920, 1040, 1280, 720, 1.0},
		{1920, 1080, 1280, 720, 1.5}, {2560, 1400, 1280, 720, 1.5}, {2560, 1440, 1280, 720, 2.0},
		{3840, 2100, 1280, 720, 2.0}, {3840, 2160, 1280, 720, 3.0}, {640, 480, 800, 600, 1.0},
	};
	for (const TWindowCase &w : windows)
		EXPECT_DOUBLE_EQ(WindowScale(w.UsableWidth, w.UsableHeight, w.GameWidth, w.GameHeight), w.Scale)
			<< w.UsableWidth << "x" << w.UsableHeight;
}

TEST(ScreenFit, DrawsTheCanvasFilteredWithBlackAround)
{
	// A 4x2 canvas: a black and a white column pair, on a client of twice its width and a bar row.
	const uint32_t k = 0xFF000000u, w = 0xFFFFFFFFu;
	const std::vector<uint32_t> canvas = {k, k, w, w, k, k, w, w};
	const TScreenFit fit(4, 2, 8, 6);
	ASSERT_DOUBLE_EQ(fit.Scale(), 2.0);
	ASSERT_EQ(fit.ClientRect(), (TPixelRect{0, 1, 8, 5}));
	std::vector<uint32_t> client(8 * 6, 0x12345678u);
	DrawFitted(canvas.data(), fit, TPixelRect{0, 0, 8, 6}, reinterpret_cast<uint8_t *>(client.data()), 8 * 4);
	for (int x = 0; x < 8; ++x) {
		EXPECT_EQ(client[static_cast<size_t>(x)], k) << "bar above, x " << x;
		EXPECT_EQ(client[static_cast<size_t>(5 * 8 + x)], k) << "bar below, x " << x;
	}
	const uint32_t *row = client.data() + 2 * 8;
	EXPECT_EQ(row[0], k);
	EXPECT_EQ(row[2], k);
	EXPECT_EQ(row[7], w);
	// Between the columns the colour passes through grey, rising from black to white.
	const uint32_t low = row[3] & 0xFF, high = row[4] & 0xFF;
	EXPECT_GT(low, 0u);
	EXPECT_LT(low, high);
	EXPECT_LT(high, 255u);
	for (int x = 0; x < 8; ++x)
		EXPECT_EQ(row[x] >> 24, 0xFFu);

	// The identity fit copies pixel for pixel.
	const TScreenFit same(4, 2, 4, 2);
	std::vector<uint32_t> copy(8, 0);
	DrawFitted(canvas.data(), same, TPixelRect{0, 0, 4, 2}, reinterpret_cast<uint8_t *>(copy.data()), 4 * 4);
	EXPECT_EQ(copy, canvas);
}
