// The splash fills the game's screen at each layout instead of standing as a small card in black
// bars: its staged picture has the layout's size.
#include "PictureInkKit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

TEST(SplashArtTest, TheSplashIsDrawnForEachLayout) {
    const fs::path loading = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics" / "no-gfx" / "base";
    for (const auto& [layout, width, height] : {std::tuple{"R800x600", 800, 600}, std::tuple{"R1280x720", 1280, 720}}) {
        SCOPED_TRACE(layout);
        const fs::path splash = loading / layout / "loading" / "SplashScreen.png";
        if (!fs::exists(splash)) GTEST_SKIP() << "no generated pictures";
        const arttest::PictureInk picture = arttest::MeasureInk(splash);
        EXPECT_EQ(picture.Width, width);
        EXPECT_EQ(picture.Height, height);
    }
}

}  // namespace
