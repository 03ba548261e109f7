// The staged figure pictures of the building site: every frame holds its whole figure (nothing cut at
// the top or the sides of the frame; the feet may touch the bottom edge, where they stand), the
// pictures stay small enough for a particle burst to cover them, and a figure anchored at its feet
// stands on the bottom row of its first frame.
#include "render/UGraphicsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

// One frame's ink: pixels more than half covered (or not the colour key, for keyed pictures).
class FrameInk {
public:
    FrameInk(const TGSoftwareSurface& picture, const TGSoftwareSurface* alpha) : picture_(picture), alpha_(alpha) {}
    bool At(int x, int y) const {
        if (alpha_) return (alpha_->Pixel(x, y) & 0xFF) > 128;
        return (picture_.Pixel(x, y) & 0xFFFFFF) != ColourKeyRgb;
    }
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }
    // The first place on the top, left or right edge that has ink, as text; empty when there is none.
    std::string CutEdge() const {
        for (int x = 0; x < Width(); ++x)
            if (At(x, 0)) return "top at x " + std::to_string(x);
        for (int y = 0; y < Height(); ++y) {
            if (At(0, y)) return "left at y " + std::to_string(y);
            if (At(Width() - 1, y)) return "right at y " + std::to_string(y);
        }
        return {};
    }
    int LowestRow() const {
        for (int y = Height() - 1; y >= 0; --y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y)) return y;
        return -1;
    }

private:
    const TGSoftwareSurface& picture_;
    const TGSoftwareSurface* alpha_;
};

std::unique_ptr<TGraphicsFile> Decode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
}

// Pictures still known to run out of their frames: the little monument figures (their tools and the
// hauling rope leave a 22 x 33 frame). Listed so that no other picture joins them.
bool KnownCut(const std::string& name) {
    for (const char* prefix : {"small0"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool StandsOnItsFeet(const std::string& name) {
    for (const char* prefix : {"worker", "service", "girl", "hawker", "medic"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(FigureFrameArtTest, EveryFrameHoldsItsWholeFigureAndStandsOnItsFeet) {
    const fs::path folder = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics" / "base" / "characters";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no generated pictures";
    int checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("shadow", 0) == 0) continue;   // soft ovals, edge to edge by design
        SCOPED_TRACE(name);
        const std::unique_ptr<TGraphicsFile> file = Decode(entry.path());
        ASSERT_NE(file, nullptr);
        ++checked;
        for (int f = 0; f < file->FrameCount(); ++f) {
            const FrameInk ink(file->Picture(f), file->AlphaPicture(f));
            EXPECT_LE(ink.Width(), 256);
            EXPECT_LE(ink.Height(), 256);
            const std::string cut = ink.CutEdge();
            if (!KnownCut(name)) EXPECT_TRUE(cut.empty()) << "frame " << f << " is cut at the " << cut;
            if (f == 0 && StandsOnItsFeet(name))
                EXPECT_GE(ink.LowestRow(), ink.Height() - 3) << "frame 0 floats above its anchor";
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
