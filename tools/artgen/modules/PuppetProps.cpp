// The props the figures carry and the site is built of: bricks of the four kinds, the loaf.
#include "PuppetKit.h"

#include <algorithm>
#include <cmath>

namespace vantero::art::puppet {

// Unknown variants fall to the default, so any value other than 1 to 3 gets the heavy stone's 13 x
// 10.
void BrickSize(int variant, double& w, double& h) {
    switch (variant) {
    case 1: w = 11, h = 6; break;    // sun-dried mud brick
    case 2: w = 10, h = 7; break;    // sandstone block
    case 3: w = 9, h = 8; break;     // granite block
    default: w = 13, h = 10; break;  // the heavy stone
    }
}

void DrawBrick(cairo_t* cr, int variant, double w, double h, double angle, uint32_t seed) {
    static const uint32_t base[5] = {0, 0xB0603A, 0xE0B872, 0x9A9A94, 0xA08466};
    // The colour index is clamped into 1..4, so out-of-range variants take the nearest kind's
    // colour and entry 0 of the table is never read.
    const Rgba col = Hex(base[std::clamp(variant, 1, 4)]);
    ArtRandom rnd(seed);
    cairo_save(cr);
    cairo_rotate(cr, angle);
    // Body: a slightly irregular rounded block.
    const double r = variant == 4 ? h * 0.3 : h * 0.18;
    if (variant == 4) {
        // Rough boulder-like heavy stone.
        const int n = 9;
        for (int i = 0; i <= n; ++i) {
            const double a = i * 2 * M_PI / n;
            // Each vertex is pulled inward by up to 12 percent, so the outline of the heavy stone
            // is a lumpy ellipse inside w x h.
            const double k = 1.0 - rnd.Real(0, 0.12);
            const double x = std::cos(a) * w / 2 * k, y = std::sin(a) * h / 2 * k;
            if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    } else {
        RoundRectPath(cr, -w / 2, -h / 2, w, h, r);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_restore(cr);
    // Shade in picture space: undo the rotation for the gradient.
    {
        cairo_save(cr);
        // Cairo keeps the path fixed on the page, so undoing the rotation only changes the space
        // the gradient and extents are measured in; the light stays upper left however the brick
        // is turned.
        cairo_rotate(cr, -angle);
        double x0, y0, x1, y1;
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        // R is half the larger side of the unrotated extents; for an unturned 11 x 6 mud brick R =
        // 5.5 and the gradient runs from (-3.3, -4.4) to (3.3, 4.4).
        const double R = 0.5 * std::max(x1 - x0, y1 - y0);
        cairo_pattern_t* p = LinearGradient(-R * 0.6, -R * 0.8, R * 0.6, R * 0.8,
                                            {{0.0, Lighten(col, 0.35)}, {0.5, col}, {1.0, Darken(col, 0.4)}});
        cairo_set_source(cr, p);
        // The path is kept so the outline below can stroke the same shape.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    SetSource(cr, Darken(col, 0.65));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Surface marks: straw in mud brick, strata in sandstone, speckles in granite.
    if (variant == 1) {
        // All three straw strokes build one path and are stroked together.
        for (int i = 0; i < 3; ++i) {
            const double x = rnd.Real(-w * 0.35, w * 0.25), y = rnd.Real(-h * 0.3, h * 0.3);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rnd.Real(1.5, 2.5), y + rnd.Real(-0.6, 0.6));
        }
        SetSource(cr, Hex(0xE8C880, 0.7));
        cairo_set_line_width(cr, 0.45);
        cairo_stroke(cr);
    } else if (variant == 2) {
        cairo_move_to(cr, -w * 0.42, -h * 0.05);
        cairo_line_to(cr, w * 0.42, h * 0.02);
        cairo_move_to(cr, -w * 0.4, h * 0.25);
        cairo_line_to(cr, w * 0.3, h * 0.28);
        SetSource(cr, Hex(0x9A6A30, 0.5));
        cairo_set_line_width(cr, 0.45);
        cairo_stroke(cr);
    } else if (variant == 3) {
        // Each speck is filled on its own so the dark and light colours can alternate.
        for (int i = 0; i < 6; ++i) {
            cairo_arc(cr, rnd.Real(-w * 0.35, w * 0.35), rnd.Real(-h * 0.35, h * 0.35), 0.35, 0, 2 * M_PI);
            SetSource(cr, i % 2 ? Hex(0x303030, 0.6) : Hex(0xF0F0F0, 0.6));
            cairo_fill(cr);
        }
    } else {
        cairo_move_to(cr, -w * 0.2, -h * 0.4);
        cairo_line_to(cr, -w * 0.05, -h * 0.05);
        cairo_line_to(cr, w * 0.15, h * 0.1);
        SetSource(cr, Hex(0x4A3828, 0.55));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    // Top-left highlight edge (in picture space).
    cairo_restore(cr);
}

void DrawBread(cairo_t* cr, double r, double bitten) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    // The threshold keeps bitten = 0 an intact loaf; any bite starts at 0.2r, and bitten 0.5 gives
    // a 0.65r bite centred just past the front edge.
    if (bitten > 0.01) {
        // Bites out of the front edge.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, r * 1.05, -r * 0.1, r * (0.2 + 0.9 * bitten), 0, -2 * M_PI);
    }
    // With even-odd, the bite circle overlapping the loaf becomes a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Shade(cr, Hex(0xD89A4A), 0.35, 0.5);
    // The fill rule is part of the context's state, so it is put back before the highlight is
    // filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_arc(cr, -r * 0.3, -r * 0.3, r * 0.3, 0, 2 * M_PI);
    SetSource(cr, Hex(0xFFE0A0, 0.5));
    cairo_fill(cr);
}

}  // namespace vantero::art::puppet
