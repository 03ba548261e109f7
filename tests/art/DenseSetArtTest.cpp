// Walks the generated picture trees: every picture of graphics/ has a twin of the same name in
// graphics@2x/ at exactly twice its size each way (and the dense tree holds nothing else), and the
// fonts' descriptions, which the game lays text out with, are the same for both sets.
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
    for (const auto& [name, file] : normal) {
        SCOPED_TRACE(name);
        const auto twin = dense.find(name);
        ASSERT_NE(twin, dense.end()) << "no dense twin";
        const std::optional<PictureSize> size = ReadPictureSize(file), twinSize = ReadPictureSize(twin->second);
        ASSERT_TRUE(size && twinSize) << "unreadable header";
        EXPECT_EQ(*twinSize, (PictureSize{size->Width * 2, size->Height * 2}));
    }
    for (const auto& [name, file] : dense) EXPECT_TRUE(normal.count(name)) << name << " has no picture in the normal set";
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
