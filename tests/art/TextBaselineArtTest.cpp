// Texts set in two fonts side by side share their baseline, measured on the generated fonts and the
// shipped layouts of both screen sizes: the high-score digits (font03) stand on the line of the
// names (font01), and on the congratulations the year figure (font02) stands on the line of
// "building years" (font03) with room above the next line.
#include "render/UFont.h"
#include "render/UGraphicsFile.h"
#include "text/UUnicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantero;

namespace {

const fs::path GameFolder = fs::path(VANTERO_BINARY_DIR) / "game";
const fs::path DataFolder = fs::path(VANTERO_SOURCE_DIR) / "data" / "cfg";

// What the game sets as a font's line: its height, and the row of its baseline (the lowest solid
// row of H) and of its capitals' top, from the top of the line.
struct FontLine {
    int Height = 0, Baseline = -1, CapTop = -1, InkBottom = -1;
};

FontLine MeasureFont(const std::string& name) {
    const std::vector<TGlyph> glyphs = ParseFontDescription(ReadWideTextFile((GameFolder / "cfg" / "no-tfx" / "fonts" / (name + ".des")).string()));
    const fs::path path = GameFolder / "graphics" / "base" / "fonts" / (name + ".png");
    const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
    const auto picture = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
    FontLine line;
    if (!picture) return line;
    const TGSoftwareSurface* alpha = picture->AlphaPicture(0);
    line.Height = picture->Picture(0).Height();
    const auto alphaAt = [&](int x, int y) {
        return alpha ? static_cast<int>(alpha->Pixel(x, y) & 0xFF) : static_cast<int>(picture->Picture(0).Pixel(x, y) >> 24);
    };
    const auto rows = [&](char16_t c, int threshold, int& first, int& last) {
        for (const TGlyph& g : glyphs)
            if (g.Char == c)
                for (int y = 0; y < line.Height; ++y)
                    for (int x = g.X; x < g.X + g.Width; ++x)
                        if (alphaAt(x, y) >= threshold) {
                            if (first < 0) first = y;
                            last = y;
                            break;
                        }
    };
    rows(u'H', 250, line.CapTop, line.Baseline);
    int top = -1;
    rows(u'0', 128, top, line.InkBottom);
    return line;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number after Key=" in the text (the first match), or 0.
int Number(const std::string& text, const std::string& key) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(key + "=\"(-?[0-9]+)\"")) ? std::stoi(m[1]) : 0;
}

// The element <Tag Id="id" ...> of the text.
std::string Element(const std::string& text, const std::string& tag, int id) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("<" + tag + " Id=\"" + std::to_string(id) + "\"[^>]*>")) ? m[0].str() : "";
}

class TextBaselineArtTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!fs::is_directory(GameFolder / "cfg" / "no-tfx" / "fonts")) GTEST_SKIP() << "no generated fonts";
        Layout = ReadText(DataFolder / "layout" / ("r" + GetParam() + ".xml"));
        Texts = ReadText(DataFolder / "texts" / ("r" + GetParam() + "_l1033.xml"));
        ASSERT_FALSE(Layout.empty());
        ASSERT_FALSE(Texts.empty());
    }
    std::string Layout, Texts;
};

TEST_P(TextBaselineArtTest, HighScoreDigitsStandOnTheNamesLine) {
    const FontLine names = MeasureFont("font01"), scores = MeasureFont("font03");
    ASSERT_GE(names.Baseline, 0);
    ASSERT_GE(scores.Baseline, 0);
    const int nameLine = Number(Layout, "HighScoresPlayerNameY") + names.Baseline;
    const int scoreLine = Number(Layout, "HighScoresScoresY") + scores.Baseline;
    EXPECT_NEAR(scoreLine, nameLine, 1);
}

TEST_P(TextBaselineArtTest, CongratulationYearsStandOnTheLineOfTheirWords) {
    const FontLine years = MeasureFont("font02"), words = MeasureFont("font03");
    const std::string rowSpaces = ReadText(DataFolder / "fontrowspace.xml");
    const int rowSpace = Number(rowSpaces.substr(rowSpaces.find("\"font03\"")), "Space");
    for (const int id : {3, 7}) {
        SCOPED_TRACE(id);
        const std::string element = Element(Texts, "CongratsText", id);
        ASSERT_FALSE(element.empty());
        // The years and text 3 have the same top; a bottom-aligned text 3 stands lower in its box.
        const bool bottom = element.find("VAlign=\"bottom\"") != std::string::npos;
        const int wordsTop = bottom ? Number(element, "Height") - (words.Height + rowSpace) : 0;
        EXPECT_NEAR(wordsTop + words.Baseline, years.Baseline, 1);
        // Text 4 follows the line of text 3 (its height and row space) 3 px lower, moved by its Y.
        const int nextCapTop = words.Height + rowSpace + 3 + Number(Element(Texts, "CongratsText", 4), "Y") + words.CapTop;
        EXPECT_GE(nextCapTop - years.InkBottom, 8) << "the years crowd the next line";
    }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TextBaselineArtTest, ::testing::Values("800x600", "1280x720"));

}  // namespace
