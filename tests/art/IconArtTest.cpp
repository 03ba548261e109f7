// Checks the desktop icon that artgen draws for the install tree (the `icons` target), through the
// game's own decoder: every hicolor size is there at its size, keeps the transparency around the
// rounded tile, and shows the tile and its gem rather than an empty or flat square.
#include "render/UGraphicsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

int Alpha(const TGraphicsFile& g, int x, int y) {
    const TGSoftwareSurface* a = g.AlphaPicture(0);
    return a ? static_cast<int>(a->Pixel(x, y) & 0xFF) : 255;
}

TEST(IconArtTest, EverySizeIsARoundedTileWithAGemOnATransparentGround) {
    const fs::path theme = fs::path(VANTERO_BINARY_DIR) / "icons" / "hicolor";
    if (!fs::is_directory(theme)) GTEST_SKIP() << "no drawn icons at " << theme << " (target icons)";
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(dims);
        const fs::path file = theme / dims / "apps" / "vantero-vista.png";
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
        const auto icon = DecodeGraphicsFile(file.string(), bytes.data(), bytes.size());
        ASSERT_NE(icon, nullptr);
        const TGSoftwareSurface& picture = icon->Picture(0);
        ASSERT_EQ(picture.Width(), size);
        ASSERT_EQ(picture.Height(), size);
        const int last = size - 1, mid = size / 2;
        // The corners lie outside the rounded tile; its middle and the middle of its edges are covered.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_LT(Alpha(*icon, x, y), 16) << "corner " << x << "," << y;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{mid, mid}, {mid, size / 8}, {size / 8, mid}})
            EXPECT_EQ(Alpha(*icon, x, y), 255) << "inside " << x << "," << y;
        // A drawn picture, not a flat fill: the tile's rim and stone and the gem's facets differ.
        std::set<uint32_t> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (Alpha(*icon, x, y) == 255) colours.insert(picture.Pixel(x, y) & 0xFFFFFF);
        EXPECT_GT(colours.size(), static_cast<size_t>(size)) << "opaque colours";
    }
}

}  // namespace
