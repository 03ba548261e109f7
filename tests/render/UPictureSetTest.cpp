// The choice of the picture set and what it changes: the folder pictures come from and the names of
// the cached bundles, never the names of the sequences the game asks for.

#include "render/UPictureSet.h"

#include "../config/LayoutTestSupport.h"
#include "config/UFolders.h"
#include "render/USpritePool.h"

#include <gtest/gtest.h>

namespace vantero {
namespace {

TEST(PictureSetTest, TheDenseSetIsForCanvasesShownLargerThanOneToOne)
{
	struct TCase {
		double Scale;
		bool DenseThere;
		int Density;
	};
	const TCase cases[] = {
		{0.78, true, 1}, {1.0, true, 1}, {1.0667, true, 2}, {1.28, true, 2}, {1.5, true, 2}, {2.0, true, 2},
		{3.0, true, 2}, {2.0, false, 1},
	};
	for (const TCase &c : cases)
		EXPECT_EQ(ChoosePictureDensity(c.Scale, c.DenseThere), c.Density) << c.Scale << (c.DenseThere ? "" : " without the set");
}

// While the game runs, a window dragged to about 1:1 must not switch back and forth: the normal set
// is left only a little above 1, the dense one kept down to 1 itself.
TEST(PictureSetTest, TheSetInUseIsLeftOnlyWhenTheScaleIsClearlyOnTheOtherSide)
{
	struct TCase {
		double Scale;
		int Current;
		bool DenseThere;
		int Density;
	};
	const TCase cases[] = {
		{0.5, 1, true, 1}, {1.0, 1, true, 1}, {1.02, 1, true, 1}, {1.04, 1, true, 1}, {1.05, 1, true, 2},
		{1.5, 1, true, 2}, {2.0, 1, true, 2}, {0.5, 2, true, 1}, {1.0, 2, true, 1}, {1.001, 2, true, 2},
		{1.02, 2, true, 2}, {3.0, 2, true, 2}, {2.0, 1, false, 1}, {2.0, 2, false, 1},
	};
	for (const TCase &c : cases)
		EXPECT_EQ(NextPictureDensity(c.Scale, c.Current, c.DenseThere), c.Density)
			<< c.Scale << " from " << c.Current << (c.DenseThere ? "" : " without the set");
}

class PictureSetUseTest : public ::testing::Test {
protected:
	void TearDown() override { UsePictureDensity(1); }
};

TEST_F(PictureSetUseTest, EachSetHasItsFolderAndBundlesButTheSameSequenceNames)
{
	struct TCase {
		int Density;
		const char *Folder;
		const char *BundleEnding;
	};
	const TCase cases[] = {{1, "graphics", "/base.32.pak"}, {2, "graphics@2x", "/base@2x.32.pak"}};
	for (const TCase &c : cases) {
		UsePictureDensity(c.Density);
		EXPECT_EQ(PictureDensity(), c.Density);
		EXPECT_EQ(PictureFolder(), c.Folder);
		const std::string bundle = BundleFileName("base", false);
		EXPECT_TRUE(bundle.ends_with(c.BundleEnding)) << bundle;
		EXPECT_EQ(GfxFileName("base/fonts"), PictureFolder() + "/base-fonts.gfx");
		EXPECT_EQ(SequenceNameFromPath(PictureFolder() + "/base/Fonts/font01.png"), "base/fonts/font01");
	}
}

// A change of the pictures of either set must be seen at the next start, or the cached bundles of the
// dense set keep showing the old pictures.
TEST(PictureSetChecksumTest, FollowsAChangeInEitherSet)
{
	struct TCase {
		const char *Changed;
	};
	const TCase cases[] = {{"graphics/base/a.png"}, {"graphics@2x/base/a.png"}, {"graphics@2x/base/new.png"}};
	for (const TCase &c : cases) {
		const testing::TTempFolder temp;
		const std::string root = temp.Path() + "/";
		testing::WriteTextFile(temp / "graphics/base/a.png", "normal");
		testing::WriteTextFile(temp / "graphics@2x/base/a.png", "dense");
		const uint32_t before = PictureSetsChecksum(root);
		testing::WriteTextFile(temp / c.Changed, "drawn again");
		EXPECT_NE(PictureSetsChecksum(root), before) << c.Changed;
	}
}

TEST(PictureSetChecksumTest, IsTheNormalFoldersOwnWithoutTheDenseSet)
{
	const testing::TTempFolder temp;
	testing::WriteTextFile(temp / "graphics/base/a.png", "normal");
	EXPECT_EQ(PictureSetsChecksum(temp.Path() + "/"), FolderChecksum(temp / "graphics"));
}

} // namespace
} // namespace vantero
