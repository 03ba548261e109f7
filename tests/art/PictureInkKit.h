#pragma once
// Measures a staged picture of the game folder: its size, the box of its ink (alpha above half)
// and the first row that is mostly solid.
#include "render/UGraphicsFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vantero::arttest {

struct PictureInk {
    int Width = 0, Height = 0;
    int InkLeft = -1, InkTop = -1, InkRight = -1, InkBottom = -1;
    int SolidTop = -1;   // the first row whose pixels are at least 60 % solid
    double InkCentreX() const { return (InkLeft + InkRight) / 2.0; }
};

inline PictureInk MeasureInk(const std::filesystem::path& path) {
    PictureInk result;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto file = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
    if (!file) return result;
    const TGSoftwareSurface& picture = file->Picture(0);
    const TGSoftwareSurface* alpha = file->AlphaPicture(0);
    result.Width = picture.Width();
    result.Height = picture.Height();
    const auto alphaAt = [&](int x, int y) {
        return alpha ? static_cast<int>(alpha->Pixel(x, y) & 0xFF) : static_cast<int>(picture.Pixel(x, y) >> 24);
    };
    for (int y = 0; y < result.Height; ++y) {
        int solid = 0;
        for (int x = 0; x < result.Width; ++x) {
            const int a = alphaAt(x, y);
            solid += a > 200;
            if (a <= 128) continue;
            result.InkLeft = result.InkLeft < 0 ? x : std::min(result.InkLeft, x);
            result.InkRight = std::max(result.InkRight, x);
            if (result.InkTop < 0) result.InkTop = y;
            result.InkBottom = y;
        }
        if (result.SolidTop < 0 && solid * 10 >= result.Width * 6) result.SolidTop = y;
    }
    return result;
}

}  // namespace vantero::arttest
