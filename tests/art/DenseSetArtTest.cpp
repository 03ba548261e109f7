// Walks the generated picture trees: every picture of graphics/ has a twin of the same name in
// graphics@2x/ at exactly twice its size each way (and the dense tree holds nothing else), and the
// fonts' descriptions, which the game lays text out with, are the same for both sets. The dense set
// stores a few large pictures drawn as PNG as JPEG (with an "_a" alpha companion where they have
// translucent parts): those twins keep the name up to the extension.
#include "render/UGraphicsFile.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PictureSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const PictureSize&) const = default;
};

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int BigEndian16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

// The size in a picture file's header: PNG's IHDR, GIF's logical screen, JPEG's start of frame.
std::optional<PictureSize> ReadPictureSize(const fs::path& file) {
    const std::vector<uint8_t> b = ReadBytes(file);
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P')
        return PictureSize{BigEndian16(b, 18) | BigEndian16(b, 16) << 16, BigEndian16(b, 22) | BigEndian16(b, 20) << 16};
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return PictureSize{b[6] | b[7] << 8, b[8] | b[9] << 8};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        for (size_t at = 2; at + 9 < b.size();) {
            if (b[at] != 0xFF) return std::nullopt;
            const uint8_t marker = b[at + 1];
            const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) return PictureSize{BigEndian16(b, at + 7), BigEndian16(b, at + 5)};
            at += 2 + BigEndian16(b, at + 2);
        }
    }
    return std::nullopt;
}

// Whether a JPEG's components are all sampled at full size (no chroma subsampling).
std::optional<bool> JpegFullChroma(const fs::path& file) {
    const std::vector<uint8_t> b = ReadBytes(file);
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    for (size_t at = 2; at + 9 < b.size();) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            const int components = b[at + 9];
            for (int k = 0; k < components; ++k)
                if (at + 11 + 3 * k >= b.size() || b[at + 11 + 3 * k] != 0x11) return false;
            return true;
        }
        at += 2 + BigEndian16(b, at + 2);
    }
    return std::nullopt;
}

// How the dense set stores a picture the normal set has as PNG, by design.
enum class DenseForm { Same, Jpeg, JpegAndAlpha };

DenseForm DenseFormOf(const std::string& normalName) {
    static const struct {
        const char* Pattern;
        DenseForm Form;
    } designed[] = {
        // Opaque but for the anti-aliased rim of the frame, over the black the game clears to.
        {"base/R*/ui/highscores/highscores.png", DenseForm::Jpeg},
        {"base/R*/ui/help/Help.png", DenseForm::Jpeg},
        {"base/R*/ui/credits/credits_[123].png", DenseForm::Jpeg},
        {"no-gfx/base/R*/loading/SplashScreen.png", DenseForm::Jpeg},
        // Large pictures with translucent edges and shadows.
        {"base/R*/stuff/parch.png", DenseForm::JpegAndAlpha},
        {"base/ui/options/options.png", DenseForm::JpegAndAlpha},
        {"base/ui/confirm/confirm.png", DenseForm::JpegAndAlpha},
        {"base/ui/tips/bg02.png", DenseForm::JpegAndAlpha},
        {"base/ui/playas/PlayAs.png", DenseForm::JpegAndAlpha},
        {"base/ui/newplayer/newplayer.png", DenseForm::JpegAndAlpha},
        {"L*/ui/rollmenu/menuani.5.png", DenseForm::JpegAndAlpha},
        // Text buttons.
        {"L*/R*/ui/mainmenu/btn0[234567].4.png", DenseForm::JpegAndAlpha},
        {"L*/ui/*/[Bb]t*.4.png", DenseForm::JpegAndAlpha},
        // Light added to the screen: opaque, black where there is none.
        {"base/elements/bonuslight0[123].10.png", DenseForm::Jpeg},
        {"base/R1280x720/ui/help/ElementsForHelp/bonuslight0[123].10.png", DenseForm::Jpeg},
        {"base/elements/box0[12]light.25.png", DenseForm::Jpeg},
        {"base/R*/ui/mainmenu/lighbig.15.png", DenseForm::Jpeg},
        // The map's opaque pictures of the monuments.
        {"base/ui/mapscreen/legendpic0[1234567].png", DenseForm::Jpeg},
    };
    for (const auto& d : designed)
        if (fnmatch(d.Pattern, normalName.c_str(), FNM_PATHNAME) == 0) return d.Form;
    return DenseForm::Same;
}

std::string WithExtension(const std::string& name, const char* extension) {
    return name.substr(0, name.rfind('.')) + extension;
}

// "dir/flags.60.jpg" -> "dir/flags_a.60.png"
std::string CompanionName(const std::string& name) {
    const size_t slash = name.rfind('/') + 1;
    const size_t dot = name.find('.', slash);
    return name.substr(0, dot) + "_a" + WithExtension(name.substr(dot), ".png");
}

bool IsPicture(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".gif";
}

// The pictures of a tree by their path relative to it (files in sub-folders: the root holds packs).
std::map<std::string, fs::path> PicturesOf(const fs::path& root) {
    std::map<std::string, fs::path> pictures;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().parent_path() != root && IsPicture(e.path()))
            pictures[fs::relative(e.path(), root).generic_string()] = e.path();
    return pictures;
}

class DenseSetArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(normal_) || !fs::is_directory(dense_))
            GTEST_SKIP() << "no generated graphics trees at " << normal_ << " and " << dense_;
    }

    const fs::path game_ = fs::path(VANTERO_BINARY_DIR) / "game";
    const fs::path normal_ = game_ / "graphics";
    const fs::path dense_ = game_ / "graphics@2x";
};

TEST_F(DenseSetArtTest, EveryPictureHasATwinOfTwiceItsSize) {
    const std::map<std::string, fs::path> normal = PicturesOf(normal_), dense = PicturesOf(dense_);
    ASSERT_FALSE(normal.empty());
    std::map<std::string, std::string> expected;  // dense name -> the normal picture it stands for
    for (const auto& [name, file] : normal) {
        const DenseForm form = DenseFormOf(name);
        const std::string twinName = form == DenseForm::Same ? name : WithExtension(name, ".jpg");
        expected[twinName] = name;
        if (form == DenseForm::JpegAndAlpha) expected[CompanionName(twinName)] = name;
    }
    for (const auto& [twinName, name] : expected) {
        SCOPED_TRACE(twinName);
        const auto twin = dense.find(twinName);
        ASSERT_NE(twin, dense.end()) << "no dense twin of " << name;
        const std::optional<PictureSize> size = ReadPictureSize(normal.at(name)), twinSize = ReadPictureSize(twin->second);
        ASSERT_TRUE(size && twinSize) << "unreadable header";
        EXPECT_EQ(*twinSize, (PictureSize{size->Width * 2, size->Height * 2}));
        // Edges and small text keep their colour: the pictures the dense set turns into JPEG keep full chroma.
        if (twinName != name && twin->second.extension() == ".jpg") {
            EXPECT_EQ(JpegFullChroma(twin->second), true);
        }
    }
    for (const auto& [name, file] : dense) EXPECT_TRUE(expected.count(name)) << name << " has no picture in the normal set";
}

TEST_F(DenseSetArtTest, JpegTwinsWithACompanionKeepTheirColourAtTranslucentEdges) {
    // The game blends a picture's colour by its companion's alpha: the JPEG must hold the straight
    // colour, not the colour already darkened by the alpha, or half-transparent edges get a dark rim.
    const std::map<std::string, fs::path> normal = PicturesOf(normal_), dense = PicturesOf(dense_);
    const auto decode = [](const fs::path& file) {
        const std::vector<uint8_t> bytes = ReadBytes(file);
        return vantero::DecodeGraphicsFile(file.string(), bytes.data(), bytes.size());
    };
    const auto luminance = [](uint32_t p) { return ((p >> 16) & 0xFF) * 0.3 + ((p >> 8) & 0xFF) * 0.59 + (p & 0xFF) * 0.11; };
    int checked = 0;
    for (const auto& [name, file] : normal) {
        if (DenseFormOf(name) != DenseForm::JpegAndAlpha) continue;
        SCOPED_TRACE(name);
        const std::string twinName = WithExtension(name, ".jpg");
        ASSERT_TRUE(dense.count(twinName) && dense.count(CompanionName(twinName)));
        const auto picture = decode(file), twin = decode(dense.at(twinName)), alpha = decode(dense.at(CompanionName(twinName)));
        ASSERT_TRUE(picture && twin && alpha);
        const vantero::TGSoftwareSurface &p = picture->Picture(0), &t = twin->Picture(0), &a = alpha->Picture(0);
        double normalSum = 0, twinSum = 0;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                const uint32_t coverage = a.Pixel(x, y) & 0xFF, normalPixel = p.Pixel(x / 2, y / 2);
                if (coverage < 64 || coverage > 192 || (normalPixel >> 24) < 64) continue;
                normalSum += luminance(normalPixel);
                twinSum += luminance(t.Pixel(x, y));
            }
        if (normalSum == 0) continue;
        ++checked;
        // Darkened by the alpha, the ratio would be about a half; the two drawings differ a little at edges.
        EXPECT_NEAR(twinSum / normalSum, 1.0, 0.25);
    }
    if (checked == 0) GTEST_SKIP() << "no picture of the dense set has a companion";
}

TEST_F(DenseSetArtTest, FontsAreDescribedAlikeInBothSets) {
    const fs::path normalFonts = game_ / "cfg" / "no-tfx" / "fonts";
    const fs::path denseFonts = fs::path(VANTERO_BINARY_DIR) / "artgen@2x-cfg" / "no-tfx" / "fonts";
    if (!fs::is_directory(denseFonts)) GTEST_SKIP() << "no font descriptions of the dense run at " << denseFonts;
    int fonts = 0;
    for (const auto& e : fs::directory_iterator(normalFonts)) {
        if (e.path().extension() != ".des") continue;
        ++fonts;
        SCOPED_TRACE(e.path().filename().string());
        // Same glyphs, same advances: text is laid out the same whichever set draws it.
        EXPECT_EQ(ReadBytes(e.path()), ReadBytes(denseFonts / e.path().filename()));
    }
    EXPECT_GT(fonts, 0);
}

}  // namespace
