// Splash, loading screen, its caption, bar and labels, and the loading button pictures.
#include "ArtJobs.h"
#include "ArtLogo.h"
#include "ArtScene.h"
#include "ArtText.h"

#include <algorithm>
#include <cmath>

namespace vantero::art {
namespace {

constexpr int BarW = 359, BarH = 46;   // the bar is clipped to round(p x 359) x 46
constexpr int CaptionInk = 152;        // how far the caption's ink reaches below its top

// The building site at the loading screen: a pyramid rising under scaffolding, palms, blocks.
Canvas LoadingScreen(ArtContext& ctx) {
    const int w = ctx.GameWidth(), h = ctx.GameHeight();
    const double k = h / 600.0;
    const int barX = ctx.Values().Int("LoadingBarX"), barY = ctx.Values().Int("LoadingBarY");
    const double sunX = w * 0.80, sunY = h * 0.20;
    Canvas c(w, h);
    DrawSky(c, ctx.SubSeed("sky"), sunX, sunY);
    const double horizon = h * 0.70;
    DrawHills(c, ctx.SubSeed("far"), horizon - 28 * k, 40 * k, Hex(0xC9A27A), 0.9);
    DrawHills(c, ctx.SubSeed("mid"), horizon - 6 * k, 26 * k, Hex(0xB98E5E), 0.5);
    DrawGround(c, ctx.SubSeed("ground"), horizon);
    // The pyramid and the tips of its scaffold stay below the caption (the logo's ink ends about
    // 152 px below its top), flatter rather than into the letters.
    const double pyrBase = horizon + 12 * k;
    const double pyrH = std::min((ctx.Wide() ? 520 : 420) * k * 0.55, pyrBase - (ctx.Values().Int("LoadingScreenCaptionY") + CaptionInk));
    const double pyrW = std::min((ctx.Wide() ? 520 : 420) * k, pyrH / 0.45);
    DrawPyramid(c, ctx.SubSeed("pyramid"), w * 0.5, pyrBase, pyrW, pyrH, 9, 0.72);
    DrawCrane(c, w * 0.5 + pyrW * 0.36, horizon + 10 * k, 150 * k, true);
    DrawPalm(c, ctx.SubSeed("palm1"), w * 0.08, horizon + 40 * k, 230 * k, 30 * k);
    DrawPalm(c, ctx.SubSeed("palm2"), w * 0.15, horizon + 30 * k, 170 * k, -20 * k);
    DrawPalm(c, ctx.SubSeed("palm3"), w * 0.92, horizon + 46 * k, 250 * k, -36 * k);
    ArtRandom& r = ctx.Random();
    // Blocks waiting on the ground, left and right of the bar.
    for (int i = 0; i < 5; ++i) {
        const double bw = r.Real(48, 70) * k, bh = bw * r.Real(0.5, 0.65);
        const double bx = (i < 3 ? w * 0.2 + i * 58 * k : w * 0.66 + (i - 3) * 70 * k) + r.Real(-8, 8) * k;
        const double by = horizon + (i % 2 ? 40 : 58) * k;
        DrawStoneBlock(c, ctx.SubSeed(("block" + std::to_string(i)).c_str()), bx, by, bw, bh);
    }
    SunGrade(c, ctx.SubSeed("grade"), sunX, sunY, 0.45);
    DrawTrough(c, barX, barY, BarW, BarH);
    return c;
}

// The progress bar: molten gold with a bright core and ripples.
Canvas LoadingBar(ArtContext& ctx) {
    Canvas c(BarW, BarH);
    cairo_t* cr = c.Cr();
    RoundRectPath(cr, 1, 1, BarW - 2, BarH - 2, (BarH - 2) / 2.0);
    FillLinear(cr, 0, 0, 0, BarH, {{0.0, Hex(0xFFF6C8)}, {0.3, Hex(0xFFD25A)}, {0.65, Hex(0xE08A18)}, {1.0, Hex(0x8A3E08)}});
    NoiseShade(c, ValueNoise(ctx.SubSeed("ripple")), 12.0, 0.18, 3);
    Bevel(c, 2.5, 1.0);
    // Glassy highlight on the upper half.
    RoundRectPath(cr, 10, 4, BarW - 20, BarH * 0.32, BarH * 0.16);
    FillLinear(cr, 0, 4, 0, 4 + BarH * 0.32, {{0.0, Hex(0xFFFFFF, 0.75)}, {1.0, Hex(0xFFFFFF, 0.05)}});
    return c;
}

TextStyle LabelStyle(double size) {
    TextStyle t;
    t.Family = fonts::Title;
    t.Bold = true;
    t.Size = size;
    t.LetterSpacing = 1.5;
    t.FillTop = Hex(0xFFFFFF);
    t.FillBottom = Hex(0xFFE6A8);
    t.OutlineWidth = 2.2;
    t.Outline = Hex(0x2A1406);
    t.ShadowDy = 2;
    t.ShadowBlur = 3;
    t.Shadow = Hex(0x000000, 0.8);
    return t;
}

Canvas BarLabel(const std::string& text) {
    Canvas c(BarW, BarH);
    DrawTextInBox(c, text, LabelStyle(27), 0, 0, BarW, BarH);
    return c;
}

// The loading button: a gilded plate over the full bar inviting the player in.
Canvas LoadingButton(const std::string& text) {
    Canvas c(BarW, BarH);
    cairo_t* cr = c.Cr();
    RoundRectPath(cr, 2, 2, BarW - 4, BarH - 4, (BarH - 4) / 2.0);
    FillLinear(cr, 0, 0, 0, BarH, {{0.0, Hex(0xFFF0B8)}, {0.45, Hex(0xF0B840)}, {1.0, Hex(0xA05A10)}});
    Bevel(c, 2.5, 1.0);
    RoundRectPath(cr, 2, 2, BarW - 4, BarH - 4, (BarH - 4) / 2.0);
    cairo_set_line_width(cr, 2);
    SetSource(cr, Hex(0x5A2E08));
    cairo_stroke(cr);
    TextStyle t = LabelStyle(25);
    t.FillTop = Hex(0x5A2A06);
    t.FillBottom = Hex(0x2A1204);
    t.Outline = Hex(0xFFF0C0, 0.8);
    t.OutlineWidth = 1.2;
    t.ShadowDy = 1;
    t.ShadowBlur = 2;
    t.Shadow = Hex(0xFFF6D8, 0.6);
    DrawTextInBox(c, text, t, 20, 0, BarW - 40, BarH);
    return c;
}

// The splash, as large as the game's screen: the title over an evening temple front, framed in
// bronze; opaque (1-bit alpha picture). Laid out on a 640 x 480 card scaled to the screen's height
// and centred on its width, the palms moving out to the sides of a wide screen.
Canvas Splash(ArtContext& ctx) {
    const int w = ctx.GameWidth(), h = ctx.GameHeight();
    const double k = h / 480.0, mid = w / 2.0;
    const double sunX = mid, sunY = h * 0.62;
    Canvas c(w, h);
    DrawSky(c, ctx.SubSeed("sky"), sunX, sunY);
    DrawHills(c, ctx.SubSeed("hills"), h * 0.72, 30 * k, Hex(0xB88A5E), 0.7);
    DrawGround(c, ctx.SubSeed("ground"), h * 0.76);
    // Temple front in silhouette against the low sun: columns, architrave and pediment.
    cairo_t* cr = c.Cr();
    const double baseY = h * 0.84, colH = 118 * k, left = mid - 160 * k, right = mid + 160 * k;
    const int cols = 6;
    Canvas temple(w, h);
    cairo_t* tc = temple.Cr();
    for (int i = 0; i < cols; ++i) {
        const double x = left + (right - left) * i / (cols - 1);
        cairo_rectangle(tc, x - 11 * k, baseY - colH, 22 * k, colH);
        cairo_rectangle(tc, x - 15 * k, baseY - colH - 8 * k, 30 * k, 8 * k);
    }
    cairo_rectangle(tc, left - 28 * k, baseY - colH - 28 * k, right - left + 56 * k, 20 * k);
    cairo_move_to(tc, left - 34 * k, baseY - colH - 28 * k);
    cairo_line_to(tc, mid, baseY - colH - 80 * k);
    cairo_line_to(tc, right + 34 * k, baseY - colH - 28 * k);
    cairo_close_path(tc);
    cairo_rectangle(tc, left - 40 * k, baseY, right - left + 80 * k, 10 * k);
    cairo_rectangle(tc, left - 52 * k, baseY + 10 * k, right - left + 104 * k, 10 * k);
    FillLinear(tc, 0, baseY - colH - 80 * k, 0, baseY + 20 * k, {{0.0, Hex(0x7A4A2A)}, {1.0, Hex(0x3A2212)}});
    EdgeLight(temple, 90, 2.0 * k, Hex(0xFFC070, 0.9), 1.0);
    c.Paint(temple, 0, 0);
    const double palmSpread = std::min(mid - 60 * k, 270 * k + (w - 640 * k) * 0.3);
    DrawPalm(c, ctx.SubSeed("palmL"), mid - palmSpread, h * 0.86, 220 * k, 24 * k);
    DrawPalm(c, ctx.SubSeed("palmR"), mid + palmSpread + 10 * k, h * 0.88, 240 * k, -30 * k);
    SunGrade(c, ctx.SubSeed("grade"), sunX, sunY, 0.5);
    const Canvas logo = DrawLogo(static_cast<int>(460 * k), false);
    c.Paint(logo, (w - logo.Width()) / 2.0, 22 * k);
    TextStyle by;
    by.Family = fonts::Title;
    by.Italic = true;
    by.Size = 17 * k;
    by.FillTop = Hex(0xFFF4D8);
    by.FillBottom = Hex(0xF0D8A8);
    by.OutlineWidth = 0;
    by.ShadowDy = 1.5 * k;
    by.ShadowBlur = 2.5 * k;
    by.Shadow = Hex(0x000000, 0.85);
    // The studio's name alone: the splash is shared by every language.
    DrawTextCentred(c, "Korvane Games", by, mid, h - 24 * k);
    // Bronze frame.
    const double fw = std::round(8 * k);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, fw, fw, w - 2 * fw, h - 2 * fw);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillLinear(cr, 0, 0, w, h, {{0.0, Hex(0xF0C878)}, {0.5, palette::Bronze}, {1.0, Hex(0x3A1E08)}});
    cairo_restore(cr);
    cairo_rectangle(cr, fw + 0.5, fw + 0.5, w - 2 * fw - 1, h - 2 * fw - 1);
    cairo_set_line_width(cr, 1.5);
    SetSource(cr, Hex(0x2A1406, 0.9));
    cairo_stroke(cr);
    return c;
}

}  // namespace
}  // namespace vantero::art

