/*
 * Draws the game's title logo on a canvas whose size follows the requested width. Every length is
 * a multiple of s = width/400, so a 400-wide logo uses the numbers exactly as written. DrawLogo
 * can first lay a bevelled, shadowed stone plaque with a gilt inlay. It then paints, in this order
 * so that later parts sit on top: a sun glow, the large title, ornamental rules with end dots, two
 * laurel branches and the small subtitle. Laurel is a private helper that only adds filled leaves
 * to the cairo context it is given.
 */
#include "ArtLogo.h"

#include "ArtPaint.h"
#include "ArtText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantero::art {

namespace {

// One laurel branch curving from (x, y) outwards (dir = -1 left, +1 right).
void Laurel(cairo_t* cr, double x, double y, double size, double dir) {
    cairo_save(cr);
    const int leaves = 7;
    for (int i = 0; i < leaves; ++i) {
        // t runs from 0 at the outer end of the branch to 1 at its inner end. For dir = +1, leaf 0
        // sits near x + 0.89*size and y + 0.21*size, and leaf 6 sits near x - 0.28*size and y -
        // 0.22*size, so the branch rises as it curves inwards.
        const double t = double(i) / (leaves - 1);
        const double a = M_PI * (0.95 - 0.55 * t);
        const double px = x + dir * std::cos(a) * size * 0.9 * -1, py = y - std::sin(a) * size * 0.55 + size * 0.3;
        // Two leaves per position, mirrored by side, so each stem point carries a pair.
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, (dir > 0 ? 1 : -1) * (0.4 + t * 0.9) * side * 0.8 + (dir > 0 ? 0 : M_PI));
            cairo_scale(cr, size * 0.16, size * 0.06);
            // A unit circle centred at (1, 0) becomes, after the scale, an ellipse that starts at
            // the stem point and points away from it.
            cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            // The context is restored before filling, so the gradient coordinates are in the
            // caller's space rather than the leaf's scaled space.
            FillLinear(cr, px, py - size * 0.1, px, py + size * 0.1, {{0.0, palette::GoldLight}, {1.0, palette::GoldDark}});
        }
    }
    cairo_restore(cr);
}

}  // namespace

