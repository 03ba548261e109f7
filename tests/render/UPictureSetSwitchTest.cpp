// The change of picture set while the game runs: the sprites the game holds keep their places and
// sizes and are drawn from the other set's texels at the next frame; the old set is freed; a switch
// that no longer fits the pools changes nothing.

#include "PoolTestKit.h"

#include "platform/PDenseCanvas.h"
#include "platform/PMemoryReport.h"
#include "render/UBundleCache.h"
#include "render/UPictureSet.h"
#include "render/UPictureSetSwitch.h"
#include "render/USpritePool.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace vantero::rendertest {
namespace {

// The normal picture is red with a green ramp, its dense twin blue with one: a pixel tells the set.
constexpr uint32_t NormalColour = 0xFFFF0000u;
constexpr uint32_t DenseColour = 0xFF0000FFu;

class PictureSetSwitchTest : public PoolTest {
protected:
	void SetUp() override
	{
		PoolTest::SetUp();
		// The game's device where the set may switch: a dense canvas in front at any density.
		MakeBackend = MakeDenseSoftware;
		OpenDevice({}, nullptr, [](TD3DDevice &device) { device.CanvasDensityChanges = true; });
		UseKeys({});
		// A picture of two pieces in the dense set (wider than a texture), one of one piece.
		PutBoth("pics/wide.png", 140, 6);
		PutBoth("pics/small.png", 8, 5);
	}
	void TearDown() override
	{
		UsePictureDensity(1);
		PoolTest::TearDown();
	}

	// The picture at size w x h in the normal set and at twice that in the dense one.
	void PutBoth(const std::string &relative, int w, int h)
	{
		Put(relative, PngBytes(w, h, Solid(w, h, NormalColour), false));
		WriteBytes(Folder / "graphics@2x" / relative, PngBytes(2 * w, 2 * h, Solid(2 * w, 2 * h, DenseColour), false));
	}

	// Loads the set of density beside the test and puts it into the pools; false when it did not go in.
	static bool Switch(TPictureSetSwitch &change, int density, const std::vector<TSpritePool *> &pools,
		const std::function<void()> &whileLoading = {})
	{
		return Load(change, density, pools, whileLoading) && change.Apply(pools);
	}
	// Loads the set of density beside the test; false when it did not end in time.
	static bool Load(TPictureSetSwitch &change, int density, const std::vector<TSpritePool *> &pools,
		const std::function<void()> &whileLoading = {})
	{
		change.Start(density, std::vector<const TSpritePool *>(pools.begin(), pools.end()), false);
		if (whileLoading)
			whileLoading();
		const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!change.Loaded() && std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		return change.Loaded();
	}

