#include "ArtIcon.h"

#include "ArtPaint.h"
#include "ArtWriters.h"

#include <filesystem>
#include <stdexcept>

namespace vantero::art {

namespace {

// Drawn at this size and scaled down, so that the small sizes keep the large one's shapes.
constexpr int MasterSize = 512;
// The emerald step cut: its facets read as a gem down to the smallest size.
constexpr int IconGemKind = 12;

// The rounded tile of sandy building stone with a gilded rim that the gem rests on.
Canvas DrawTile(int size) {
    const double inset = size * 0.04, edge = size - 2 * inset, radius = size * 0.19;
    Canvas shape(size, size);
    RoundRectPath(shape.Cr(), inset, inset, edge, edge, radius);
    cairo_set_source_rgb(shape.Cr(), 1, 1, 1);
    cairo_fill(shape.Cr());

    Canvas stone = MaskWith(StoneTexture(size, size, HashString("icon tile"), palette::Stone, size / 5.0), shape);
    Bevel(stone, size * 0.05);
    Vignette(stone, 0.35);

    Canvas tile(size, size);
    DropShadow(tile, stone, 0, 0, size * 0.008, size * 0.016, size * 0.02, Hex(0x1E0E04, 0.6));
    tile.Paint(stone, 0, 0);
    cairo_t* cr = tile.Cr();
    const double rim = size * 0.028;
    RoundRectPath(cr, inset + rim / 2, inset + rim / 2, edge - rim, edge - rim, radius - rim / 2);
    cairo_set_line_width(cr, rim);
    cairo_pattern_t* gold = LinearGradient(0, inset, 0, size - inset,
        {{0.0, palette::GoldLight}, {0.5, palette::Gold}, {1.0, palette::GoldDark}});
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_pattern_destroy(gold);
    return tile;
}

}  // namespace

Canvas DrawIcon(int size) {
    if (size < 1 || size > MasterSize) throw std::runtime_error("icon size " + std::to_string(size) + " out of range");
    Canvas master = DrawTile(MasterSize);
    const Canvas gem = RestingGemPicture(IconGemKind, MasterSize);
    master.Paint(gem, 0, 0);
    if (size == MasterSize) return master;
    Canvas icon(size, size);
    const double scale = static_cast<double>(size) / MasterSize;
    icon.PaintScaled(master, 0, 0, scale, scale);
    return icon;
}

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

void WriteIcons(const std::string& themeDir, const std::string& name, const std::vector<int>& sizes) {
    for (const int size : sizes) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path path = std::filesystem::path(themeDir) / dims / "apps" / (name + ".png");
        std::filesystem::create_directories(path.parent_path());
        WritePng(path.string(), DrawIcon(size));
    }
}

}  // namespace vantero::art
