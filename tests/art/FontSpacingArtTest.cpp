// The generated bitmap fonts space their letters evenly: the game sets a text by putting the glyph
// cells side by side, so the space a cell leaves beside its letter's ink is the spacing the reader
// sees. In the x-height band (the rows the letter x covers) every lower-case letter's side space
// stays near the font's typical letter, and the letters whose ink overhangs their advance (the hook
// of f, the tails of j and y) get at most 2 px more than it. Fonts without lower case (the debug
// font) are measured on their capitals in the band of X.
#include "render/UFont.h"
#include "render/UGraphicsFile.h"
#include "text/UUnicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

const fs::path GameFolder = fs::path(VANTERO_BINARY_DIR) / "game";
const fs::path FontFolder = GameFolder / "cfg" / "no-tfx" / "fonts";

// The most a letter's side space may lie from the typical letter's.
constexpr int EvenTolerance = 3;
// The most the overhanging letters' side space may exceed the typical letter's.
constexpr int OverhangTolerance = 2;
// Alpha from which a pixel counts as ink (the outline included).
constexpr int InkAlpha = 128;

struct SideSpace {
    int Left = 0, Right = 0;
    int Sum() const { return Left + Right; }
};

// One generated font: its glyph picture's alpha and its glyph cells.
class StagedFont {
public:
    explicit StagedFont(const std::string& name) {
        Glyphs = ParseFontDescription(ReadWideTextFile((FontFolder / (name + ".des")).string()));
        const fs::path path = GameFolder / "graphics" / "base" / "fonts" / (name + ".png");
        const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
        Picture = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
    }

    bool Loaded() const { return Picture != nullptr; }
    bool Has(char16_t c) const { return Find(c) != nullptr; }

    // The first and last row of the glyph with any ink.
    std::pair<int, int> InkRows(char16_t c) const {
        const TGlyph& g = *Find(c);
        int first = -1, last = -1;
        for (int y = 0; y < Height(); ++y)
            for (int x = g.X; x < g.X + g.Width; ++x)
                if (Alpha(x, y) >= InkAlpha) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }

    // The columns the glyph's cell leaves free of ink beside it within rows [top, bottom].
    std::optional<SideSpace> Sides(char16_t c, int top, int bottom) const {
        const TGlyph& g = *Find(c);
        int left = g.Width, right = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < g.Width; ++x)
                if (Alpha(g.X + x, y) >= InkAlpha) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (right < 0) return std::nullopt;
        return SideSpace{left, g.Width - 1 - right};
    }

private:
    const TGlyph* Find(char16_t c) const {
        for (const TGlyph& g : Glyphs)
            if (g.Char == c) return &g;
        return nullptr;
    }
    int Height() const { return Picture->Picture(0).Height(); }
    int Alpha(int x, int y) const {
        const TGSoftwareSurface* a = Picture->AlphaPicture(0);
        return a ? static_cast<int>(a->Pixel(x, y) & 0xFF) : static_cast<int>(Picture->Picture(0).Pixel(x, y) >> 24);
    }

    std::vector<TGlyph> Glyphs;
    std::unique_ptr<TGraphicsFile> Picture;
};

std::vector<std::string> FontNames() {
    std::vector<std::string> names;
    if (fs::is_directory(FontFolder))
        for (const fs::directory_entry& entry : fs::directory_iterator(FontFolder))
            if (entry.path().extension() == ".des") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FontSpacingArtTest, LettersKeepTheTypicalSideSpaceInTheXHeightBand) {
    const std::vector<std::string> names = FontNames();
    if (names.empty()) GTEST_SKIP() << "no generated fonts at " << FontFolder;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const StagedFont font(name);
        ASSERT_TRUE(font.Loaded());
        const bool lower = font.Has(u'x');
        const char16_t first = lower ? u'a' : u'A', band = lower ? u'x' : u'X';
        const auto [top, bottom] = font.InkRows(band);
        ASSERT_GE(top, 0) << "the band letter has no ink";
        // One row in from the band's edges: the antialiased rims of round letters lie outside it.
        std::map<char16_t, SideSpace> sides;
        for (char16_t c = first; c < first + 26; ++c) {
            ASSERT_TRUE(font.Has(c)) << static_cast<char>(c);
            const std::optional<SideSpace> s = font.Sides(c, top + 1, bottom - 1);
            ASSERT_TRUE(s) << static_cast<char>(c) << " has no ink in the band";
            sides[c] = *s;
        }
        std::vector<int> sums;
        for (const auto& [c, s] : sides) sums.push_back(s.Sum());
        std::nth_element(sums.begin(), sums.begin() + sums.size() / 2, sums.end());
        const int typical = sums[sums.size() / 2];
        std::ostringstream table;
        for (const auto& [c, s] : sides) table << ' ' << static_cast<char>(c) << '=' << s.Left << '+' << s.Right;
        for (const auto& [c, s] : sides) {
            const char letter = static_cast<char>(c - first + 'a');
            const bool overhangs = letter == 'f' || letter == 'j' || letter == 'y';
            EXPECT_LE(s.Sum(), typical + (overhangs ? OverhangTolerance : EvenTolerance))
                << static_cast<char>(c) << " stands apart (typical " << typical << "):" << table.str();
            EXPECT_GE(s.Sum(), typical - EvenTolerance)
                << static_cast<char>(c) << " crowds its neighbours (typical " << typical << "):" << table.str();
        }
    }
}

}  // namespace
