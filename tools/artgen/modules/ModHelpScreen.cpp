// The help page: its backdrop (a parchment sheet on the sunlit site with sunk trays for the
// demonstrations), the caption sign, the Done button, the demonstration boards and cover, and the
// board pieces the wide layout shows at the demonstrations' 50-px step.
#include "ArtJobs.h"
#include "ArtScene.h"
#include "ArtText.h"
#include "UiKitB.h"

#include <cmath>
#include <string>

using namespace vantero::art;
using namespace vantero::art::uib;

namespace {

// The demonstrations step 50 px at every layout (they are the 800 x 600 board's pieces).
constexpr int Step = 50;
// Sizes of the demonstration boards (three columns by two rows; five cells in a row).
constexpr int MatchW = 3 * Step, MatchH = 2 * Step, BonusW = 5 * Step, BonusH = Step;
// Picture sizes placed on the page.
constexpr int ShutterSize = 120, DoneW = 110, DoneH = 36, SignW = 300, SignH = 60;
// The grumbling worker's frame (workers are drawn top-left at their position).
constexpr int BastaW = 44, BastaH = 68;

// Board tiles of the first monument at the 800 x 600 size: letter b (worn once) or c (whole).
Canvas BoardTiles(const ArtContext& ctx, char letter) {
    const std::string path = std::string("base/R800x600/levels/01/field") + letter + ".jpg";
    try {
        Sequence s = ForeignPicture(ctx, "levels", path);
        if (!s.Frames.empty()) return std::move(s.Frames[0]);
    } catch (const std::exception&) {
        // Painted below when the levels module does not offer the tiles.
    }
    Canvas c(10 * Step, 10 * Step);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Canvas mask = RoundShape(Step, Step, 1, 1, Step - 2, Step - 2, 4);
            Canvas tile = StoneSlab(mask, ctx.SubSeed("tile") + x * 31 + y * 17, letter == 'c' ? Hex(0xD8C098) : Hex(0xC8B088), 2.5);
            c.Paint(tile, x * Step, y * Step);
        }
    return c;
}

// A demonstration board cut from the tiles; rows listed from the top take the given letters.
Canvas SampleBoard(const ArtContext& ctx, int w, int h, const std::string& rowLetters) {
    Canvas c(w, h);
    for (int row = 0; row * Step < h; ++row) {
        const Canvas tiles = BoardTiles(ctx, rowLetters[std::min<size_t>(row, rowLetters.size() - 1)]);
        c.Paint(tiles.Crop(0, row * Step, w, Step), 0, row * Step);
    }
    return c;
}

// The caption sign: a carved stone plaque with gilded lettering.
Canvas Sign(const ArtContext& ctx) {
    Canvas c(SignW, SignH);
    const Canvas shape = RoundShape(SignW, SignH, 4, 4, SignW - 10, SignH - 10, 10);
    DropShadow(c, shape, 0, 0, 2, 3, 3, Hex(0x1A0C02, 0.6));
    c.Paint(StoneSlab(shape, ctx.SubSeed("slab"), Hex(0x9A5A34), 3.5), 0, 0);
    Groove(c, 12, 11, SignW - 26, SignH - 24, 6, 0.8);
    TextStyle t = GildStyle(30);
    t.SmallCaps = true;
    t.LetterSpacing = 1.5;
    DrawTextInBox(c, ctx.Words(Tr("ui/help/help_sign", "How to Build")), t, 28, 8, SignW - 56, SignH - 18);
    Rosette(c, 14, SignH / 2.0 - 1, 5);
    Rosette(c, SignW - 16, SignH / 2.0 - 1, 5);
    return c;
}

struct Rect {
    double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
    void Add(double x, double y, double w, double h) {
        X0 = std::min(X0, x); Y0 = std::min(Y0, y);
        X1 = std::max(X1, x + w); Y1 = std::max(Y1, y + h);
    }
};