ARTGEN_MODULE(loading) {
    using namespace vantero::art;
    reg.Add("no-gfx/base/<R>/loading/LoadingScreen.jpg", [](ArtContext& ctx) { return Sequence(LoadingScreen(ctx)); },
            WriteOptions{.JpegQuality = 90}, 8.0);
    reg.Add("no-gfx/<L>/loading/loadingscreen_sign.png", [](ArtContext&) { return Sequence(DrawLogo(400, false)); }, {}, 2.0);
    reg.Add("no-gfx/base/loading/loadingbar.png", [](ArtContext& ctx) { return Sequence(LoadingBar(ctx)); });
    reg.Add("no-gfx/<L>/loading/loading.png", [](ArtContext& ctx) { return Sequence(BarLabel(ctx.Words(Tr("loading/loading", "Loading…")))); });
    reg.Add("no-gfx/<L>/loading/initialization.png",
            [](ArtContext& ctx) { return Sequence(BarLabel(ctx.Words(Tr("loading/preparing", "Preparing the site…")))); });
    reg.Add("<L>/loading/click.png", [](ArtContext& ctx) { return Sequence(LoadingButton(ctx.Words(Tr("loading/click", "Click to start building")))); });
    reg.Add("<L>/loading/Press.png", [](ArtContext& ctx) { return Sequence(LoadingButton(ctx.Words(Tr("loading/Press", "Press START to begin")))); });
    reg.Add("no-gfx/base/<R>/loading/SplashScreen.png", [](ArtContext& ctx) { return Sequence(Splash(ctx)); }, {.Dense = DenseStore::Jpeg}, 5.0);
}
