// The campaign map: the painted old world map with the seven monuments, its pins, paths and
// arrow, the trophy shelf and trophies, the timeline, the legend photos and the information scroll.
#include "ArtJobs.h"
#include "ArtScene.h"
#include "ArtText.h"
#include "UiKitA.h"

#include "screens/UMapTables.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vantero::art {
namespace {

using uia::MonumentLook;
using uia::Pi;

// Zero-pads to two digits for the file names: Two(3) gives "03" and Two(12) gives "12". Values of
// 100 or more come out with three digits.
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Where things sit on the 800 x 600 map sheet: the game's own tables.
using map::MonumentPictures;
using map::MonumentPositions;
using map::PinPositions;
// Indexed by monument number minus one, so TimelineFill(m) expects m in 1..7.
constexpr std::array<uint32_t, 7> MonumentColour = {0xE0B050, 0x3A8FC0, 0xC0603A, 0x8A5AB0, 0x4E9A48, 0x3A5AB8, 0xD8D8D0};

// ---- The map sheet ----
struct Blob { double x, y, r; };

// Builds a land-versus-sea field by adding one Gaussian bump per blob, exp(-d²/r²). A bump is 1 at
// its centre and about 0.37 at distance r. Centred, scaled fBm noise then roughens the result.
// MapSheet treats 0.5 as the coastline. Example: ignoring noise and other blobs, a point 0.5·r
// from a 60-radius blob gets exp(-0.25) ≈ 0.78, which is land. A point at 1.2·r gets exp(-1.44) ≈
// 0.24, which is sea.
double LandField(const ValueNoise& n, double x, double y) {
    // Centres and radii are in 800 x 600 sheet units. Overlapping bumps add up, so close blobs
    // merge into one landmass instead of separate islands.
    static const Blob blobs[] = {{150, 262, 100}, {205, 378, 62}, {175, 330, 60}, {318, 302, 52}, {372, 318, 34},
                                 {62, 330, 44}, {88, 196, 62}, {150, 205, 50}, {255, 230, 40}, {60, 262, 40},
                                 {392, 452, 20}, {332, 210, 16}, {285, 430, 22},
                                 {452, 190, 42}, {10, 505, 46}, {452, 540, 34}};
    double f = 0;
    for (const Blob& b : blobs) {
        const double dx = x - b.x, dy = y - b.y;
        f += std::exp(-(dx * dx + dy * dy) / (b.r * b.r));
    }
    // Dividing by 70 sets the coast's wiggles to roughly 70 sheet units. Subtracting 0.5 centres
    // the noise so it moves the coast both in and out.
    return f + (n.Fbm(x / 70.0, y / 70.0, 4) - 0.5) * 0.9;
}

// Draws a compass rose. save/restore keeps the translation, line width and source from leaking
// into the drawing MapSheet does after it on the same context.
void DrawCompass(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_width(cr, 1.0);
    SetSource(cr, Hex(0x4A2A12, 0.8));
    cairo_arc(cr, 0, 0, r * 0.78, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * Pi);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // The angle starts at -π/2, so i = 0 points straight up, because y grows downwards. Even
        // points are full length r; the diagonal ones are 0.62·r.
        const double a = i * Pi / 4 - Pi / 2, len = i % 2 ? r * 0.62 : r;
        for (int side = 0; side < 2; ++side) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * std::cos(a), len * std::sin(a));
            // Each point is two triangles from the centre to the tip. Their bases sit ±0.35 rad
            // either side, at radius 0.2·r.
            const double b = a + (side ? 0.35 : -0.35);
            cairo_line_to(cr, r * 0.2 * std::cos(b), r * 0.2 * std::sin(b));
            cairo_close_path(cr);
            // One half is dark and the other pale, which gives each point a lit and a shaded side.
            // The dark half of the upward point (i == 0) is red instead.
            if (side) SetSource(cr, i == 0 ? Hex(0xA0301C) : Hex(0x4A2A12, 0.85));
            else SetSource(cr, Hex(0xF6E6C0, 0.9));
            cairo_fill_preserve(cr);
            SetSource(cr, Hex(0x4A2A12, 0.9));
            cairo_stroke(cr);
        }
    }
    cairo_arc(cr, 0, 0, r * 0.08, 0, 2 * Pi);
    SetSource(cr, palette::Gold);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a small sailing ship in local units around (x, y), scaled by s. save/restore keeps the
