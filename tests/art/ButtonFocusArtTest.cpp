// The button pictures show the keyboard focus at a glance: a button strip's highlighted frame (the
// one drawn while the button is hovered or focused) is clearly brighter than its plain frame, not
// a shade lighter that the eye has to search for.
#include "render/UGraphicsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

// The least ratio of the highlighted frame's brightness to the plain frame's.
constexpr double FocusBrightness = 1.15;

// The mean brightness (0..255) of the frame over the pixels where the plain frame is solid.
double MeanBrightness(const TGraphicsFile& strip, int frame) {
    const TGSoftwareSurface& plain = strip.Picture(0);
    const TGSoftwareSurface* plainAlpha = strip.AlphaPicture(0);
    const TGSoftwareSurface& picture = strip.Picture(frame);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            if (plainAlpha && (plainAlpha->Pixel(x, y) & 0xFF) < 128) continue;
            const uint32_t p = picture.Pixel(x, y);
            sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
            ++count;
        }
    return count ? sum / count : 0;
}

// The four-state button strips of the menus and dialogs.
std::vector<fs::path> ButtonStrips() {
    std::vector<fs::path> strips;
    const fs::path graphics = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";
    if (!fs::is_directory(graphics)) return strips;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(graphics)) {
        const std::string path = entry.path().generic_string();
        const bool menuOrDialog = path.find("/ui/mainmenu/") != std::string::npos ||
                                  path.find("/ui/options/") != std::string::npos ||
                                  path.find("/ui/confirm/") != std::string::npos;
        if (menuOrDialog && path.size() > 6 && path.compare(path.size() - 6, 6, ".4.png") == 0)
            strips.push_back(entry.path());
    }
    return strips;
}

TEST(ButtonFocusArtTest, HighlightedFrameStandsOutFromThePlainOne) {
    const std::vector<fs::path> strips = ButtonStrips();
    if (strips.empty()) GTEST_SKIP() << "no generated graphics";
    std::ostringstream faint;
    for (const fs::path& file : strips) {
        const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
        const auto strip = DecodeGraphicsFile(file.string(), bytes.data(), bytes.size());
        ASSERT_NE(strip, nullptr) << file;
        ASSERT_EQ(strip->FrameCount(), 4) << file;
        const double plain = MeanBrightness(*strip, 0), lit = MeanBrightness(*strip, 1);
        if (lit < plain * FocusBrightness)
            faint << "\n  " << file.filename().string() << ": " << plain << " -> " << lit;
    }
    EXPECT_TRUE(faint.str().empty()) << "highlight less than " << FocusBrightness << " times as bright:" << faint.str();
}

}  // namespace
