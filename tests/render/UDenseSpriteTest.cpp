// Sprites of the dense picture set: a picture twice the size each way is a sprite of half its size in
// canvas pixels, drawn texel for texel onto the dense back buffer (whole, in part, mirrored), and it
// keeps that through a bundle.

#include "RenderTestKit.h"

#include "platform/PDenseCanvas.h"
#include "render/UPictureSet.h"
#include "render/USprite.h"
#include "render/USpriteBundle.h"
#include "render/UTexturePack.h"
#include "render/UValueStream.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vantero::rendertest {
namespace {

class DenseSpriteTest : public RenderTest {
protected:
	void SetUp() override
	{
		RenderTest::SetUp();
		UsePictureDensity(2);
		MakeBackend = MakeDenseSoftware;
		OpenDevice({}, nullptr, [](TD3DDevice &device) { device.CanvasDensity = 2; });
	}
	void TearDown() override
	{
		UsePictureDensity(1);
		RenderTest::TearDown();
	}
	// A pixel of the dense back buffer.
	uint32_t DensePixel(int x, int y)
	{
		auto &canvas = dynamic_cast<platform::TDenseCanvas &>(Backend());
		const auto &software = dynamic_cast<platform::TSoftwareBackend &>(canvas.Inner());
		return software.Pixel(x, y);
	}
};

TEST_F(DenseSpriteTest, ThePictureIsHalfItsSizeInCanvasPixels)
{
	EXPECT_EQ(Backend().Width(), 64);
	TTexturePack pack(false);
	const TSprite sprite(GradientPicture(600, 10), 2, pack, nullptr);
	EXPECT_EQ(sprite.Width, 300);
	EXPECT_EQ(sprite.Height, 5);
	EXPECT_EQ(sprite.Density, 2);
	// Tiles of 256 texels: 128 canvas pixels each.
	ASSERT_EQ(sprite.Pieces.size(), 3u);
	EXPECT_EQ(sprite.Pieces[2].SpriteRect, (TRect{512, 0, 600, 10}));
}

TEST_F(DenseSpriteTest, TexelsLandOnDensePixelsWithMirroringAndSubRectangles)
{
	TTexturePack pack(false);
	const TGSoftwareSurface picture = GradientPicture(12, 8);
	TSprite sprite(picture, 2, pack, nullptr);
	sprite.UseAlpha = true;
	// Source rectangles in canvas pixels; a reversed side takes the rectangle from the mirrored
	// picture. Drawn at canvas (10, 20), so the dense pixel (20 + i, 40 + j) shows texel i, j of the
	// rectangle's texels in the (mirrored) picture.
	const TRect sources[] = {{0, 0, 6, 4}, {6, 0, 0, 4}, {0, 4, 6, 0}, {2, 1, 5, 3}, {5, 3, 2, 1}};
	for (const TRect &r : sources) {
		const bool mirrorX = r.Right < r.Left, mirrorY = r.Bottom < r.Top;
		const int left = 2 * std::min(r.Left, r.Right), right = 2 * std::max(r.Left, r.Right);
		const int top = 2 * std::min(r.Top, r.Bottom), bottom = 2 * std::max(r.Top, r.Bottom);
		Backend().Clear(0xFF000000u);
		ASSERT_TRUE(Device->BeginFrame());
		sprite.Draw(r, 255, 0, 1.0, 10, 20);
		Device->EndFrame();
		const std::string name = std::to_string(r.Left) + "," + std::to_string(r.Top) + " to " + std::to_string(r.Right)
			+ "," + std::to_string(r.Bottom);
		for (int j = 0; j < bottom - top; ++j)
			for (int i = 0; i < right - left; ++i) {
				const int tx = mirrorX ? picture.Width() - 1 - (left + i) : left + i;
				const int ty = mirrorY ? picture.Height() - 1 - (top + j) : top + j;
				EXPECT_EQ(DensePixel(20 + i, 40 + j), picture.Pixel(tx, ty)) << name << " at " << i << "," << j;
			}
		EXPECT_EQ(DensePixel(19, 40), 0xFF000000u) << name;
		EXPECT_EQ(DensePixel(20 + right - left, 40), 0xFF000000u) << name;
		EXPECT_EQ(DensePixel(20, 40 + bottom - top), 0xFF000000u) << name;
	}
}

TEST_F(DenseSpriteTest, ABundleKeepsTheSizeInCanvasPixelsAndThePiecesInTexels)
{
	TTexturePack pack(false);
	const TSprite sprite(GradientPicture(300, 6), 2, pack, nullptr);
	TMemorySink sink;
	{
		TValueWriter writer(sink);
		WriteSprite(writer, sprite);
	}
	TMemorySource source(sink.Bytes.data(), sink.Bytes.size());
	TValueReader reader(source);
	const std::unique_ptr<TSprite> read = ReadSprite(reader, pack, true);
	EXPECT_EQ(read->Width, 150);
	EXPECT_EQ(read->Height, 3);
	EXPECT_EQ(read->Density, 2);
	ASSERT_EQ(read->Pieces.size(), sprite.Pieces.size());
	for (size_t i = 0; i < sprite.Pieces.size(); ++i) {
		EXPECT_EQ(read->Pieces[i].SpriteRect, sprite.Pieces[i].SpriteRect);
		EXPECT_EQ(read->Pieces[i].TextureRect, sprite.Pieces[i].TextureRect);
	}
	read->Pack = nullptr;  // the original gives the rectangles back
}

} // namespace
} // namespace vantero::rendertest