// A bronze frame with a soft shadow round a demonstration board at (x, y, w, h).
void BoardFrame(Canvas& c, double x, double y, double w, double h) {
    const double b = 5, m = 12;   // frame width, room for the shadow
    const int cw = static_cast<int>(w + 2 * m), ch = static_cast<int>(h + 2 * m);
    Canvas ring(cw, ch);
    cairo_t* r = ring.Cr();
    RoundRectPath(r, m - b, m - b, w + 2 * b, h + 2 * b, 4);
    cairo_rectangle(r, m + w, m, -w, h);
    cairo_set_fill_rule(r, CAIRO_FILL_RULE_EVEN_ODD);
    FillLinear(r, m - b, m - b, m + w + b, m + h + b, {{0.0, Hex(0xF0C870)}, {0.4, Hex(0xA8702A)}, {1.0, Hex(0x5A3010)}});
    Bevel(ring, 1.5, 0.9);
    Canvas back(cw, ch);
    RoundRectPath(back.Cr(), m - b, m - b, w + 2 * b, h + 2 * b, 4);
    SetSource(back.Cr(), Hex(0x3A2410));
    cairo_fill(back.Cr());
    Canvas out(cw, ch);
    DropShadow(out, back, 0, 0, 2, 3, 4, Hex(0x1A0C02, 0.55));
    out.Paint(back, 0, 0);
    out.Paint(ring, 0, 0);
    c.Paint(out, x - m, y - m);
}

// A round sunk dais for the super bonus at (cx, cy).
void Dais(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.Cr();
    cairo_arc(cr, cx + 1.5, cy + 2.5, r + 5, 0, 2 * Pi);
    SetSource(cr, Hex(0x2A1404, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * Pi);
    FillLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0.0, Hex(0xFFF0B0)}, {0.5, Hex(0xC08A38)}, {1.0, Hex(0x6A3C14)}});
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    FillRadial(cr, cx, cy, 0, r, {{0.0, Hex(0x5A3A1C)}, {0.75, Hex(0x4A2E16)}, {1.0, Hex(0x2A1808)}});
}

// The conveyor of the push-block demonstration with its origin at (x0, y0): the belt the box lands
// on (its top at y0 + 425, its left end where the box tips over at x0 + 200) on a row of rollers,
// and the trodden sand the carriers drag the stone along (their feet at y0 + 474).
void Conveyor(Canvas& c, double x0, double y0) {
    cairo_t* cr = c.Cr();
    EllipsePath(cr, x0 + 165, y0 + 471, 190, 9);
    FillRadial(cr, x0 + 165, y0 + 471, 0, 190, {{0.0, Hex(0xB08850, 0.55)}, {0.8, Hex(0xB08850, 0.25)}, {1.0, Hex(0xB08850, 0.0)}});
    const double left = x0 + 198, top = y0 + 425, w = 138, h = 9;
    for (double rx = left + 8; rx < left + w - 4; rx += 22) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, rx, top + h + 5, 5, 0, 2 * Pi);
        GoldFill(cr, top + h, top + h + 10);
    }
    RoundRectPath(cr, left, top, w, h, 4);
    FillLinear(cr, left, top, left, top + h, {{0.0, Hex(0x8A5A2A)}, {0.5, Hex(0x5A3412)}, {1.0, Hex(0x3A200A)}});
    cairo_move_to(cr, left + 3, top + 1.5);
    cairo_line_to(cr, left + w - 3, top + 1.5);
    GoldStroke(cr, 1.2, top, top + 3);
}

