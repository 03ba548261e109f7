// Checks the generated backdrop animations and their props through the game's own decoder: nothing
// that moves is cut by the edge of its picture (the banner's cloth at every height on the pole, the
// cloud passing the moon), the gull's posts reach down to the foot line the layout gives them, and the
// gik comes out from behind its cover instead of appearing in the open.
#include "render/UGraphicsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

const char* const Layouts[] = {"800x600", "1280x720"};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int LayoutInt(const std::string& layout, const std::string& key) {
    const std::string text = ReadText(fs::path(VANTERO_SOURCE_DIR) / "data/cfg/layout" / ("r" + layout + ".xml"));
    const std::regex re(key + R"re(\s*=\s*"(-?\d+)")re");
    std::smatch m;
    return std::regex_search(text, m, re) ? std::stoi(m[1].str()) : -1;
}

class BackdropAnimArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";
        if (!fs::is_directory(root_ / "base" / "R800x600" / "levels")) GTEST_SKIP() << "no generated graphics tree at " << root_;
    }

    // Decodes one file of a level folder of a layout, by its exact name.
    std::unique_ptr<TGraphicsFile> Load(const std::string& layout, int level, const std::string& file) const {
        const fs::path p = root_ / "base" / ("R" + layout) / "levels" / ("0" + std::to_string(level)) / file;
        if (!fs::is_regular_file(p)) return nullptr;
        const std::vector<uint8_t> bytes = ReadFileBytes(p.string());
        return DecodeGraphicsFile(p.string(), bytes.data(), bytes.size());
    }

    // Alpha of a texel: from the picture's own alpha, else 0 on the colour key (GIF) and 255 elsewhere.
    static int Alpha(const TGraphicsFile& g, int frame, int x, int y) {
        if (const TGSoftwareSurface* a = g.AlphaPicture(frame)) return static_cast<int>(a->Pixel(x, y) & 0xFF);
        return (g.Picture(frame).Pixel(x, y) & 0xFFFFFF) == ColourKeyRgb ? 0 : 255;
    }

    fs::path root_;
};

// The banner's alpha travels in a grey companion picture: the cloth may touch no edge of its frame at any
// height on the pole (only the pole itself runs from the top to the bottom, at the left).
TEST_F(BackdropAnimArtTest, BannerClothStaysInsideItsFrameAtEveryHeight) {
    for (const char* layout : Layouts)
        for (int level : {1, 7}) {
            const auto alpha = Load(layout, level, "flags_a.60.png");
            ASSERT_TRUE(alpha) << layout << " level " << level;
            ASSERT_EQ(alpha->FrameCount(), 60);
            for (int f = 0; f < alpha->FrameCount(); ++f) {
                const TGSoftwareSurface& p = alpha->Picture(f);
                const int w = p.Width(), h = p.Height(), clear = w / 5;   // the pole stands left of w / 5
                auto grey = [&](int x, int y) { return static_cast<int>(p.Pixel(x, y) & 0xFF); };
                int touching = 0;
                for (int x = clear; x < w; ++x) touching += (grey(x, 0) > 0) + (grey(x, h - 1) > 0);
                for (int y = 0; y < h; ++y) touching += grey(w - 1, y) > 0;
                EXPECT_EQ(touching, 0) << layout << " level " << level << ": the cloth is cut in frame " << f;
            }
        }
}

// The cloud crossing the moon comes out of the night and goes back into it: no frame shows it against
// the left or right side of the picture.
TEST_F(BackdropAnimArtTest, CloudPassingTheMoonIsNeverCutByTheSides) {
    for (const char* layout : Layouts) {
        const auto moon = Load(layout, 5, "moon.13.gif");
        ASSERT_TRUE(moon) << layout;
        ASSERT_EQ(moon->FrameCount(), 13);
        int cloudSeen = 0;
        for (int f = 0; f < moon->FrameCount(); ++f) {
            const TGSoftwareSurface& p = moon->Picture(f);
            const int w = p.Width(), h = p.Height();
            int atSides = 0;
            for (int y = 0; y < h; ++y)
                for (int x : {0, 1, w - 2, w - 1}) atSides += Alpha(*moon, f, x, y) > 0;
            EXPECT_EQ(atSides, 0) << layout << ": frame " << f << " shows something at the sides";
            // Off the moon, below its middle, only the cloud is drawn.
            for (int x = 2; x < w - 2; ++x) cloudSeen += Alpha(*moon, f, x, h * 62 / 100) > 0 && (x < w / 8 || x > w * 7 / 8);
        }
        EXPECT_GT(cloudSeen, 0) << layout << ": the cloud never leaves the moon";
    }
}

// The gull lands on its posts high above the water; each post runs from there down to the layout's foot
// line (the quay, or behind the time bar), solid at the foot.
TEST_F(BackdropAnimArtTest, GullPostsReachTheirFootLine) {
    for (const char* layout : Layouts) {
        const int foot = LayoutInt(layout, "GameBilletFootY");
        ASSERT_GT(foot, 0) << layout;
        for (const auto& [file, key] : {std::pair{"leftbillet.png", "GameLeftBilletY"}, std::pair{"rightbillet.png", "GameRightBilletY"}}) {
            const auto post = Load(layout, 2, file);
            ASSERT_TRUE(post) << layout << " " << file;
            const TGSoftwareSurface& p = post->Picture(0);
            EXPECT_EQ(LayoutInt(layout, key) + p.Height(), foot) << layout << " " << file;
            EXPECT_EQ(Alpha(*post, 0, p.Width() / 2, p.Height() - 1), 255) << layout << " " << file << " has no foot";
        }
    }
}

// The gik starts at its home behind the shrub (or the hut) and comes out past the cover's edge: its first
// frame shows nothing, and it is whole by the time it stops to look about.
TEST_F(BackdropAnimArtTest, GikComesOutFromBehindItsCover) {
    for (const char* layout : Layouts) {
        const auto gik = Load(layout, 3, "gik.70.gif");
        ASSERT_TRUE(gik) << layout;
        ASSERT_EQ(gik->FrameCount(), 70);
        auto shown = [&](int f) {
            const TGSoftwareSurface& p = gik->Picture(f);
            int n = 0;
            for (int y = 0; y < p.Height(); ++y)
                for (int x = 0; x < p.Width(); ++x) n += Alpha(*gik, f, x, y) > 0;
            return n;
        };
        EXPECT_EQ(shown(0), 0) << layout << ": the gik is seen before it comes out";
        EXPECT_GT(shown(5), 0) << layout << ": the gik never comes out";
        EXPECT_GT(shown(30), shown(5)) << layout << ": the gik is not whole when it looks about";
    }
}

}  // namespace