Canvas DrawLogo(double width, bool plaque) {
    // Example: width 300 gives s = 0.75 and a height of ceil(127.5) = 128.
    const double s = width / 400.0;
    TextStyle big;
    big.Family = fonts::Title;
    big.Bold = true;
    big.Size = 78 * s;
    big.LetterSpacing = 2 * s;
    big.FillTop = Hex(0xFFF2B8);
    big.FillBottom = Hex(0xC8861E);
    big.OutlineWidth = std::max(1.5, 3.2 * s);
    big.Outline = Hex(0x3A1E08);
    big.ShadowDx = 2 * s;
    big.ShadowDy = 4 * s;
    big.ShadowBlur = 5 * s;
    big.Shadow = Hex(0x1A0A02, 0.75);
    big.BevelLight = true;
    // The subtitle copies the title's family, outline colour and shadow colour, then overrides
    // size, spacing, fills and blur.
    TextStyle small = big;
    small.Size = 34 * s;
    small.LetterSpacing = 14 * s;
    small.FillTop = Hex(0xFFFFFF);
    small.FillBottom = Hex(0xF0D08A);
    small.OutlineWidth = std::max(1.2, 2.2 * s);
    small.ShadowBlur = 3 * s;
    small.ShadowDy = 2.5 * s;
    small.BevelLight = false;

    const int w = static_cast<int>(std::ceil(width)), h = static_cast<int>(std::ceil(170 * s));
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    if (plaque) {
        // The plate is a white rough rectangle whose alpha serves as the plaque's shape mask.
        Canvas plate(w, h);
        cairo_t* pc = plate.Cr();
        RoughRectPath(pc, 10 * s, 8 * s, w - 20 * s, h - 18 * s, 2.0 * s, 77, 6 * s);
        cairo_set_source_rgb(pc, 1, 1, 1);
        cairo_fill(pc);
        Canvas stone = MaskWith(StoneTexture(w, h, 4242, Hex(0xB89A72), 22 * s), plate);
        // PaintLinear covers the whole canvas, including the transparent area outside the plaque,
        // so the next DEST_IN pass clips the stone to the plate again.
        PaintLinear(stone, 0, 0, 0, h, {{0.0, Hex(0xFFF0D0, 0.18)}, {1.0, Hex(0x2A1808, 0.30)}});
        cairo_t* sc = stone.Cr();
        cairo_set_operator(sc, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(sc, plate.Surface(), 0, 0);
        cairo_paint(sc);
        Bevel(stone, 4 * s, 1.0);
        // The shadow is taken from the finished, bevelled stone and painted before the stone
        // itself, so it lies underneath.
        DropShadow(c, stone, 0, 0, 3 * s, 6 * s, 8 * s, Hex(0x1A0A02, 0.6));
        c.Paint(stone, 0, 0);
        // A thin gilded inlay line.
        RoundRectPath(cr, 20 * s, 17 * s, w - 40 * s, h - 36 * s, 6 * s);
        cairo_set_line_width(cr, 2 * s);
        SetSource(cr, Hex(0xE8C070, 0.85));
        cairo_stroke(cr);
    }
    // Sun disc rising behind the title: a wide glow that fades out before the picture's edges, so
    // that no straight edge of it shows on the sky.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, 72 * s);
    // Horizontal scale 2 turns the 70*s circle into an ellipse 280*s wide and 140*s tall. The
    // radial fill is made in that same scaled space, so it follows the ellipse.
    cairo_scale(cr, 2.0, 1.0);
    cairo_arc(cr, 0, 0, 70 * s, 0, 2 * std::numbers::pi);
    FillRadial(cr, 0, 0, 0, 70 * s, {{0.0, Hex(0xFFF6D0, 0.55)}, {0.5, Hex(0xFFD070, 0.25)}, {1.0, Hex(0xFFD070, 0.0)}});
    cairo_restore(cr);
    DrawTextCentred(c, "Vantero", big, w / 2.0, 98 * s);
    // Ornamental rules beside VISTA.
    const TextMetrics vm = MeasureText("VISTA", small);
    // The rules start 16*s beyond half the subtitle's ink width, so they scale with the measured
    // word rather than with a fixed gap.
    const double ruleY = 128 * s, half = vm.InkW / 2 + 16 * s;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, w / 2.0 + side * half, ruleY);
        cairo_line_to(cr, w / 2.0 + side * (half + 70 * s), ruleY);
        cairo_set_line_width(cr, 2.4 * s);
        SetSource(cr, Hex(0x3A1E08, 0.9));
        // The same path is stroked twice: first a wide dark line, then a thin gold line on top,
        // which gives a dark edging.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.2 * s);
        SetSource(cr, palette::GoldLight);
        cairo_stroke(cr);
        // End dot 6*s past the end of the rule.
        cairo_arc(cr, w / 2.0 + side * (half + 76 * s), ruleY, 3.5 * s, 0, 2 * M_PI);
        SetSource(cr, palette::Gold);
        cairo_fill_preserve(cr);
        SetSource(cr, Hex(0x3A1E08));
        cairo_set_line_width(cr, 1.0 * s);
        cairo_stroke(cr);
    }
    // The laurels sit 16*s beyond the dots and grow outward on each side.
    Laurel(cr, w / 2.0 - half - 92 * s, ruleY - 2 * s, 34 * s, -1);
    Laurel(cr, w / 2.0 + half + 92 * s, ruleY - 2 * s, 34 * s, 1);
    // The subtitle is shifted right by 7*s, half of its 14*s letter spacing.
    DrawTextCentred(c, "VISTA", small, w / 2.0 + 7 * s, 140 * s);
    return c;
}

}  // namespace vantero::art