// A water clock standing on the page with its foot's middle at (cx, base): an upper bowl dripping
// into a tall jar whose water stands half high behind a scale of notches (44 x 70).
void WaterClock(Canvas& c, double cx, double base) {
    cairo_t* cr = c.Cr();
    EllipsePath(cr, cx, base, 26, 5);
    FillRadial(cr, cx, base, 0, 26, {{0.0, Hex(0x5A3A18, 0.35)}, {1.0, Hex(0x5A3A18, 0.0)}});
    // The jar: a bronze-rimmed glassy column on a plinth.
    const double jw = 26, jtop = base - 50, jbot = base - 6;
    cairo_rectangle(cr, cx - 18, jbot, 36, 6);
    FillLinear(cr, cx - 18, 0, cx + 18, 0, {{0.0, Hex(0x7A4A1C)}, {0.45, Hex(0xD8A048)}, {1.0, Hex(0x5A3010)}});
    RoundRectPath(cr, cx - jw / 2, jtop, jw, jbot - jtop, 4);
    FillLinear(cr, cx - jw / 2, 0, cx + jw / 2, 0, {{0.0, Hex(0xC8B898, 0.9)}, {0.4, Hex(0xF2EAD6, 0.9)}, {1.0, Hex(0xA89878, 0.9)}});
    const double water = jbot - (jbot - jtop) * 0.48;
    cairo_rectangle(cr, cx - jw / 2 + 2, water, jw - 4, jbot - water - 1);
    FillLinear(cr, 0, water, 0, jbot, {{0.0, Hex(0x6AB0D0)}, {1.0, Hex(0x2E6A92)}});
    cairo_set_line_width(cr, 1.0);
    for (int i = 1; i <= 5; ++i) {
        const double y = jbot - (jbot - jtop) * i / 6.0;
        cairo_move_to(cr, cx + jw / 2 - 1, y);
        cairo_line_to(cr, cx + jw / 2 - (i % 2 ? 5 : 8), y);
    }
    SetSource(cr, Hex(0x5A3412, 0.8));
    cairo_stroke(cr);
    RoundRectPath(cr, cx - jw / 2, jtop, jw, jbot - jtop, 4);
    cairo_set_line_width(cr, 1.6);
    GoldStroke(cr, 1.6, jtop, jbot);
    // The bowl above with its spout and the falling drops.
    cairo_move_to(cr, cx - 16, jtop - 14);
    cairo_curve_to(cr, cx - 14, jtop - 2, cx + 14, jtop - 2, cx + 16, jtop - 14);
    cairo_close_path(cr);
    GoldFill(cr, jtop - 14, jtop - 4);
    cairo_rectangle(cr, cx - 1.5, jtop - 5, 3, 4);
    GoldFill(cr, jtop - 5, jtop - 1);
    for (const double y : {jtop + 4.0, jtop + 11.0}) {
        EllipsePath(cr, cx, y, 1.4, 2.2);
        SetSource(cr, Hex(0x3A86B8, 0.9));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx, jtop + 15);
    cairo_line_to(cr, cx, water);
    SetSource(cr, Hex(0x3A86B8, 0.35));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A mud-brick storehouse whose right wall ends at the right edge of a w x h picture, its ground at
// y ground: the carriers come out from behind it and drag the stones in. Blocks wait at its door.
void Storehouse(Canvas& c, double w, double ground) {
    cairo_t* cr = c.Cr();
    const double left = 10, top = ground - 78, roof = top - 10;
    EllipsePath(cr, (left + w) / 2, ground, (w - left) / 2 + 6, 6);
    FillRadial(cr, (left + w) / 2, ground, 0, (w - left) / 2 + 6, {{0.0, Hex(0x5A3A18, 0.35)}, {1.0, Hex(0x5A3A18, 0.0)}});
    cairo_rectangle(cr, left, top, w - left, ground - top);
    FillLinear(cr, left, 0, w, 0, {{0.0, Hex(0xB08850)}, {0.6, Hex(0xD8B47A)}, {1.0, Hex(0xC09A60)}});
    // Brick courses.
    cairo_set_line_width(cr, 0.8);
    for (double y = top + 9; y < ground; y += 9) {
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, w, y);
        const double shift = std::fmod((y - top) / 9, 2.0) < 1 ? 0 : 9;
        for (double x = left + shift + 6; x < w; x += 18) {
            cairo_move_to(cr, x, y - 9);
            cairo_line_to(cr, x, y);
        }
    }
    SetSource(cr, Hex(0x7A5428, 0.45));
    cairo_stroke(cr);
    // The flat roof of beams and its shade.
    cairo_rectangle(cr, left - 6, roof, w - left + 6, top - roof);
    FillLinear(cr, 0, roof, 0, top, {{0.0, Hex(0x9A6A34)}, {1.0, Hex(0x5A3A18)}});
    for (double x = left - 2; x < w; x += 12) {
        cairo_arc(cr, x, top + 2, 2.6, 0, 2 * Pi);
        SetSource(cr, Hex(0x6A4420));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, left, top, w - left, 5);
    SetSource(cr, Hex(0x2A1404, 0.3));
    cairo_fill(cr);
    // The dark doorway and a block waiting before it.
    const double dx = left + 14, dw = 30, dtop = ground - 46;
    cairo_move_to(cr, dx, ground);
    cairo_line_to(cr, dx, dtop + 8);
    cairo_curve_to(cr, dx, dtop - 2, dx + dw, dtop - 2, dx + dw, dtop + 8);
    cairo_line_to(cr, dx + dw, ground);
    cairo_close_path(cr);
    FillLinear(cr, 0, dtop, 0, ground, {{0.0, Hex(0x1E1008)}, {1.0, Hex(0x3A2412)}});
    cairo_rectangle(cr, dx + dw + 6, ground - 16, 22, 15);
    FillLinear(cr, 0, ground - 16, 0, ground, {{0.0, Hex(0xE8D4A8)}, {1.0, Hex(0xA8906A)}});
    cairo_rectangle(cr, dx + dw + 6, ground - 16, 22, 15);
    SetSource(cr, Hex(0x5A3A18, 0.7));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The corner post at the picture's right edge, behind which the carriers pass.
    cairo_rectangle(cr, w - 6, roof, 6, ground - roof);
    FillLinear(cr, w - 6, 0, w, 0, {{0.0, Hex(0x8A5E2E)}, {1.0, Hex(0x5A3A18)}});
}

