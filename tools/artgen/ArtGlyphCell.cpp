#include "ArtGlyphCell.h"

#include <algorithm>
#include <cmath>

namespace vantero::art {

GlyphPadding FontPadding(const TextStyle& style, int tracking) {
    // Half the outline's visible width on each side of the advance (a faint halo needs next to no
    // room): the outlines of neighbours keep about the typeface's space between them without
    // loosening the text. The shadow falls into the next cell's side space.
    const double rim = (style.OutlineWidth * style.Outline.a + std::max(0.0, style.GlowRadius)) / 2.0;
    return {rim + tracking / 2.0, rim + tracking / 2.0};
}

GlyphCell PlaceGlyph(const TextMetrics& glyph, const GlyphPadding& padding, const TextStyle& style) {
    const double exact = glyph.Advance + padding.Left + padding.Right;
    GlyphCell cell;
    cell.Width = std::max(1, static_cast<int>(std::lround(exact)));
    // The rounding of the width is shared by both sides.
    cell.PenX = padding.Left + (cell.Width - exact) / 2.0;
    if (glyph.InkW <= 0) return cell;
    const double rim = style.OutlineWidth + std::max(0.0, style.GlowRadius);
    const double inkLeft = cell.PenX + glyph.InkX - rim, inkRight = cell.PenX + glyph.InkX + glyph.InkW + rim;
    const double overLeft = std::max(0.0, -inkLeft), overRight = std::max(0.0, inkRight - cell.Width);
    if (overLeft > 0 && overRight <= 0)
        cell.PenX += std::min({overLeft, cell.Width - inkRight, MaxGlyphShift});
    else if (overRight > 0 && overLeft <= 0)
        cell.PenX -= std::min({overRight, inkLeft, MaxGlyphShift});
    return cell;
}

}  // namespace vantero::art
