// The "Your Rank" panel lies centred on the parchment it is drawn over, at both layouts: the ladder
// of ranks, the sign above it and the title of the player's rank share the parchment's middle, and
// the ladder fills the parchment's width instead of leaving a blank side. Measured on the staged
// pictures with the places the high-score screen gives them (the panel 10 px right of the
// parchment's corner, 50 px further right and down at 1280 x 720; the title at 62, 452 on it).
#include "PictureInkKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

const fs::path Graphics = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";

TEST(RankPanelArtTest, LadderSignAndTitleShareTheParchmentsMiddle) {
    if (!fs::exists(Graphics / "L1033" / "ui" / "highscores" / "parchrank.png")) GTEST_SKIP() << "no generated pictures";
    const auto ink = [](const char* name) { return arttest::MeasureInk(Graphics / "L1033" / "ui" / "highscores" / name); };
    const arttest::PictureInk ladder = ink("parchrank.png"), sign = ink("parchrank_sign.png");
    for (const auto& [layout, shift] : {std::pair{"R800x600", 0}, std::pair{"R1280x720", 50}}) {
        SCOPED_TRACE(layout);
        const arttest::PictureInk parch = arttest::MeasureInk(Graphics / "base" / layout / "stuff" / "parch.png");
        ASSERT_GT(parch.Width, 0);
        const double middle = parch.Width / 2.0, panel = 10 + shift;
        EXPECT_NEAR(panel + ladder.InkCentreX(), middle, 25) << "the ladder stands off the middle";
        EXPECT_NEAR(panel + sign.InkCentreX(), middle, 4);
        for (int rank = 1; rank <= 7; ++rank) {
            const arttest::PictureInk title = ink(("ranktxt0" + std::to_string(rank) + ".png").c_str());
            EXPECT_NEAR(panel + 62 + title.InkCentreX(), middle, 4) << "rank " << rank;
        }
        EXPECT_LE(panel + ladder.InkLeft, parch.Width * 0.3);
        EXPECT_GE(panel + ladder.InkRight, parch.Width * 0.7) << "the parchment's right side stays blank";
    }
}

}  // namespace