// The help page's backdrop, laid out from the layout's sample positions and help-text boxes.
Canvas HelpBackdrop(ArtContext& ctx) {
    const int w = ctx.GameWidth(), h = ctx.GameHeight();
    const KeyValues& v = ctx.Values();
    Canvas c = SiteBackdrop(w, h, ctx.SubSeed("site"));
    const double mx = v.Int("HelpMatchSampleX"), my = v.Int("HelpMatchSampleY");
    const double bx = v.Int("HelpScreenBonusSampleX"), by = v.Int("HelpScreenBonusSampleY");
    const double sx = v.Real("HelpScreenSuperBonusSampleX"), sy = v.Real("HelpScreenSuperBonusSampleY");
    const double shx = v.Real("Shutter1X"), shy = v.Real("Shutter1Y");
    const double wx = v.Real("HelpScreenBastaSampleX"), wy = v.Real("HelpScreenBastaSampleY");
    const double dx = v.Real("HelpScreenDoneX"), dy = v.Real("HelpScreenDoneY");
    const double px = v.Int("HelpPushBlockSampleX"), py = v.Int("HelpPushBlockSampleY");
    const std::vector<TextBox> texts = TextBoxes(ctx, "Help");
    Rect area;
    area.Add(mx, my - Step, MatchW, MatchH + Step);   // tiles fall in from one row above
    area.Add(bx, by - Step, BonusW, BonusH + Step);
    area.Add(sx - 45, sy - 45, 90, 90);
    area.Add(shx, shy, ShutterSize, ShutterSize);
    area.Add(px - 20, py + 323, 370, 160);   // the box falls in; the carriers walk below the belt
    area.Add(wx, wy, BastaW, BastaH);
    area.Add(dx, dy, DoneW, DoneH);
    for (const TextBox& t : texts) area.Add(t.X, t.Y, t.W, t.H);
    const double pad = 18;
    const double x0 = std::max(6.0, area.X0 - pad), y0 = std::max(6.0, area.Y0 - pad);
    const double x1 = std::min(w - 6.0, area.X1 + pad), y1 = std::min(h - 6.0, area.Y1 + pad);
    // The sheet: torn-edged parchment with a soft shadow on the site.
    Canvas mask(w, h);
    RoughRectPath(mask.Cr(), x0, y0, x1 - x0, y1 - y0, 2.5, ctx.SubSeed("edge"), 7.0);
    SetSource(mask.Cr(), Hex(0xFFFFFF));
    cairo_fill(mask.Cr());
    DropShadow(c, mask, 0, 0, 3, 5, 6, Hex(0x1A0C02, 0.55));
    {
        Canvas paper(w, h);
        paper.Paint(Parchment(static_cast<int>(x1 - x0) + 8, static_cast<int>(y1 - y0) + 8, ctx.SubSeed("sheet"), 0.3), x0 - 4, y0 - 4);
        c.Paint(MaskWith(paper, mask), 0, 0);
    }
    for (const auto& [px, py] : {std::pair{x0 + 10, y0 + 10}, {x1 - 10, y0 + 10}, {x0 + 10, y1 - 10}, {x1 - 10, y1 - 10}}) Rosette(c, px, py, 6);
    // Sunk trays under the demonstration boards, a dais for the super bonus, ground for the worker.
    BoardFrame(c, mx, my, MatchW, MatchH);
    BoardFrame(c, bx, by, BonusW, BonusH);
    Dais(c, sx, sy, 34);
    Conveyor(c, px, py);
    cairo_t* cr = c.Cr();
    EllipsePath(cr, wx + BastaW / 2.0, wy + BastaH - 4, BastaW * 0.9, 9);
    FillRadial(cr, wx + BastaW / 2.0, wy + BastaH - 4, 0, BastaW * 0.9, {{0.0, Hex(0xC8A068, 0.7)}, {1.0, Hex(0xC8A068, 0.0)}});
    // A small gilded lozenge before every help text, and a faint frame round the Done button.
    for (const TextBox& t : texts) {
        const double lx = t.X - 9, ly = t.Y + 8;
        cairo_move_to(cr, lx - 4, ly);
        cairo_line_to(cr, lx, ly - 4);
        cairo_line_to(cr, lx + 4, ly);
        cairo_line_to(cr, lx, ly + 4);
        cairo_close_path(cr);
        GoldFill(cr, ly - 4, ly + 4);
    }
    // The water clock beside the goal (text 6), in the column of the super bonus's dais.
    if (texts.size() >= 6) WaterClock(c, sx, texts[5].Y + texts[5].H / 2 + 34);
    Groove(c, dx - 5, dy - 4, DoneW + 10, DoneH + 8, 12, 0.6);
    Grain(c, ctx.SubSeed("grain"), 0.015);
    return c;
}

