// Draws that hide what lies beneath them: which texels are opaque, which quads paint every pixel
// they cover with their own colour alone (and which only seem to), and how the frame's covers are
// joined and chosen for a redrawn rectangle.

#include "platform/POpaqueCover.h"
#include "platform/PTexelOpacity.h"
#include "RenderStatesTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vantero::platform;

namespace {

// Both texel values share one colour and differ only in the alpha byte, 0xFF against 0x80.
constexpr uint32_t Opaque = 0xFF336699u;
constexpr uint32_t Translucent = 0x80336699u;

// A texture opaque in [0, 128) x [0, 128) but for one texel at (100, 100), translucent elsewhere.
class TOpaqueCornerTexture : public ::testing::Test {
protected:
	TOpaqueCornerTexture() : Texture(TTextureFormat::A8R8G8B8, TTexturePool::Managed)
	{
		// The texels are written as rows of 256 in the locked level.
		auto *texels = reinterpret_cast<uint32_t *>(Texture.Lock());
		for (int y = 0; y < 256; ++y)
			for (int x = 0; x < 256; ++x)
				texels[y * 256 + x] = x < 128 && y < 128 && !(x == 100 && y == 100) ? Opaque : Translucent;
		Texture.Unlock();
	}

	TBackendTexture Texture;
};

// A rectangle of texels and whether all of them are opaque.
struct TTexelCase {
	TPixelRect Texels;
	bool Opaque;
	const char *Name;
};

TEST_F(TOpaqueCornerTexture, OpaqueTexelsAreThoseOfAlpha255Only)
{
	// Rectangles are half-open. Anything reaching past the 128-texel corner, starting at -1,
	// ending past 256, or with Left equal to Right counts as not opaque.
	const TTexelCase cases[] = {
		{{0, 0, 100, 100}, true, "inside the opaque corner"},
		{{40, 10, 90, 20}, true, "across a word of the bit rows"},
		{{100, 100, 101, 101}, false, "the one translucent texel"},
		{{90, 90, 110, 110}, false, "around the translucent texel"},
		{{0, 0, 129, 10}, false, "one texel past the corner"},
		{{128, 0, 256, 256}, false, "the translucent rest"},
		{{-1, 0, 10, 10}, false, "outside the level"},
		{{250, 250, 257, 256}, false, "beyond the level"},
		{{10, 10, 10, 20}, false, "empty"},
	};
	for (const TTexelCase &c : cases)
		EXPECT_EQ(Texture.OpaqueTexels(c.Texels.Left, c.Texels.Top, c.Texels.Right, c.Texels.Bottom), c.Opaque) << c.Name;
	// A texture never written holds clear texels; rewritten, it forgets the old ones.
	TBackendTexture fresh(TTextureFormat::A8R8G8B8, TTexturePool::Managed);
	EXPECT_FALSE(fresh.OpaqueTexels(0, 0, 8, 8));
	// Rewriting the whole level through Lock and Unlock changes what OpaqueTexels reports, in
	// either direction.
	std::fill_n(reinterpret_cast<uint32_t *>(Texture.Lock()), 256 * 256, Translucent);
	Texture.Unlock();
	EXPECT_FALSE(Texture.OpaqueTexels(0, 0, 8, 8));
	std::fill_n(reinterpret_cast<uint32_t *>(Texture.Lock()), 256 * 256, Opaque);
	Texture.Unlock();
	EXPECT_TRUE(Texture.OpaqueTexels(0, 0, 256, 256));
	// Even with every texel opaque, a rectangle one texel past the level's width is not opaque.
	EXPECT_FALSE(Texture.OpaqueTexels(0, 0, 257, 1));
}

// A sprite's quad as the game draws it (pixel centres on integers, corners half a pixel out),
// taking w x h texels from (u, v).
std::vector<TTexVertex> Sprite(double x, double y, double w, double h, double u, double v, uint32_t colour = 0xFFFFFFFFu)
{
	const auto f = [](double value) { return static_cast<float>(value); };
	// Sprite(10, 20, 40, 30, ...) puts its edges at 9.5, 49.5, 19.5 and 49.5. That covers pixel
	// columns 10 to 49 and rows 20 to 49, the cover {10, 20, 50, 50}.
	const float l = f(x - 0.5), t = f(y - 0.5), r = f(x + w - 0.5), b = f(y + h - 0.5);
	// Dividing by 256 maps one texel to one pixel of the 256-texel texture.
	const float u0 = f(u / 256), v0 = f(v / 256), u1 = f((u + w) / 256), v1 = f((v + h) / 256);
	// The vertices run bottom-left, bottom-right, top-left, top-right, the strip order the other
	// cases then break.
	return {{l, b, 0, colour, u0, v1}, {r, b, 0, colour, u1, v1}, {l, t, 0, colour, u0, v0}, {r, t, 0, colour, u1, v0}};
}

TRenderStates SpriteStates()
{
	TRenderStates s;
	test::Blended(s, TBlend::SrcAlpha, TBlend::InvSrcAlpha);
	return s;
}

TEST_F(TOpaqueCornerTexture, QuadsCoverOnlyWhereNothingBeneathCanShowThrough)
{
	struct TCase {
		const char *Name;
		TRenderStates States;
		std::vector<TTexVertex> Vertices;
		TPixelRect Cover;
	};
	TRenderStates additive = SpriteStates();
	// With One/One the quad adds to what lies beneath, so it never hides it.
	additive.SrcBlend = additive.DestBlend = TBlend::One;
	TRenderStates replace = SpriteStates();
	// One/Zero ignores what lies beneath, so even translucent texels hide it.
	replace.SrcBlend = TBlend::One;
	replace.DestBlend = TBlend::Zero;
	replace.AlphaTest = false;
	TRenderStates unblended = SpriteStates();
	unblended.AlphaBlend = unblended.AlphaTest = false;
	TRenderStates strictTest = SpriteStates();
	strictTest.AlphaRef = 255;
	TRenderStates textureAlpha = SpriteStates();
	textureAlpha.AlphaOp = TStageOp::SelectArg1;
	std::vector<TTexVertex> rotated = Sprite(10, 20, 40, 30, 0, 0);
	// Moving one corner 3 pixels leaves the quad no longer a rectangle on the pixel grid.
	rotated[2].X += 3;
	std::vector<TTexVertex> strip = Sprite(10, 20, 40, 30, 0, 0);
	// Repeating two vertices gives six, more than a quad.
	strip.insert(strip.end(), {strip[2], strip[3]});
	std::vector<TTexVertex> crossed = Sprite(10, 20, 40, 30, 0, 0);
	// 80 x 60 pixels from 40 x 30 texels; 40 x 30 pixels from 120 x 90 texels, and from 132 x 90.
	std::vector<TTexVertex> magnified = Sprite(10, 20, 80, 60, 0, 0);
	// Here the UVs end at 40 and 30 texels, so each texel spans 2 x 2 pixels and the cover is {10,
	// 20, 90, 80}.
	magnified[1].U = magnified[3].U = 40.0f / 256;
	magnified[0].V = magnified[1].V = 30.0f / 256;
	std::vector<TTexVertex> minified = Sprite(10, 20, 40, 30, 0, 0);
	// 120 x 90 texels stay inside the opaque corner and above row 100. Widening to 132 reaches
	// column 128, which is translucent.
	minified[1].U = minified[3].U = 120.0f / 256;
	minified[0].V = minified[1].V = 90.0f / 256;
	std::vector<TTexVertex> minifiedPast = minified;
	minifiedPast[1].U = minifiedPast[3].U = 132.0f / 256;
	// The swap comes after the other quads were copied from their own sprites, so only "crossed"
	// loses strip order.
	std::swap(crossed[1], crossed[3]);
	const TCase cases[] = {
		{"opaque texels, blended", SpriteStates(), Sprite(10, 20, 40, 30, 0, 0), {10, 20, 50, 50}},
		{"up to the last opaque texel", SpriteStates(), Sprite(10, 20, 28, 30, 100, 0), {10, 20, 38, 50}},
		{"one texel past the opaque ones", SpriteStates(), Sprite(10, 20, 29, 30, 100, 0), {}},
		{"over the translucent texel", SpriteStates(), Sprite(10, 20, 20, 20, 90, 90), {}},
		{"translucent diffuse, modulated", SpriteStates(), Sprite(10, 20, 40, 30, 0, 0, 0xFEFFFFFFu), {}},
		{"translucent diffuse, texture alpha alone", textureAlpha, Sprite(10, 20, 40, 30, 0, 0, 0x10FFFFFFu), {10, 20, 50, 50}},
		{"additive", additive, Sprite(10, 20, 40, 30, 0, 0), {}},
		{"replacing, translucent texels", replace, Sprite(10, 20, 40, 30, 150, 150), {10, 20, 50, 50}},
		{"unblended, translucent texels", unblended, Sprite(10, 20, 40, 30, 150, 150), {10, 20, 50, 50}},
		{"alpha test that fails 255", strictTest, Sprite(10, 20, 40, 30, 0, 0), {}},
		{"at the last pixel boundary within reach", SpriteStates(), Sprite(10.0005, 20, 40, 30, 0, 0), {10, 20, 50, 50}},
		{"between pixel boundaries", SpriteStates(), Sprite(10.3, 20.75, 40, 30, 0, 0), {}},
		{"edges through pixel centres", SpriteStates(), Sprite(10.5, 20.5, 40, 30, 1, 1), {}},
		{"scaled up", SpriteStates(), magnified, {10, 20, 90, 80}},
		{"scaled down", SpriteStates(), minified, {10, 20, 50, 50}},
		{"scaled down past the opaque texels", SpriteStates(), minifiedPast, {}},
		{"not axis-aligned", SpriteStates(), rotated, {}},
		{"more than a quad", SpriteStates(), strip, {}},
		{"corners out of strip order", SpriteStates(), crossed, {}},
	};
	// Traced cases: 28 texels from u = 100 end at texel 127 and cover, but 29 reach translucent
	// texel 128. A vertex alpha of 0xFE modulated with the texture leaves the result below full
	// opacity, while SelectArg1 uses the texture's alpha alone. An offset of 0.0005 still counts
	// as on the boundary, but 0.3, 0.75 or 0.5 leaves partly covered pixels and no cover.
	for (const TCase &c : cases)
		EXPECT_EQ(OpaqueCover(c.States, &Texture, c.Vertices.data(), static_cast<int>(c.Vertices.size())), c.Cover) << c.Name;
	const std::vector<TTexVertex> sprite = Sprite(10, 20, 40, 30, 0, 0);
	// With texturing states but no texture, nothing is known of the texels, and the cover is
	// empty.
	EXPECT_TRUE(OpaqueCover(SpriteStates(), nullptr, sprite.data(), 4).Empty()) << "no texture";
}

TEST(OpaqueCover, UntexturedQuadsCoverWhenTheirVerticesAreOpaque)
{
	TRenderStates s = SpriteStates();
	s.AlphaTest = false;
	const auto quad = [](uint32_t a, uint32_t b) {
		return std::vector<TColorVertex>{{-0.5f, 9.5f, 0, a}, {19.5f, 9.5f, 0, b}, {-0.5f, -0.5f, 0, a}, {19.5f, -0.5f, 0, b}};
	};
	// Corners at -0.5 and 19.5 or 9.5 cover pixels {0, 0, 20, 10} when both vertex alphas are
	// 0xFF.
	EXPECT_EQ(OpaqueCover(s, quad(0xFF000000u, 0xFFFFFFFFu).data(), 4), (TPixelRect{0, 0, 20, 10}));
	EXPECT_TRUE(OpaqueCover(s, quad(0xFF000000u, 0x80FFFFFFu).data(), 4).Empty());
	s.AlphaBlend = false;
	// Once blending is off, the 0x80 vertex alpha no longer lets anything beneath show.
	EXPECT_EQ(OpaqueCover(s, quad(0xFF000000u, 0x80FFFFFFu).data(), 4), (TPixelRect{0, 0, 20, 10}));
}

// Each Add gives a rectangle and the draw index from which it holds. The background holds from 1,
// and the seven board pieces from 5 to 11. Merge joins the pieces into one board cover, {50, 40,
// 110, 80}, holding from 5.
TEST(OpaqueCovers, TilesJoinIntoOneCoverThatHidesEverythingBeforeTheFirst)
{
	TOpaqueCovers covers;
	covers.Add({0, 0, 200, 150}, 1);
	// A 3 x 2 board of 20-pixel tiles, row by row, the middle one of the top row in two pieces.
	size_t index = 5;
	for (int row = 0; row < 2; ++row)
		for (int column = 0; column < 3; ++column) {
			const int x = 50 + 20 * column, y = 40 + 20 * row;
			if (row == 0 && column == 1) {
				covers.Add({x, y, x + 8, y + 20}, index++);
				covers.Add({x + 8, y, x + 20, y + 20}, index++);
			} else {
				covers.Add({x, y, x + 20, y + 20}, index++);
			}
		}
	covers.Merge();
	ASSERT_EQ(covers.Covers().size(), 2u);
	struct TCase {
		const char *Name;
		TPixelRect Clip;
		size_t From;
		long long ExpectedFrom; // -1: none
	};
	const TCase cases[] = {
		{"inside the board", {60, 45, 100, 75}, 0, 5},
		{"the board and around it: the background first", {40, 30, 120, 90}, 0, 1},
		{"the board and around it, beyond the background", {40, 30, 120, 90}, 1, 5},
		{"mostly beside the board", {0, 0, 60, 150}, 0, 1},
		{"beside the board", {0, 0, 40, 150}, 0, 1},
		{"already drawn from the board on", {60, 45, 100, 75}, 5, -1},
		{"too little of the board", {105, 75, 135, 150}, 1, -1},
	};
	// Only covers holding from after "from" are chosen: the background is passed over from 1, and
	// the board from 5. Within the board the later board cover wins over the background. A cover
	// hiding only part of the clip can still win, as the board does around itself from 1. With 25
	// of 2250 clip pixels on the board, nothing is chosen.
	for (const TCase &c : cases) {
		const TOpaqueCovers::TCover *best = covers.Best(c.Clip, c.From);
		EXPECT_EQ(best ? static_cast<long long>(best->From) : -1, c.ExpectedFrom) << c.Name;
	}
	const TOpaqueCovers::TCover *board = covers.Best({60, 45, 100, 75}, 0);
	ASSERT_NE(board, nullptr);
	EXPECT_EQ(board->Rect, (TPixelRect{50, 40, 110, 80}));
	// A cover over the whole screen drawn later leaves nothing of the earlier ones.
	covers.Add({0, 0, 200, 150}, 20);
	covers.Merge();
	// A full-screen cover from draw 20 hides both earlier covers, so Merge keeps it alone.
	ASSERT_EQ(covers.Covers().size(), 1u);
	EXPECT_EQ(covers.Covers().front().From, 20u);
}

TEST(OpaqueCovers, OutsideAHoleIsEveryOtherPixelOnce)
{
	const TPixelRect rect{10, 20, 110, 90};
	// The holes cover a middle hole, an overlapping corner, one holding the whole rectangle, a
	// disjoint one and a full-width band at the top.
	for (const TPixelRect hole : {TPixelRect{30, 40, 60, 70}, TPixelRect{0, 0, 50, 50}, TPixelRect{0, 0, 200, 200},
			 TPixelRect{200, 200, 210, 210}, TPixelRect{10, 20, 110, 40}}) {
		const std::vector<TPixelRect> parts = Outside(rect, hole);
		for (int y = rect.Top; y < rect.Bottom; ++y)
			for (int x = rect.Left; x < rect.Right; ++x) {
				const TPixelRect pixel{x, y, x + 1, y + 1};
				int in = 0;
				for (const TPixelRect &part : parts)
					in += part.Intersects(pixel) ? 1 : 0;
				// Each pixel outside the hole lies in exactly one part, and each pixel inside lies
				// in none, so the parts neither overlap nor leave gaps.
				ASSERT_EQ(in, hole.Intersects(pixel) ? 0 : 1) << x << "," << y;
			}
	}
}

} // namespace