// transform local.
void DrawShip(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // The line width is divided by s, so after the scale the outline is still about one unit wide
    // on the sheet.
    cairo_set_line_width(cr, 1.0 / s * 1.0);
    cairo_move_to(cr, -16, 0);
    cairo_curve_to(cr, -10, 7, 10, 7, 17, -1);
    cairo_line_to(cr, -16, 0);
    SetSource(cr, Hex(0x6A3C1C, 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 1); cairo_line_to(cr, 0, -22);
    SetSource(cr, Hex(0x4A2A12));
    cairo_stroke(cr);
    cairo_move_to(cr, 1, -21); cairo_curve_to(cr, 12, -16, 12, -6, 1, -3); cairo_close_path(cr);
    cairo_move_to(cr, -1, -19); cairo_curve_to(cr, -10, -15, -10, -7, -1, -4); cairo_close_path(cr);
    SetSource(cr, Hex(0xF8EED6, 0.95));
    cairo_fill_preserve(cr);
    SetSource(cr, Hex(0x4A2A12, 0.8));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The 800 x 600 map sheet: old parchment, sea with ripple lines, land with hills, the monuments.
Canvas MapSheet(ArtContext& ctx) {
    // The sheet is always 800 x 600 whatever the game layout is. MapBackground decides where it
    // sits.
    const int W = 800, H = 600;
    Canvas c = ParchmentTexture(W, H, ctx.SubSeed("sheet"), 0.55);
    cairo_t* cr = c.Cr();
    // Map field (x 12..452, y 12..528).
    const int mx0 = 12, my0 = 12, mx1 = 452, my1 = 528;
    // The coast and the land tint use separate noises, so the shape of the land and its colouring
    // vary independently.
    ValueNoise coast(ctx.SubSeed("coast")), tint(ctx.SubSeed("tint"));
    uint32_t* px = c.Pixels();
    const int s = c.StridePixels(), d = c.Density();
    // The loop walks device pixels (Density per sheet unit). unit converts each pixel back to
    // sheet units, so LandField is sampled in the same coordinates as the hill placement below.
    // Example: with d = 2, pixel column 905 is x = 452.5.
    const double unit = 1.0 / d;
    for (int py = my0 * d; py < my1 * d; ++py)
        for (int pxl = mx0 * d; pxl < mx1 * d; ++pxl) {
            const double x = pxl * unit, y = py * unit;
            const double f = LandField(coast, x, y);
            uint32_t& p = px[py * s + pxl];
            // Reads the parchment pixel as ARGB32 and tints it in place, which keeps its texture
            // under the wash.
            double r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (f < 0.5) {  // sea: teal wash deepening away from the shore, ripple lines near it
                // depth is 0 at the coast (f = 0.5) and reaches 1 once f ≤ about 0.045. The teal
                // blend weight k therefore runs from 0.32 to 0.57. Example: f = 0.3 gives depth
                // 0.44 and k ≈ 0.43.
                const double depth = std::clamp((0.5 - f) * 2.2, 0.0, 1.0);
                const double k = 0.32 + 0.25 * depth;
                r = r * (1 - k) + 0x6E * k; g = g * (1 - k) + 0xA0 * k; b = b * (1 - k) + 0x9A * k;
                // Ripple bands repeat every 1/18 of f, and a line is drawn where the fractional
                // part is under 0.09. Example: f = 0.444 gives 1.008, whose fractional part 0.008
                // falls on a line. The f > 0.18 test keeps the ripples to water near the shore.
                const double ripple = std::fmod((0.5 - f) * 18.0, 1.0);
                if (f > 0.18 && ripple < 0.09) { r *= 0.82; g *= 0.86; b *= 0.86; }
            } else {  // land: warm ochre with green lowlands
                const double t = tint.Fbm(x / 50.0, y / 50.0, 3);
                const double k = 0.18;
                // The tint picks between ochre (t ≤ 0.35) and green (t ≥ 0.85), blending linearly
                // between them. The Rgba channels are multiplied by 255 to match the 0..255 pixel
                // channels.
                const Rgba land = Mix(Hex(0xD8B878), Hex(0xA8B070), std::clamp((t - 0.35) * 2.0, 0.0, 1.0));
                r = r * (1 - k) + land.r * 255 * k; g = g * (1 - k) + land.g * 255 * k; b = b * (1 - k) + land.b * 255 * k;
            }
            // The coast band |f − 0.5| < 0.028 is darkened strongly. Because of the else, the
            // shore shade only covers land from f = 0.528 to 0.56.
            if (std::abs(f - 0.5) < 0.028) { r *= 0.42; g *= 0.34; b *= 0.28; }        // coast line
            else if (f > 0.5 && f < 0.56) { r *= 0.93; g *= 0.9; b *= 0.86; }           // shore shade
            // Channels are clamped before packing, and alpha is forced to 255, so the map field
            // stays opaque.
            p = 0xFF000000u | (uint32_t(std::clamp(r, 0.0, 255.0)) << 16) | (uint32_t(std::clamp(g, 0.0, 255.0)) << 8) |
                uint32_t(std::clamp(b, 0.0, 255.0));
        }
    // Marks the directly written pixels as changed before cairo draws hills, vignettes and frames
    // over them.
    c.MarkDirty();
    // Hills and small woods on the land, away from the pins and labels.
    ArtRandom& rnd = ctx.Random();
    // Rejects spots too close to places on the map: within 24 of a pin or 26 of a monument
    // position, each offset by 7 to reach the pin head's centre (Pin draws its head at 7, 7).
    // Spots inside a monument vignette's circle are rejected too. Requiring y > 175 keeps features
    // below the trophy shelf, which ends at y 162. Even the tallest hill (9 · 1.2 ≈ 11) drawn at y
    // 176 tops out at 165.
    auto clearOfPlaces = [&](double x, double y) {
        for (int i = 0; i < 7; ++i) {
            if (std::hypot(x - PinPositions[i].X - 7, y - PinPositions[i].Y - 7) < 24) return false;
            if (std::hypot(x - MonumentPositions[i].X - 7, y - MonumentPositions[i].Y - 7) < 26) return false;
        }
        for (const map::TMapPicture& p : MonumentPictures)
            if (std::hypot(x - p.Foot.X, y - p.Foot.Y + p.Width * 0.4) < p.Width * 0.6 + 8) return false;
        return y > 175;
    };
    cairo_set_line_width(cr, 1.0);
    // There are 260 attempts, and rejected spots are simply skipped, so fewer features appear.
    // Both random coordinates are drawn before any test, so every attempt consumes the same two
    // values.
    for (int i = 0; i < 260; ++i) {
        const double x = rnd.Real(mx0 + 10, mx1 - 10), y = rnd.Real(my0 + 10, my1 - 10);
        // The 0.62 threshold, above the coast at 0.5 and the shore shade up to 0.56, keeps hills
        // and woods off the shoreline.
        if (LandField(coast, x, y) < 0.62 || !clearOfPlaces(x, y)) continue;
        // The same tint noise as the land colour is sampled, so woods (tint ≥ 0.5) gather in the
        // greener lowlands and hills in the ochre parts.
        const bool hill = tint.Fbm(x / 50.0, y / 50.0, 3) < 0.5;
        if (hill) {
            // Each hill is 10 to 18 units wide with a height of 0.8 to 1.2 times its half width. A
            // translucent fill shades it, and an ink stroke then outlines the peak.
            const double hw = rnd.Real(5, 9), hh = hw * rnd.Real(0.8, 1.2);
            cairo_move_to(cr, x - hw, y); cairo_line_to(cr, x, y - hh); cairo_line_to(cr, x + hw, y);
            SetSource(cr, Hex(0x8A6A44, 0.35));
            cairo_line_to(cr, x, y - hh); cairo_close_path(cr);
            cairo_move_to(cr, x, y - hh); cairo_line_to(cr, x + hw, y); cairo_line_to(cr, x + hw * 0.2, y); cairo_close_path(cr);
            cairo_fill(cr);
            cairo_move_to(cr, x - hw, y); cairo_line_to(cr, x, y - hh); cairo_line_to(cr, x + hw, y);
            SetSource(cr, Hex(0x4A2A12, 0.75));
            cairo_stroke(cr);
        } else {
            // Each small wood is three tree crowns 4 units apart, with the middle one set 2 units
            // lower.
            for (int t = 0; t < 3; ++t) {
                const double tx = x + t * 4 - 4, ty = y + (t % 2) * 2;
                cairo_arc(cr, tx, ty - 4, 3, 0, 2 * Pi);
                SetSource(cr, Hex(0x5E7A36, 0.7));
                cairo_fill_preserve(cr);
                SetSource(cr, Hex(0x2E3A16, 0.7));
                cairo_stroke(cr);
            }
        }
    }
    // Monument vignettes standing on their pins, where the map has room for them.
    for (const map::TMapPicture& p : MonumentPictures) {
        // Each monument is drawn into a 64 x 64 canvas with its base exactly at the canvas centre:
        // the top is at 32 − 0.8·sz and the height is 0.8·sz. Painting the canvas at Foot − 32
        // therefore stands the monument on its foot point. A Width above 64 would be cropped.
        const double sz = p.Width;
        Canvas v(64, 64);
        uia::DrawMonument(v, p.Monument, 32 - sz / 2, 32 - sz * 0.8, sz, sz * 0.8, MonumentLook::Colour);
        DropShadow(c, v, p.Foot.X - 32, p.Foot.Y - 32, 3, 2, 2, Hex(0x2A1404, 0.45));
        c.Paint(v, p.Foot.X - 32, p.Foot.Y - 32);
    }
    // The ships and the compass are drawn at fixed sheet coordinates inside the map field.
    DrawShip(cr, 330, 470, 1.2);
    DrawShip(cr, 240, 500, 0.9);
    DrawCompass(cr, 395, 485, 34);
    // The trophy shelf: a dark wooden board across the top of the map.
    {
        // The shelf spans x 28..450 and y 84..162, inside the map field (12..452). clearOfPlaces'
        // y > 175 test is set against its bottom edge.
        const int sx = 28, sy = 84, sw = 422, sh = 78;
        Canvas board = uia::StoneSlab(sw, sh, ctx.SubSeed("shelf"), Hex(0x7A4E2A), 8, true);
        NoiseShade(board, ValueNoise(ctx.SubSeed("grain"), 0, 0), 6.0, 0.25, 2);
        DropShadow(c, board, sx, sy, 3, 5, 6, Hex(0x140800, 0.6));
        c.Paint(board, sx, sy);
    }
    // Ink frame around the map and around the sheet.
    SetSource(cr, Hex(0x4A2A12, 0.9));
    cairo_set_line_width(cr, 2.0);
    // Draws a 2-unit rule along the map field's edge and a thin rule 4 units outside it, forming a
    // double frame.
    cairo_rectangle(cr, mx0, my0, mx1 - mx0, my1 - my0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, mx0 - 4, my0 - 4, mx1 - mx0 + 8, my1 - my0 + 8);
    cairo_stroke(cr);
    // The legend panel on the right: a pale cartouche behind the title and the legend text.
    {
        // The cartouche spans x 522..794 and y 170..334. A rule at y 208 has a gold dot at its
        // middle, x 658.
        const double x = 522, y = 170, w = 272, h = 164;
        RoundRectPath(cr, x, y, w, h, 10);
        SetSource(cr, Hex(0xFFF6DC, 0.42));
        cairo_fill_preserve(cr);
        SetSource(cr, Hex(0x6A4020, 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 30, 208); cairo_line_to(cr, x + w - 30, 208);
        cairo_stroke(cr);
        cairo_arc(cr, x + w / 2, 208, 3, 0, 2 * Pi);
        SetSource(cr, Hex(0x9C6A1C));
        cairo_fill(cr);
    }
    // Frame of the photo.
    SetSource(cr, Hex(0x2A1606, 0.35));
    // 251 x 156 is the 245 x 150 legend picture plus 6 in each dimension.
    cairo_rectangle(cr, 527, 17, 251, 156);
    cairo_fill(cr);
    // The vignette and grain come last, so they cover everything drawn on the sheet, including the
    // shelf and panels.
    Vignette(c, 0.25, 0.7);
    Grain(c, ctx.SubSeed("g"), 0.03);
    return c;
}

// The background: the map sheet, at 1280 x 720 lying on a wooden desk at (MapDX, MapDY).
Canvas MapBackground(ArtContext& ctx) {
    // MapDX and MapDY give where the 800 x 600 sheet sits in the game's layout.
    const int W = ctx.GameWidth(), H = ctx.GameHeight();
    const int dx = ctx.Values().Int("MapDX"), dy = ctx.Values().Int("MapDY");
    Canvas sheet = MapSheet(ctx);
    // In the 800 x 600 layout with no offset, the sheet is the whole background and no desk is
    // drawn.
    if (W == 800 && H == 600 && dx == 0 && dy == 0) return sheet;
    Canvas c(W, H);
    Canvas wood = StoneTexture(W, H, ctx.SubSeed("desk"), Hex(0x6A3E1E), 90.0);
    {  // long wood grain streaks
        ValueNoise n(ctx.SubSeed("streak"));
        uint32_t* px = wood.Pixels();
        const int s = wood.StridePixels();
        const double unit = 1.0 / wood.Density();
        for (int y = 0; y < wood.PixelHeight(); ++y)
            for (int x = 0; x < wood.PixelWidth(); ++x) {
                // The noise is stretched 260 units along x but only 9 along y, so the brightness
                // variations become long horizontal grain streaks. Each pixel's channels are
                // multiplied by g.
                const double g = 0.82 + 0.3 * n.Fbm(x * unit / 260.0, y * unit / 9.0, 3);
                uint32_t& p = px[y * s + x];
                // Takes one 8-bit channel at the given shift, scales it by g, clamps it to 0..255
                // and shifts it back. Alpha is forced to opaque.
                const auto ch = [&](int sh) { return uint32_t(std::clamp(((p >> sh) & 255) * g, 0.0, 255.0)) << sh; };
                p = 0xFF000000u | ch(16) | ch(8) | ch(0);
            }
        wood.MarkDirty();
    }
    c.Paint(wood, 0, 0);
    Vignette(c, 0.55, 0.45);
    // An opaque white rectangle the size of the sheet exists only to cast the sheet's shadow at
    // (dx, dy). The sheet is painted over it straight after.
    Canvas shape(800, 600);
    cairo_set_source_rgb(shape.Cr(), 1, 1, 1);
    cairo_paint(shape.Cr());
    DropShadow(c, shape, dx, dy, 6, 10, 16, Hex(0x0A0400, 0.75));
    c.Paint(sheet, dx, dy);
    return c;
}

// ---- Small map pieces ----
Canvas Pin(int colour, int monument) {
    // colour selects the pin head (0..2, in the same order as the RedPin, YellowPin, GreenPin
    // names at registration). monument is printed on the head.
    static const uint32_t heads[3] = {0xC8322A, 0xF2C23A, 0x3E9A48};
    Canvas c(16, 16);
    cairo_t* cr = c.Cr();
    const Rgba head = Hex(heads[colour]);
    // The dark disc 1.5 units down and right of the head is its shadow. The radial fill is centred
    // up and left of the head, which puts the highlight there.
    cairo_arc(cr, 8.5, 9.5, 6, 0, 2 * Pi);
    SetSource(cr, Hex(0x1A0A02, 0.45));
    cairo_fill(cr);
    cairo_arc(cr, 7, 7, 6.2, 0, 2 * Pi);
    FillRadial(cr, 5, 4.6, 0.5, 7.5, {{0, Lighten(head, 0.7)}, {0.35, head}, {1, Darken(head, 0.5)}});
    cairo_arc(cr, 7, 7, 6.2, 0, 2 * Pi);
    SetSource(cr, Hex(0x2A1404, 0.9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    TextStyle t;
    t.Family = fonts::Body;
    t.Size = 8.5;
    t.Bold = true;
    // The numbers are dark on the yellow head (colour 1) and pale on the others, so they contrast
    // with the head.
    t.FillTop = t.FillBottom = colour == 1 ? Hex(0x4A2A06) : Hex(0xFFF6E0);
    DrawTextInBox(c, std::to_string(monument), t, 2, 2, 10, 10);
    return c;
}

// k is 1-based, so Paths()[k − 1] must exist and have at least one point. The points are used as
// canvas coordinates unchanged. The canvas reaches 5 past the largest x and y, and is at least 12
// x 12.
Canvas PathPicture(int k) {
    std::vector<std::pair<int, int>> pts;
    for (const map::TMapPoint& p : map::Paths()[k - 1].Points) pts.emplace_back(p.X, p.Y);
    int w = 0, h = 0;
    for (auto& p : pts) { w = std::max(w, p.first + 5); h = std::max(h, p.second + 5); }
    w = std::max(w, 12); h = std::max(h, 12);
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // Turns the points into a smooth curve through every point, using Catmull-Rom-style control
    // points p1 + (p2 − p0)/6 and p2 − (p3 − p1)/6. Neighbours are clamped at the ends. Example:
    // for (0,0), (10,0), (20,10), the first segment's controls are (1.67, 0) and (6.67, −1.67).
    auto trace = [&]() {
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) {
            const auto& p0 = pts[i > 1 ? i - 2 : 0];
            const auto& p1 = pts[i - 1];
            const auto& p2 = pts[i];
            const auto& p3 = pts[std::min(i + 1, pts.size() - 1)];
            cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6.0, p1.second + (p2.second - p0.second) / 6.0,
                           p2.first - (p3.first - p1.first) / 6.0, p2.second - (p3.second - p1.second) / 6.0, p2.first, p2.second);
        }
    };
    const double dash[2] = {5.0, 3.5};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is traced twice because cairo_stroke consumes it. The dash set for the first stroke
    // stays in effect for the second. With round caps, the 4.2-wide pale dashes grow 2.1 at each
    // end and close the 3.5 gaps into a continuous halo. The 2.4-wide red dashes grow 1.2 at each
    // end and keep gaps of 1.1.
    trace();
    SetSource(cr, Hex(0xFFF4DC, 0.7));
    cairo_set_line_width(cr, 4.2);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    trace();
    SetSource(cr, Hex(0xA0261A));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    return c;
}

// Makes 72 frames of 5° each, one full turn. Frame 0 points along +x. Pass 0 strokes a 3-unit pale
// halo, and pass 1 fills the arrow over its inner half, leaving about 1.5 units of halo outside,
// then redraws the shape for a thin dark outline.
Sequence ArrowSequence() {
    Sequence s;
    for (int f = 0; f < 72; ++f) {
        Canvas c(24, 24);
        cairo_t* cr = c.Cr();
        cairo_translate(cr, 12, 12);
        cairo_rotate(cr, f * 5.0 * Pi / 180.0);  // y points down: positive turns clockwise on screen
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, 10, 0);
            cairo_line_to(cr, -7, -7);
            cairo_line_to(cr, -3, 0);
            cairo_line_to(cr, -7, 7);
            cairo_close_path(cr);
            if (pass == 0) {
                SetSource(cr, Hex(0xFFF4DC, 0.9));
                cairo_set_line_width(cr, 3.0);
                cairo_stroke(cr);
            } else {
                FillLinear(cr, 0, -7, 0, 7, {{0, Hex(0xE8503A)}, {1, Hex(0x7A1A10)}});
                cairo_move_to(cr, 10, 0); cairo_line_to(cr, -7, -7); cairo_line_to(cr, -3, 0); cairo_line_to(cr, -7, 7); cairo_close_path(cr);
                SetSource(cr, Hex(0x3A0A04));
                cairo_set_line_width(cr, 1.0);
                cairo_stroke(cr);
            }
        }
        s.Frames.push_back(std::move(c));
    }
    return s;
}

Sequence SelectionSequence() {
    Sequence s;
    for (int f = 0; f < 10; ++f) {
        Canvas c(60, 60);
        cairo_t* cr = c.Cr();
        // The pulse runs one sine cycle over the 10 frames. The three arcs, 120° apart, turn by
        // t·120°, so the arrangement after frame 9 meets frame 0 again and the loop is seamless.
        const double t = f / 10.0, pulse = 0.5 + 0.5 * std::sin(t * 2 * Pi);
        cairo_arc(cr, 30, 30, 29, 0, 2 * Pi);
        FillRadial(cr, 30, 30, 8, 29, {{0, Hex(0xFFD870, 0.0)}, {0.55, Hex(0xFFD870, 0.25 + 0.25 * pulse)}, {0.75, Hex(0xFFB040, 0.12)}, {1, Hex(0xFF9020, 0)}});
        cairo_set_line_width(cr, 2.2);
        for (int k = 0; k < 3; ++k) {
            const double a = t * 2 * Pi / 3 + k * 2 * Pi / 3;
            cairo_arc(cr, 30, 30, 19 + pulse * 2, a, a + 1.3);
            SetSource(cr, Hex(0xFFF0B0, 0.85));
            cairo_stroke(cr);
        }
        // Placed on black through OnBlack, the same way as the other glow sequences.
        s.Frames.push_back(uia::OnBlack(c));
    }
    return s;
}

// A gold statuette of the monument on a marble pedestal (150 x 185).
Canvas Trophy(ArtContext& ctx, int m) {
    // The layout is bottom up. The pedestal slab spans y 138..182. The gold plaque (x 40..110, y
    // 150..170) carries the Roman numeral. The plinth spans y 128..140. The statuette fills x
    // 14..136 and y 22..128, so its base sits on the plinth's top edge. m must be 1..7 for the
    // numeral table.
    Canvas c(150, 185);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 75, 80, 62, 0, 2 * Pi);
    FillRadial(cr, 75, 80, 5, 62, {{0, Hex(0xFFF0B0, 0.55)}, {1, Hex(0xFFE0A0, 0)}});
    // Pedestal.
    Canvas ped = uia::StoneSlab(120, 44, ctx.SubSeed("ped"), Hex(0x2E5A48), 5, true);
    DropShadow(c, ped, 15, 138, 2, 3, 3, Hex(0x0A0400, 0.6));
    c.Paint(ped, 15, 138);
    RoundRectPath(cr, 40, 150, 70, 20, 3);
    FillLinear(cr, 0, 150, 0, 170, {{0, palette::GoldLight}, {0.5, palette::Gold}, {1, palette::GoldDark}});
    SetSource(cr, Hex(0x5A3808));
    cairo_set_line_width(cr, 0.8);
    RoundRectPath(cr, 40, 150, 70, 20, 3);
    cairo_stroke(cr);
    TextStyle roman = uia::InkText(13);
    static const char* const numerals[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    DrawTextInBox(c, numerals[m - 1], roman, 42, 150, 66, 20);
    // Plinth and statuette.
    RoundRectPath(cr, 22, 128, 106, 12, 3);
    FillLinear(cr, 22, 0, 128, 0, {{0, palette::GoldLight}, {0.5, palette::Gold}, {1, palette::GoldDark}});
    Canvas statue(150, 185);
    uia::DrawMonument(statue, m, 14, 22, 122, 106, MonumentLook::Gold);
    DropShadow(c, statue, 0, 0, 2, 2, 2.5, Hex(0x2A1404, 0.55));
    c.Paint(statue, 0, 0);
    return c;
}

Canvas SmallTrophy(ArtContext& ctx, int m) {
    Canvas big = Trophy(ctx, m);
    Canvas c(44, 54);
    // The scale 54/185 ≈ 0.292 fits the full trophy height into 54. The width shrinks to about
    // 43.8, centred in 44 with an offset of about 0.11.
    const double k = 54.0 / 185.0;
    c.PaintScaled(big, (44 - 150 * k) / 2, 0, k, k);
    return c;
}

Sequence TrophyBlink() {
    Sequence s;
    for (int f = 0; f < 10; ++f) {
        Canvas c(48, 54);
        cairo_t* cr = c.Cr();
        // Dividing by 9 makes t run from 0 to 1 inclusive. The gleam's y runs from 46 up to 10,
        // and sin(tπ) brightens it in the middle frames and makes it nearly invisible at both
        // ends.
        const double t = f / 9.0;
        // A gleam runs up the trophy and a star sparkles at its peak.
        const double y = 46 - t * 36;
        cairo_rectangle(cr, 0, 0, 48, 54);
        FillLinear(cr, 0, y - 8, 0, y + 8, {{0, Hex(0xFFE8A0, 0)}, {0.5, Hex(0xFFE8A0, 0.35 * std::sin(t * Pi))}, {1, Hex(0xFFE8A0, 0)}});
        const double a = std::sin(t * Pi);
        const double sx = 22 + 6 * std::sin(t * 5), sy = y;
        for (int arm = 0; arm < 4; ++arm) {
            cairo_save(cr);
            cairo_translate(cr, sx, sy);
            cairo_rotate(cr, arm * Pi / 2 + t);
            cairo_move_to(cr, 0, -1.6); cairo_line_to(cr, 12 * a, 0); cairo_line_to(cr, 0, 1.6); cairo_close_path(cr);
            SetSource(cr, Hex(0xFFFFFF, 0.9 * a));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // The +0.1 keeps the radius above zero on frame 0, where a is zero.
        cairo_arc(cr, sx, sy, 5 * a + 0.1, 0, 2 * Pi);
        FillRadial(cr, sx, sy, 0, 5 * a + 0.1, {{0, Hex(0xFFFFFF, a)}, {1, Hex(0xFFE0A0, 0)}});
        s.Frames.push_back(uia::OnBlack(c));
    }
    return s;
}

Canvas TrophyRing(ArtContext& ctx) {
    Canvas c(56, 64);
    cairo_t* cr = c.Cr();
    // The niche shape is a rectangle with a round top: the arc from π to 2π passes over the top,
    // because y points down. It is shrunk by inset on every side.
    auto niche = [&](cairo_t* k, double inset) {
        cairo_move_to(k, inset, 64 - inset);
        cairo_line_to(k, inset, 28);
        cairo_arc(k, 28, 28, 28 - inset, Pi, 2 * Pi);
        cairo_line_to(k, 56 - inset, 64 - inset);
        cairo_close_path(k);
    };
    Canvas frame = uia::ShapeOf(56, 64, [&](cairo_t* k) { niche(k, 0.5); });
    Canvas stone = MaskWith(StoneTexture(56, 64, ctx.SubSeed("ring"), Hex(0xC9A870), 16), frame);
    Bevel(stone, 2.5);
    c.Paint(stone, 0, 0);
    // The inner niche is traced once for the dark fill and again for the gold outline.
    niche(cr, 5);
    FillLinear(cr, 0, 5, 0, 60, {{0, Hex(0x2A1A0E)}, {0.6, Hex(0x4A3020)}, {1, Hex(0x6A4A30)}});
    niche(cr, 5);
    SetSource(cr, palette::GoldDark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c;
}

Sequence TrophyRibbon() {
    // Each frame uses one of these three colours, with f + 1 small stars.
    static const uint32_t cols[3] = {0xB0602A, 0xC8CCD2, 0xF2C14E};
    Sequence s;
    for (int f = 0; f < 3; ++f) {
        Canvas c(30, 30);
        cairo_t* cr = c.Cr();
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 15 + side * 2, 15);
            cairo_line_to(cr, 15 + side * 9, 29);
            cairo_line_to(cr, 15 + side * 5, 26);
            cairo_line_to(cr, 15 + side * 3, 29);
            cairo_line_to(cr, 15 + side * 0, 16);
            cairo_close_path(cr);
            SetSource(cr, Hex(0xA02020));
            cairo_fill(cr);
        }
        StarPath(cr, 15, 12, 11, 8.5, 12, 0);
        FillRadial(cr, 12, 9, 1, 12, {{0, Lighten(Hex(cols[f]), 0.6)}, {0.5, Hex(cols[f])}, {1, Darken(Hex(cols[f]), 0.45)}});
        cairo_arc(cr, 15, 12, 6.5, 0, 2 * Pi);
        SetSource(cr, Hex(0xA02020));
        cairo_fill(cr);
        for (int k = 0; k <= f; ++k) {
            // The small stars are centred on x 15. Example: for f = 2, the offsets (k − 1)·4.2 put
            // them at 10.8, 15 and 19.2.
            StarPath(cr, 15 + (k - f * 0.5) * 4.2, 12, 2.6, 1.1, 5, -Pi / 2);
            SetSource(cr, Hex(0xFFF0C0));
            cairo_fill(cr);
        }
        s.Frames.push_back(std::move(c));
    }
    return s;
}

// The timeline: a bronze-framed measuring channel (40 x 540), fill column at x 5..35, bottom 527.
Canvas Timeline(ArtContext& ctx) {
    // The frame slab surrounds a recessed channel at x 5..35 and y 3..527.
    Canvas c(40, 540);
    cairo_t* cr = c.Cr();
    Canvas frame = uia::StoneSlab(40, 540, ctx.SubSeed("tl"), Hex(0x8C5A2B), 6, true);
    c.Paint(frame, 0, 0);
    cairo_rectangle(cr, 5, 3, 30, 524);
    FillLinear(cr, 5, 0, 35, 0, {{0, Hex(0x4A3420)}, {0.45, Hex(0x8A7050)}, {1, Hex(0x3A2818)}});
    cairo_set_line_width(cr, 1.0);
    // Ticks go every 10 units up from y 527 (527, 517, … 7) on both sides. Every fifth tick (527,
    // 477, … 27) is major and reaches the channel edge. The +0.5 centres the 1-unit lines on pixel
    // rows, and all ticks are stroked at once at the end.
    for (int y = 527; y > 5; y -= 10) {
        const bool major = (527 - y) % 50 == 0;
        cairo_move_to(cr, 1.5, y + 0.5);
        cairo_line_to(cr, major ? 5 : 3.5, y + 0.5);
        cairo_move_to(cr, 38.5, y + 0.5);
        cairo_line_to(cr, major ? 35 : 36.5, y + 0.5);
    }
    SetSource(cr, Hex(0xFFE8A8, 0.75));
    cairo_stroke(cr);
    return c;
}

// The fill is 30 wide and 527 tall, matching the timeline's channel width and its bottom at 527. m
// must be 1..7.
Canvas TimelineFill(int m) {
    Canvas c(30, 527);
    cairo_t* cr = c.Cr();
    const Rgba col = Hex(MonumentColour[m - 1]);
    cairo_rectangle(cr, 0, 0, 30, 527);
    FillLinear(cr, 0, 0, 30, 0, {{0, Darken(col, 0.35)}, {0.3, Lighten(col, 0.35)}, {0.55, col}, {1, Darken(col, 0.5)}});
    // Stone courses every ten pixels.
    SetSource(cr, Hex(0x000000, 0.18));
    // Dark one-unit courses are drawn at y 9, 19, … 519, all gathered into a single fill.
    for (int y = 9; y < 527; y += 10) cairo_rectangle(cr, 0, y, 30, 1);
    cairo_fill(cr);
    return c;
}

Canvas Indicator() {
    Canvas c(40, 12);
    cairo_t* cr = c.Cr();
    // Traces a rightward pointer with its tip at x 39.5 and a notch at x 5 in its tail. The shape
    // is traced again for the outline.
    cairo_move_to(cr, 0.5, 1); cairo_line_to(cr, 30, 1); cairo_line_to(cr, 39.5, 6); cairo_line_to(cr, 30, 11);
    cairo_line_to(cr, 0.5, 11); cairo_line_to(cr, 5, 6); cairo_close_path(cr);
    FillLinear(cr, 0, 1, 0, 11, {{0, palette::GoldLight}, {0.5, palette::Gold}, {1, palette::GoldDark}});
    cairo_move_to(cr, 0.5, 1); cairo_line_to(cr, 30, 1); cairo_line_to(cr, 39.5, 6); cairo_line_to(cr, 30, 11);
    cairo_line_to(cr, 0.5, 11); cairo_line_to(cr, 5, 6); cairo_close_path(cr);
    SetSource(cr, Hex(0x3A1C04));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    return c;
}

Canvas PassMark(int n) {
    Canvas c(30, 12);
    cairo_t* cr = c.Cr();
    RoundRectPath(cr, 0.5, 0.5, 29, 11, 3);
    FillLinear(cr, 0, 0, 0, 12, {{0, Hex(0xF0E0C0)}, {1, Hex(0xB8A078)}});
    RoundRectPath(cr, 0.5, 0.5, 29, 11, 3);
    SetSource(cr, Hex(0x4A2A12));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // n must be 1..3.
    static const char* const numerals[3] = {"I", "II", "III"};
    TextStyle t = uia::InkText(10);
    t.OutlineWidth = 0;
    DrawTextInBox(c, numerals[n - 1], t, 2, 0, 26, 12);
    return c;
}

Sequence Percents() {
    Sequence s;
    for (int f = 0; f < 8; ++f) {
        Canvas c(44, 24);
        cairo_t* cr = c.Cr();
        EllipsePath(cr, 22, 12, 20, 10.5);
        SetSource(cr, f == 7 ? Hex(0x3E8A40, 0.85) : Hex(0x8A2A1A, 0.85));
        cairo_fill_preserve(cr);
        SetSource(cr, Hex(0x2A1404));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        TextStyle t;
        t.Family = fonts::Body;
        t.Size = 13;
        t.Bold = true;
        t.FillTop = Hex(0xFFF8E0);
        t.FillBottom = Hex(0xF2D8A0);
        t.OutlineWidth = 1.0;
        t.Outline = Hex(0x2A1004, 0.8);
        // Frame f shows round(f·100/7)%, giving 0, 14, 29, 43, 57, 71, 86 and 100. Example: f = 3
        // gives 42.86, which rounds to 43. Only the last frame, 100 %, is green.
        DrawTextInBox(c, std::to_string(int(std::lround(f * 100.0 / 7))) + "%", t, 3, 2, 38, 20);
        s.Frames.push_back(std::move(c));
    }
    return s;
}

// A painted view of the monument in its landscape, in a gilded frame (245 x 150).
Canvas LegendPicture(ArtContext& ctx, int m) {
    // The view is the 233 x 138 area inside a 6-unit frame.
    const int W = 245, H = 150, F = 6;
    Canvas c(W, H);
    Canvas view(W - 2 * F, H - 2 * F);
    const int vw = view.Width(), vh = view.Height();
    DrawSky(view, ctx.SubSeed("sky"), vw * 0.2, vh * 0.15);
    static const uint32_t ground[7] = {0xD8B070, 0x6E9A5A, 0xB89060, 0x9A8A78, 0x5E8A48, 0x7A9A6A, 0x6E8A4E};
    // Example for m = 1: the horizon falls at 102.1, the monument is 85.6 high and 124.1 wide, and
    // it is placed at x 66.1, y 24.6.
    const double horizon = vh * 0.74;
    DrawHills(view, ctx.SubSeed("hills"), horizon - 8, 10, m == 2 ? Hex(0x7AA0B0) : Hex(0xB09878), 0.8);
    cairo_t* cr = view.Cr();
    cairo_rectangle(cr, 0, horizon, vw, vh - horizon);
    // Monuments 2, 5 and 6 stand behind water. They get a blue foreground and a reflection, and
    // their base sits 2 below the horizon instead of 8.
    if (m == 2 || m == 5 || m == 6) {  // water: sea, moat or river in front
        FillLinear(cr, 0, horizon, 0, vh, {{0, Hex(0x5A9AB8)}, {1, Hex(0x2E5E7A)}});
    } else {
        const Rgba g = Hex(ground[m - 1]);
        FillLinear(cr, 0, horizon, 0, vh, {{0, Lighten(g, 0.1)}, {1, Darken(g, 0.3)}});
    }
    // Monuments 6 and 7 use a narrow 0.9 aspect and the others a wide 1.45. The monument is
    // centred at 55 % of the width.
    const double mh = vh * 0.62, mw = mh * (m == 6 || m == 7 ? 0.9 : 1.45);
    const double mx = vw * 0.55 - mw / 2, my = horizon + (m == 2 || m == 5 || m == 6 ? 2 : 8) - mh;
    Canvas mon(vw, vh);
    uia::DrawMonument(mon, m, mx, my, mw, mh, MonumentLook::Colour);
    DropShadow(view, mon, 0, 0, 6, 2, 4, Hex(0x1A0E04, 0.4));
    view.Paint(mon, 0, 0);
    if (m == 2 || m == 5 || m == 6) {  // reflection
        Canvas refl(vw, vh);
        cairo_t* rc = refl.Cr();
        // The translate-and-flip maps y to 2(horizon + 2) − y, mirroring the monument about its
        // water base line. It is painted at 30 % alpha.
        cairo_translate(rc, 0, 2 * (horizon + 2));
        cairo_scale(rc, 1, -1);
        cairo_set_source_surface(rc, mon.Surface(), 0, 0);
        cairo_paint_with_alpha(rc, 0.3);
        cairo_identity_matrix(rc);
        // DEST_IN with an opaque rectangle is unbounded in cairo. It keeps the reflection only
        // below the horizon and clears everything above it.
        cairo_set_operator(rc, CAIRO_OPERATOR_DEST_IN);
        cairo_rectangle(rc, 0, horizon, vw, vh - horizon);
        cairo_set_source_rgb(rc, 0, 0, 0);
        cairo_fill(rc);
        view.Paint(refl, 0, 0);
    }
    // Monuments 1 and 3 get a palm at the left of the view.
    if (m == 1 || m == 3) DrawPalm(view, ctx.SubSeed("palm"), vw * 0.1, vh, vh * 0.7, 8);
    Vignette(view, 0.35, 0.5);
    Grain(view, ctx.SubSeed("grain"), 0.025);
    c.Paint(view, F, F);
    uia::GoldFrame(c, F, F, vw, vh, F);
    return c;
}

// The information scroll unrolling downwards (frame 0 rolled up, frame 13 open), 260 x 200.
Sequence NfoScroll(ArtContext& ctx) {
    // Frame f opens (H − 2·rod)·f/13 units of paper, from 0 to 168. At frame 13 the lower rod
    // spans y 184..200, the canvas's bottom edge. Example: f = 6 opens 77.5.
    const int W = 260, H = 200, rod = 16;
    Canvas paper = ParchmentTexture(W - 24, H, ctx.SubSeed("paper"), 0.35);
    auto drawRod = [&](Canvas& c, double y) {
        cairo_t* cr = c.Cr();
        RoundRectPath(cr, 4, y, W - 8, rod, rod / 2.0);
        FillLinear(cr, 0, y, 0, y + rod, {{0, Hex(0xF2DDB0)}, {0.35, Hex(0xE2C48E)}, {0.8, Hex(0x9A7A4E)}, {1, Hex(0x6A4E2E)}});
        for (double x : {0.0, double(W - 12)}) {
            RoundRectPath(cr, x, y + 1, 12, rod - 2, 4);
            FillLinear(cr, 0, y, 0, y + rod, {{0, palette::GoldLight}, {0.5, palette::Gold}, {1, palette::GoldDark}});
        }
    };
    Sequence s;
    for (int f = 0; f < 14; ++f) {
        Canvas c(W, H);
        const double open = (H - 2 * rod) * f / 13.0;
        // Frame 0 has no visible paper, so it only draws the two rods stacked at y 0 and 16.
        if (open > 0.5) {
            Canvas sheet = paper.Crop(0, 0, W - 24, int(std::ceil(open)) + 4);
            Canvas shape(W, H);
            // The shadow shape and the edge shading run from the middle of the top rod (y 8) to
            // the middle of the bottom rod (8 + open + rod).
            cairo_rectangle(shape.Cr(), 12, rod * 0.5, W - 24, open + rod);
            cairo_set_source_rgb(shape.Cr(), 1, 1, 1);
            cairo_fill(shape.Cr());
            DropShadow(c, shape, 0, 0, 3, 4, 5, Hex(0x140800, 0.5));
            c.Paint(sheet, 12, rod * 0.5);
            cairo_t* cr = c.Cr();
            cairo_rectangle(cr, 12, rod * 0.5, W - 24, open + rod);
            // Darkens the outer 8 % at the left and right to suggest the paper curving at its
            // edges.
            FillLinear(cr, 12, 0, W - 12, 0, {{0, Hex(0x5A3A18, 0.3)}, {0.08, Hex(0x5A3A18, 0)}, {0.92, Hex(0x5A3A18, 0)}, {1, Hex(0x5A3A18, 0.3)}});
        }
        // The rods are drawn after the paper so they cover its top and bottom edges.
        drawRod(c, 0);
        drawRod(c, rod + open);
        s.Frames.push_back(std::move(c));
    }
    return s;
}

// Ink sketch of the monument for the scroll (180 x 120): under construction (1) or built (2).
Canvas ScrollPicture(int m, int stage) {
    Canvas c(180, 120);
    cairo_t* cr = c.Cr();
    EllipsePath(cr, 90, 60, 88, 58);
    FillRadial(cr, 90, 60, 10, 88, {{0, Hex(0xE8D0A0, 0.5)}, {1, Hex(0xE8D0A0, 0)}});
    SetSource(cr, Hex(0x4A2A12, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 12, 108);
    cairo_curve_to(cr, 60, 104, 120, 110, 168, 106);
    cairo_stroke(cr);
    // Monuments 6 and 7 are narrow (0.95) and the others wide (1.5). The base always sits at y
    // 106, on the ground line.
    const double mh = 92, mw = mh * (m == 6 || m == 7 ? 0.95 : 1.5);
    // Stage 1 passes 0.5 as DrawMonument's last argument where stage 2 passes 1.0.
    uia::DrawMonument(c, m, 90 - mw / 2, 106 - mh, mw, mh, MonumentLook::Ink, stage == 1 ? 0.5 : 1.0);
    if (stage == 1) {  // a few blocks waiting on the ground
        for (int i = 0; i < 3; ++i) {
            // Three 12 x 8 blocks stand at x 18, 31 and 44, with the middle one raised by 8. The
            // ink still uses the 1-unit width set above.
            cairo_rectangle(cr, 18 + i * 13, 98 - (i == 1 ? 8 : 0), 12, 8);
            SetSource(cr, Hex(0xE0C898, 0.9));
            cairo_fill_preserve(cr);
            SetSource(cr, Hex(0x4A2A12));
            cairo_stroke(cr);
        }
    }
    return c;
}

// A small sign with a word hanging from the pin on a cord (w x h plate, Drop px below the pin):
// the picture's corner is the pin, and the plate hangs clear of the pin's label beside it and of
// the labels of the pins just below (the map's labels are placed for this drop).
constexpr int SignDrop = 22;
// The canvas is w x (h + 22). Its top-left corner is the pin point, with the nail drawn at (2,
// 1.5). Two cords run down to x 14 and 30 at y 26, inside the plate's top edge at y 24. The plate
// is drawn after the cords, so it hides their ends.
Canvas WordSign(ArtContext& ctx, const std::string& word, const Rgba& ink, int w, int h) {
    Canvas c(w, h + SignDrop);
    cairo_t* cr = c.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.4);
    SetSource(cr, Hex(0x4A2A12, 0.9));
    for (const double foot : {14.0, 30.0}) {
        cairo_move_to(cr, 2, 1.5);
        cairo_line_to(cr, foot, SignDrop + 4);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 2, 1.5, 1.5, 0, 2 * Pi);
    cairo_fill(cr);
    Canvas slab = uia::StoneSlab(w - 4, h - 4, ctx.SubSeed("sign"), Hex(0xEAD6AA), 6, false);
    DropShadow(c, slab, 2, SignDrop + 2, 2, 3, 3, Hex(0x140800, 0.55));
    c.Paint(slab, 2, SignDrop + 2);
    // The text size is 0.55 of the plate height, 16.5 for the 30-high signs registered here.
    TextStyle t = uia::InkText(h * 0.55);
    t.FillTop = Lighten(ink, 0.15);
    t.FillBottom = ink;
    DrawTextInBox(c, word, t, 6, SignDrop + 3, w - 12, h - 6);
    return c;
}

}  // namespace