// The cover over the block-pushing corner: the page itself there, with the storehouse the carriers
// walk behind, so that the cover reads as part of the page.
Canvas Shutter(ArtContext& ctx) {
    const KeyValues& v = ctx.Values();
    const int x = static_cast<int>(v.Real("Shutter1X")), y = static_cast<int>(v.Real("Shutter1Y"));
    const std::string page = "base/R" + std::to_string(ctx.GameWidth()) + "x" + std::to_string(ctx.GameHeight()) + "/ui/help/Help.png";
    Canvas c = ForeignPicture(ctx, "helpscreen", page).Frames.at(0).Crop(x, y, ShutterSize, ShutterSize);
    // The carriers' feet are 474 px below the push-block sample's origin.
    Storehouse(c, ShutterSize, v.Int("HelpPushBlockSampleY") + 474 - y + 2);
    return c;
}

}  // namespace

ARTGEN_MODULE(helpscreen) {
    reg.Add("base/ui/help/bg1.png", [](ArtContext& ctx) { return Sequence(SampleBoard(ctx, MatchW, MatchH, "cc")); }, {}, 2.0);
    reg.Add("base/ui/help/bg2.png", [](ArtContext& ctx) { return Sequence(SampleBoard(ctx, MatchW, MatchH, "bc")); }, {}, 2.0);
    reg.Add("base/ui/help/bg3.png", [](ArtContext& ctx) { return Sequence(SampleBoard(ctx, BonusW, BonusH, "c")); }, {}, 1.0);
    reg.Add("base/<R>/ui/help/shutter1.jpg", [](ArtContext& ctx) { return Sequence(Shutter(ctx)); }, WriteOptions{.JpegQuality = 95}, 4.0);
    reg.Add("<L>/ui/help/btdone.4.png", [](ArtContext& ctx) { return TextButton(DoneW, DoneH, ctx.SubSeed("b"), ctx.Words(Tr("ui/help/btdone", "Done"))); }, {.Dense = DenseStore::JpegAndAlpha});
    reg.Add("<L>/ui/help/help_sign.png", [](ArtContext& ctx) { return Sequence(Sign(ctx)); });
    reg.Add("base/<R>/ui/help/Help.png", [](ArtContext& ctx) { return Sequence(HelpBackdrop(ctx)); }, {.Dense = DenseStore::Jpeg}, 4.0);

    // The wide layout's demonstration pieces: the 800 x 600 board's own pictures (50 px).
    struct Piece { const char* Module; const char* Source; const char* Name; };
    static const Piece pieces[] = {
        {"gems", "base/R800x600/elements/marble11.10.png", "marble11.10.png"},
        {"gems", "base/R800x600/elements/marble12.10.png", "marble12.10.png"},
        {"gems", "base/R800x600/elements/marble13.10.png", "marble13.10.png"},
        {"gems", "base/R800x600/elements/marble11sel.20.png", "marble11sel.20.png"},
        {"gems", "base/R800x600/elements/marble12sel.20.png", "marble12sel.20.png"},
        {"gems", "base/R800x600/elements/marble11kill.12.png", "marble11kill.12.png"},
        {"gems", "base/R800x600/elements/marble12kill.12.png", "marble12kill.12.png"},
        {"elements", "base/R800x600/elements/bonus01.10.png", "bonus01.10.png"},
        {"elements", "base/R800x600/elements/bonus02.10.png", "bonus02.10.png"},
        {"elements", "base/R800x600/elements/bonus03.10.png", "bonus03.10.png"},
        {"elements", "base/elements/bonuslight01.10.png", "bonuslight01.10.png"},
        {"elements", "base/elements/bonuslight02.10.png", "bonuslight02.10.png"},
        {"elements", "base/elements/bonuslight03.10.png", "bonuslight03.10.png"},
    };
    for (const Piece& p : pieces) {
        const std::string module = p.Module, source = p.Source;
        // The bonus lights are stored like their originals.
        const bool light = std::string(p.Name).rfind("bonuslight", 0) == 0;
        reg.AddForLayout(Layout::R1280x720, std::string("base/R1280x720/ui/help/ElementsForHelp/") + p.Name,
                         [module, source](ArtContext& ctx) { return ForeignPicture(ctx, module, source); },
                         {.Dense = light ? DenseStore::Jpeg : DenseStore::Png}, 1.5);
    }
}
