// Where a glyph of a bitmap font sits in its cell. The game draws a text by putting the glyphs'
// cells side by side, so a cell's width is the glyph's advance: every cell is the typeface's advance
// plus one padding that is the same for every glyph of the font, and the pen stands at the same
// place in every cell. Ink that overhangs the advance (the hook of f, the tails of j and y) is
// moved back into the cell as far as the glyph's own side space allows, at most MaxGlyphShift
// pixels, and clipped beyond: it never widens the cell and so never pushes the next letter away.
// Every font, and every glyph a later alphabet adds, is placed by this one rule.
#pragma once

#include "ArtText.h"

namespace vantero::art {

// The most a glyph's ink is moved inside its cell to keep an overhang from being clipped.
inline constexpr double MaxGlyphShift = 2.0;

// The padding of one font: the room its outline and shadow need beside the typeface's advance.
struct GlyphPadding {
    double Left = 0;    // px before the pen
    double Right = 0;   // px after the advance
};

// One glyph's cell.
struct GlyphCell {
    int Width = 1;      // the cell's width, the glyph's advance in the game
    double PenX = 0;    // where the layout origin of the glyph is drawn in the cell
};

// The padding of a font in this style with this extra advance per glyph (tracking).
GlyphPadding FontPadding(const TextStyle& style, int tracking);
// The cell of a glyph with these metrics in a font with this padding and style.
GlyphCell PlaceGlyph(const TextMetrics& glyph, const GlyphPadding& padding, const TextStyle& style);

}  // namespace vantero::art