	// Draws the sprite at the canvas's top-left corner and gives the back buffer's first pixel.
	uint32_t DrawnColour(TSprite &sprite)
	{
		Backend().Clear(0xFF000000u);
		EXPECT_TRUE(Device->BeginFrame());
		DrawSpriteAt(sprite, 0, 0);
		Device->EndFrame();
		const auto &canvas = dynamic_cast<platform::TDenseCanvas &>(Backend());
		return dynamic_cast<const platform::TSoftwareBackend &>(canvas.Inner()).Pixel(0, 0);
	}
};

TEST_F(PictureSetSwitchTest, SpritesKeepTheirSizesAndAreDrawnFromTheOtherSet)
{
	TSpritePool pool(false);
	pool.LoadFolder("pics", "pics", false, false);
	TSequence &wide = pool.GetSequence("pics/wide");
	TSprite &sprite = wide.Frame(0);
	// Textures that are not the pool's (none, unless another part of the test holds some).
	const size_t others = platform::LiveTextureCount() - static_cast<size_t>(pool.TextureCount());
	ASSERT_EQ(DrawnColour(sprite), NormalColour);

	// There and back: texel size, pieces, density and canvas follow; sizes, sequences and frames stay.
	struct TStep {
		int Density;
		uint32_t Colour;
		size_t Pieces;
		int BackBufferWidth;
	};
	const TStep steps[] = {{2, DenseColour, 2, 128}, {1, NormalColour, 1, 64}, {2, DenseColour, 2, 128}};
	for (const TStep &step : steps) {
		{
			TPictureSetSwitch change;
			ASSERT_TRUE(Switch(change, step.Density, {&pool})) << change.Error();
		}
		// Once the switch is gone (its freeing done), one set is resident.
		EXPECT_EQ(platform::LiveTextureCount(), others + static_cast<size_t>(pool.TextureCount()));
		ASSERT_TRUE(Device->SetCanvasDensity(step.Density));
		EXPECT_EQ(PictureDensity(), step.Density);
		EXPECT_EQ(&pool.GetSequence("pics/wide"), &wide);
		EXPECT_EQ(&wide.Frame(0), &sprite);
		EXPECT_EQ(sprite.Width, 140);
		EXPECT_EQ(sprite.Height, 6);
		EXPECT_EQ(pool.GetSequence("pics/small").Frame(0).Width, 8);
		EXPECT_EQ(sprite.Density, step.Density);
		EXPECT_EQ(sprite.Pieces.size(), step.Pieces);
		EXPECT_EQ(sprite.Pieces.back().SpriteRect.Bottom, 6 * step.Density);
		EXPECT_EQ(Backend().Width(), 64);
		EXPECT_EQ(dynamic_cast<platform::TDenseCanvas &>(Backend()).Inner().Width(), step.BackBufferWidth);
		EXPECT_EQ(DrawnColour(sprite), step.Colour) << "density " << step.Density;
	}
}

// A GL device sends the loaded set's textures to the card before the switch puts them in: those
// handed over must be exactly the textures the pools draw from afterwards, of every pool.
TEST_F(PictureSetSwitchTest, TheTexturesHandedOverBeforehandAreTheOnesPutIn)
{
	TSpritePool first(false), second(false);
	first.LoadFolder("pics", "pics", false, false);
	second.LoadFolder("pics", "more", false, false);
	TPictureSetSwitch change;
	const std::vector<TSpritePool *> pools{&first, &second};
	ASSERT_TRUE(Load(change, 2, pools));
	std::vector<platform::TBackendTexture *> handed = change.LoadedTextures();
	ASSERT_TRUE(change.Apply(pools)) << change.Error();
	std::vector<platform::TBackendTexture *> drawn;
	first.CollectDrawableTextures(drawn);
	second.CollectDrawableTextures(drawn);
	std::sort(handed.begin(), handed.end());
	std::sort(drawn.begin(), drawn.end());
	EXPECT_FALSE(drawn.empty());
	EXPECT_EQ(handed, drawn);
}

TEST_F(PictureSetSwitchTest, ASwitchThatNoLongerFitsThePoolsChangesNothing)
{
	struct TCase {
		const char *What;
		// Run while the other set loads.
		std::function<void(TSpritePool &)> Meanwhile;
		// The dense twin of small.png, w x h.
		int DenseWidth;
		bool Failure;
	};
	const TCase cases[] = {
		{"a pack loaded meanwhile", [](TSpritePool &pool) { pool.LoadFolder("more", "more", false, false); }, 16, false},
		{"a pack removed meanwhile", [](TSpritePool &pool) { pool.RemovePack("pics"); }, 16, false},
		{"a twin of another size", [](TSpritePool &) {}, 18, true},
	};
	for (const TCase &c : cases) {
		WriteBytes(Folder / "graphics@2x/pics/small.png", PngBytes(c.DenseWidth, 10, Solid(c.DenseWidth, 10, DenseColour), false));
		PutBoth("more/extra.png", 4, 4);
		TSpritePool pool(false);
		pool.LoadFolder("pics", "pics", false, false);
		TPictureSetSwitch change;
		EXPECT_FALSE(Switch(change, 2, {&pool}, [&] { c.Meanwhile(pool); })) << c.What;
		EXPECT_EQ(change.Error().empty(), !c.Failure) << c.What << ": " << change.Error();
		EXPECT_EQ(PictureDensity(), 1) << c.What;
		EXPECT_FALSE(change.Busy()) << c.What;
		for (const auto &entry : pool.Sequences)
			EXPECT_EQ(entry.Sequence->Frame(0).Density, 1) << c.What;
		if (TSequence *small = pool.FindSequence("pics/small")) {
			EXPECT_EQ(DrawnColour(small->Frame(0)), NormalColour) << c.What;
		}
	}
}

// The first use of the dense set after starts with the normal one writes its bundles then.
TEST_F(PictureSetSwitchTest, TheFirstUseOfASetWritesItsBundles)
{
	LanguageFolder = "L1033";
	ResolutionTag = "R800x600";
	for (const char *set : {"graphics", "graphics@2x"}) {
		for (const TBundleGroup &group : BundleGroups())
			for (const std::string &folder : group.Folders)
				fs::create_directories(Folder / set / (group.Prefix + folder));
		for (const std::string &folder : BundleLevelFolders())
			fs::create_directories(Folder / set / folder);
	}
	PutBoth("base/stuff/sign.png", 10, 4);
	RebuildBundleCache();
	ASSERT_FALSE(fs::exists(CachePath() / "base@2x.32.pak"));
	TSpritePool pool(false);
	pool.LoadBundle("base", false);

	TPictureSetSwitch change;
	ASSERT_TRUE(Switch(change, 2, {&pool})) << change.Error();
	EXPECT_TRUE(fs::exists(CachePath() / "base@2x.32.pak"));
	EXPECT_TRUE(fs::exists(CachePath() / "L1033-R800x600-levels-07@2x.32.pak"));
	TSprite &sign = pool.GetSequence("stuff/sign").Frame(0);
	EXPECT_EQ(sign.Density, 2);
	EXPECT_EQ(sign.Width, 10);
	EXPECT_EQ(sign.Pieces.front().SpriteRect, (TRect{0, 0, 20, 8}));
}

} // namespace
} // namespace vantero::rendertest
