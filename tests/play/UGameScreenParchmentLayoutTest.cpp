// The lowered parchment of the game screen on the shipped layouts and the generated picture: its paper
// hides every cell of the board (a paused game shows no gem beside it), it hangs wholly inside the game
// area, and the trophy of a completed monument grows over its paper.

#include "SiteTestKit.h"

#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "render/UGraphicsFile.h"
#include "../art/PictureInkKit.h"

#include <filesystem>

namespace vantero::sitetest {
namespace {

class ParchmentLayoutTest : public SiteTest {};

using arttest::PictureInk;

// The ink of the staged walking worker (whatever its picture format).
PictureInk WalkingWorkerInk()
{
	namespace fs = std::filesystem;
	const fs::path folder = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics" / "base" / "characters";
	if (fs::is_directory(folder))
		for (const fs::directory_entry &entry : fs::directory_iterator(folder))
			if (entry.path().filename().string().rfind("workerwalk.", 0) == 0)
				return arttest::MeasureInk(entry.path());
	return {};
}

TEST_F(ParchmentLayoutTest, TheLoweredParchmentHidesTheBoardInsideTheGameArea)
{
	namespace fs = std::filesystem;
	for (const char *layout : {"R800x600", "R1280x720"}) {
		SCOPED_TRACE(layout);
		const fs::path file = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics" / "base" / layout / "stuff" / "parch.png";
		if (!fs::exists(file))
			GTEST_SKIP() << "no generated parchment at " << file;
		const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
		const std::unique_ptr<TGraphicsFile> picture = DecodeGraphicsFile(file.string(), bytes.data(), bytes.size());
		ASSERT_NE(picture, nullptr);
		const int width = picture->Picture(0).Width();
		const int height = picture->Picture(0).Height();
		const TGSoftwareSurface *alpha = picture->AlphaPicture(0);
		UseShippedData(1, 1, layout);

		// Paper at a game-area point of the lowered parchment. Its right edge fades into a soft shadow;
		// where that is still dense enough nothing under it can be made out, the fringe beyond counts as bare.
		const auto covered = [&](int x, int y) {
			x -= ParchX;
			y -= ParchY;
			if (x < 0 || y < 0 || x >= width || y >= height)
				return false;
			return alpha == nullptr || (alpha->Pixel(x, y) & 0xFF) >= 100;
		};

		const int side = 10 * CellSize;
		int shown = 0;
		for (int y = FieldY; y < FieldY + side; ++y)
			for (int x = FieldX; x < FieldX + side; ++x)
				if (!covered(x, y) && shown++ == 0)
					ADD_FAILURE() << "the board shows beside the parchment at (" << x << ", " << y << ")";
		EXPECT_EQ(shown, 0) << "board pixels not hidden";

		EXPECT_GE(ParchX, 0);
		EXPECT_LE(ParchX + width, GameWidth);
		EXPECT_GE(ParchY, 0);
		EXPECT_TRUE(covered(ConfigInteger("GameBigTrophyBigX"), ConfigInteger("GameBigTrophyBigY")));

		// The workers are drawn after the parchment: on every monument the heads of those on their
		// walking line pass under its lowest solid row (the walking picture stands on the line; its
		// highest ink is the top of the tallest head).
		const PictureInk walk = WalkingWorkerInk();
		ASSERT_GE(walk.InkTop, 0) << "no staged walking worker";
		int lowestSolid = -1;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
				if (alpha == nullptr || (alpha->Pixel(x, y) & 0xFF) >= 200) {
					lowestSolid = y;
					break;
				}
		for (int level = 1; level <= 7; ++level) {
			UseShippedData(level, 1, layout);
			const int head = AttributeInteger(Screen.GetLevelNode(), "WorkerInitialY") - walk.Height + walk.InkTop;
			EXPECT_LT(ParchY + lowestSolid, head) << "the workers of monument " << level << " walk over the parchment";
		}
	}
}

TEST_F(ParchmentLayoutTest, TheMessageRollEndsLeftOfTheLoweredParchment)
{
	namespace fs = std::filesystem;
	const fs::path roll = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics" / "base" / "stuff" / "msgrollani.8.png";
	if (!fs::exists(roll))
		GTEST_SKIP() << "no generated roll";
	const std::vector<uint8_t> bytes = ReadFileBytes(roll.string());
	const std::unique_ptr<TGraphicsFile> picture = DecodeGraphicsFile(roll.string(), bytes.data(), bytes.size());
	ASSERT_NE(picture, nullptr);
	// The strip holds eight frames side by side; the roll stands 10 pixels from the left edge.
	const int rollWidth = picture->Picture(0).Width() / 8;
	for (const char *layout : {"R800x600", "R1280x720"}) {
		SCOPED_TRACE(layout);
		UseShippedData(1, 1, layout);
		EXPECT_LE(10 + rollWidth, ParchX) << "the roll hides under the parchment";
	}
}

} // namespace
} // namespace vantero::sitetest