// The lambdas capture their loop variables by value, so each job draws its own monument or index
// when it runs later.
ARTGEN_MODULE(mapscreen) {
    reg.Add("base/<R>/ui/mapscreen/Mapscreen.jpg", [](ArtContext& ctx) { return Sequence(MapBackground(ctx)); },
            WriteOptions{.JpegQuality = 92}, 6.0);
    // Seven monuments each get 9 files: 3 pins, 2 trophies, a legend picture, a timeline fill and
    // 2 scroll pictures, 63 in all. Only nfoscrollpic joins m and stage without padding: monument
    // 1 at stage 2 becomes nfoscrollpic12.png.
    for (int m = 1; m <= 7; ++m) {
        const std::string nn = Two(m);
        for (int col = 0; col < 3; ++col) {
            static const char* const names[3] = {"RedPin", "YellowPin", "GreenPin"};
            reg.Add("base/ui/mapscreen/" + std::string(names[col]) + nn + ".png", [col, m](ArtContext&) { return Sequence(Pin(col, m)); });
        }
        reg.Add("base/ui/mapscreen/trophy" + nn + ".png", [m](ArtContext& ctx) { return Sequence(Trophy(ctx, m)); }, {}, 1.0);
        reg.Add("base/ui/mapscreen/smalltrophy" + nn + ".png", [m](ArtContext& ctx) { return Sequence(SmallTrophy(ctx, m)); }, {}, 1.0);
        reg.Add("base/ui/mapscreen/legendpic" + nn + ".png", [m](ArtContext& ctx) { return Sequence(LegendPicture(ctx, m)); }, {.Dense = DenseStore::Jpeg}, 1.5);
        reg.Add("base/ui/mapscreen/timelinefill" + nn + ".png", [m](ArtContext&) { return Sequence(TimelineFill(m)); });
        for (int stage = 1; stage <= 2; ++stage)
            reg.Add("base/ui/mapscreen/nfoscrollpic" + std::to_string(m) + std::to_string(stage) + ".png",
                    [m, stage](ArtContext&) { return Sequence(ScrollPicture(m, stage)); });
    }
    // Six paths are registered, so map::Paths() must have at least six entries.
    for (int k = 1; k <= 6; ++k)
        reg.Add("base/ui/mapscreen/path" + Two(k) + ".png", [k](ArtContext&) { return Sequence(PathPicture(k)); });
    for (int n = 1; n <= 3; ++n)
        reg.Add("base/ui/mapscreen/mark" + Two(n) + ".png", [n](ArtContext&) { return Sequence(PassMark(n)); });
    // The numbers in these file names match the frame counts the functions produce: arrow 72,
    // selection and trophyblink 10, ribbon 3, percents 8 and scroll 14.
    reg.Add("base/ui/mapscreen/arrow.72.png", [](ArtContext&) { return ArrowSequence(); });
    reg.Add("base/ui/mapscreen/selection.10.png", [](ArtContext&) { return SelectionSequence(); });
    reg.Add("base/ui/mapscreen/trophyblink.10.png", [](ArtContext&) { return TrophyBlink(); });
    reg.Add("base/ui/mapscreen/trophyring.png", [](ArtContext& ctx) { return Sequence(TrophyRing(ctx)); });
    reg.Add("base/ui/mapscreen/trophyribbon.3.png", [](ArtContext&) { return TrophyRibbon(); });
    reg.Add("base/ui/mapscreen/timeline.png", [](ArtContext& ctx) { return Sequence(Timeline(ctx)); });
    reg.Add("base/ui/mapscreen/timelineindicator.png", [](ArtContext&) { return Sequence(Indicator()); });
    reg.Add("base/ui/mapscreen/percentssm.8.png", [](ArtContext&) { return Percents(); });
    reg.Add("base/ui/mapscreen/nfoscroll.14.png", [](ArtContext& ctx) { return NfoScroll(ctx); }, {}, 1.5);
    // Words.
    reg.Add("<L>/ui/mapscreen/btplay.4.png", [](ArtContext& ctx) { return uia::ButtonStrip(ctx.Words(Tr("ui/mapscreen/btplay", "Play")), 120, 40, ctx.SubSeed("b"), 22); }, {.Dense = DenseStore::JpegAndAlpha});
    reg.Add("<L>/ui/mapscreen/btexit.4.png", [](ArtContext& ctx) { return uia::ButtonStrip(ctx.Words(Tr("ui/mapscreen/btexit", "Menu")), 120, 40, ctx.SubSeed("b"), 22); }, {.Dense = DenseStore::JpegAndAlpha});
    // The exit of the map after the last monument, which leads on to the congratulations.
    reg.Add("<L>/ui/mapscreen/btcelebrate.4.png", [](ArtContext& ctx) { return uia::ButtonStrip(ctx.Words(Tr("ui/mapscreen/btcelebrate", "Celebrate")), 120, 40, ctx.SubSeed("b"), 22); }, {.Dense = DenseStore::JpegAndAlpha});
    // Locked uses red ink and Completed uses green. Both 90 x 30 plates give 90 x 52 canvases with
    // the drop.
    reg.Add("<L>/ui/mapscreen/locked.png", [](ArtContext& ctx) { return Sequence(WordSign(ctx, ctx.Words(Tr("ui/mapscreen/locked", "Locked")), Hex(0x8A1A10), 90, 30)); });
    reg.Add("<L>/ui/mapscreen/completed.png", [](ArtContext& ctx) { return Sequence(WordSign(ctx, ctx.Words(Tr("ui/mapscreen/completed", "Completed")), Hex(0x1E5A20), 90, 30)); });
    // The gauge's caption, drawn at the label place of the timeline (ConstructionLabel): the words
    // stand centred under the gauge (TimelinePicture, 40 px wide).
    reg.Add("<L>/ui/mapscreen/constrtime.png", [](ArtContext& ctx) {
        // under is the distance from the label's origin to the gauge's centre, which is 20 into
        // its 40-unit width. The 220-wide text box is centred on that point. Example: under = 110
        // gives a 220-wide canvas with the box spanning 0..220.
        constexpr int under = map::TimelinePicture.X + 20 - map::ConstructionLabel.X, half = 110;
        Canvas c(under + half, 30);
        TextStyle t = uia::InkText(15);
        DrawTextInBox(c, ctx.Words(Tr("ui/mapscreen/constrtime", "Construction time")), t, under - half, 2, 2 * half, 26);
        return Sequence(std::move(c));
    });
}

}  // namespace vantero::art
