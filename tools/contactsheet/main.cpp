// contactsheet: reads a generated graphics tree and writes one PNG per folder group showing every
// sequence with its frames laid out (on a checkerboard, so alpha shows) and its name under it.
// With --cfg it also writes fonts.png: sample lines set with each bitmap font and its .des file.
// With --composite it assembles one game screen instead (Composite.h); with --fonts it writes the
// font sheets of the layouts (FontSheet.h).
#include "Composite.h"
#include "FontSheet.h"
#include "Pictures.h"

#include <cairo.h>
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace contactsheet;

namespace {

// The group a picture belongs to (one sheet each).
std::string GroupOf(const std::string& rel) {
    // The relative path is split on '/', so the grouping works on POSIX-style separators.
    std::vector<std::string> parts;
    std::stringstream ss(rel);
    for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
    if (parts.empty()) return "misc";
    // Everything under no-gfx goes to one "pools" sheet, whatever lies below it.
    if (parts[0] == "no-gfx") return "pools";
    // The second folder counts as a layout folder only if it starts with 'R' and a digit and is
    // not itself the file, e.g. "R800x600" in "base/R800x600/stuff/x.png".
    const bool res = parts.size() > 2 && parts[1].size() > 1 && parts[1][0] == 'R' && std::isdigit(static_cast<unsigned char>(parts[1][1]));
    const size_t lv = res ? 2 : 1;
    // A levels folder, directly below the top folder or below a layout folder, groups by level:
    // "base/R800x600/levels/03/x.png" gives "levels-03".
    if (parts.size() > lv + 1 && parts[lv] == "levels") return "levels-" + parts[lv + 1];
    // Under base: a layout folder gives "G3-<layout>", another subfolder gives "G1-<folder>", and
    // "ui" or a file directly in base gives "G1-ui".
    if (parts[0] == "base") return res ? "G3-" + parts[1] : (parts.size() > 2 && parts[1] != "ui" ? "G1-" + parts[1] : "G1-ui");
    // Outside base, a layout folder gives "G4-<layout>" and everything else goes to "G2".
    return res ? "G4-" + parts[1] : "G2";
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Squares are 8 pixels and alternate by the parity of column plus row; the clip trims the last
    // squares to the frame's box.
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            const double c = ((i + j) % 2) ? 0.42 : 0.55;
            cairo_set_source_rgb(cr, c, c * 0.98, c * 0.95);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// All sheets are 1600 pixels wide; Gap and LabelH set the spacing between frames, rows and
// captions.
constexpr int SheetWidth = 1600, Gap = 6, LabelH = 18;

void WriteSheet(const std::string& title, std::vector<SequenceView>& seqs, const fs::path& out) {
    // Pass 1 computes the height, pass 2 draws.
    auto layout = [&](cairo_t* cr) {
        double y = 40;
        if (cr) { cairo_set_source_rgb(cr, 1, 1, 1); Label(cr, title + "  (" + std::to_string(seqs.size()) + " sequences)", 10, 8, 20, true); }
        for (SequenceView& v : seqs) {
            // The first frame's size is used for every frame of the sequence.
            const int fw = v.Frames[0].W(), fh = v.Frames[0].H();
            // Frames only ever shrink, to fit 640 by 400: a 1280x300 frame gets scale min(1, 0.5,
            // 1.33) = 0.5 and shows at 640x150.
            const double scale = std::min({1.0, 640.0 / fw, 400.0 / fh});
            const double cw = std::max(1.0, fw * scale), ch = std::max(1.0, fh * scale);
            double x = 10, rowH = ch;
            for (Surface& f : v.Frames) {
                // Wrap to a new row when the next frame would cross the right margin, but not at
                // the row's start, so an over-wide frame still gets placed.
                if (x + cw > SheetWidth - 10 && x > 10) { x = 10; y += rowH + Gap; }
                if (cr) {
                    Checker(cr, x, y, cw, ch);
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    cairo_scale(cr, scale, scale);
                    cairo_set_source_surface(cr, f.s, 0, 0);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
                x += cw + 2;
            }
            // After the last row of frames, 2 pixels are left before the caption.
            y += rowH + 2;
            if (cr) {
                cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
                char info[128];
                // The caption gives the frame count with a plural, the unscaled frame size, and
                // whether the frames are scaled down or had an alpha companion.
                std::snprintf(info, sizeof info, "   %zu frame%s of %dx%d%s%s", v.Frames.size(), v.Frames.size() == 1 ? "" : "s", fw, fh,
                              scale < 1 ? " (shown smaller)" : "", v.HasCompanion ? ", alpha companion" : "");
                Label(cr, v.Name + info, 10, y, 12, false);
            }
            y += LabelH + Gap * 2;
        }
        return y;
    };
    const double h = layout(nullptr);
    // The height comes from the measuring pass, rounded up to whole pixels.
    Surface sheet = NewSurface(SheetWidth, static_cast<int>(std::ceil(h)));
    cairo_t* cr = cairo_create(sheet.s);
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.11);
    cairo_paint(cr);
    layout(cr);
    cairo_destroy(cr);
    // Each sheet's path is printed on stdout as it is written.
    cairo_surface_write_to_png(sheet.s, out.string().c_str());
    std::cout << out.string() << "\n";
}

// Sets a sample text with a bitmap font exactly as the game does: glyph rectangles side by side.
void FontSheet(const fs::path& graphics, const fs::path& cfg, const fs::path& out) {
    const fs::path dir = cfg / "no-tfx" / "fonts";
    // Without a fonts folder no fonts.png is written.
    if (!fs::exists(dir)) return;
    const std::u16string sample = u"The quick brown fox: 0123456789 \u20AC \u00C6\u00D8\u00C5 \u00E9\u00E8\u00EA \u00FC\u00DF \u201Cquotes\u201D \u2013 \u2026 ?!";
    const std::u16string upper = u"VANTERO VISTA \u2014 0123456789 \u00C9\u00C4\u00D6\u00DC \u20AC (X?)";
    // first is the picture's first glyph, drawn for characters the font lacks.
    struct Row { std::string name; Surface img; std::map<char16_t, std::pair<int, int>> glyphs; char16_t first; };
    std::vector<Row> rows;
    std::vector<fs::path> des;
    for (const auto& e : fs::directory_iterator(dir)) if (e.path().extension() == ".des") des.push_back(e.path());
    // Sorted so fonts appear in file-name order.
    std::sort(des.begin(), des.end());
    for (const fs::path& d : des) {
        std::ifstream in(d, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE) { std::cerr << d << ": no UTF-16 BOM\n"; continue; }
        std::u16string text;
        // Byte pairs are joined little-endian after the two BOM bytes; an odd trailing byte is
        // dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        const size_t nl = text.find(u"\r\n");
        const std::u16string l1 = text.substr(0, nl), l2 = text.substr(nl + 2);
        std::vector<int> widths;
        std::string num;
        // A '*' sentinel is appended so the last number is also pushed: "7*9" yields 7 and 9.
        for (char16_t c : l2 + u"*") { if (c == u'*') { widths.push_back(std::stoi(num)); num.clear(); } else num += static_cast<char>(c); }
        // A font whose glyph and width counts differ is skipped with a message.
        if (widths.size() != l1.size()) { std::cerr << d << ": " << l1.size() << " glyphs, " << widths.size() << " widths\n"; continue; }
        const std::string name = d.stem().string();
        Row r{name, DecodePng((graphics / "base" / "fonts" / (name + ".png")).string()), {}, l1[0]};
        int x = 0;
        for (size_t i = 0; i < l1.size(); ++i) { r.glyphs[l1[i]] = {x, widths[i]}; x += widths[i]; }
        // A width sum that differs from the picture width is only reported; the font is still set.
        if (x != r.img.W()) std::cerr << d << ": widths add up to " << x << ", picture is " << r.img.W() << " wide\n";
        rows.push_back(std::move(r));
    }
    if (rows.empty()) return;
    double h = 40;
    // Each font takes a caption line, two strips of picture height plus 4, and 16 pixels of space:
    // a 20-pixel font takes 18 + 2 * 24 + 16 = 82.
    for (const Row& r : rows) h += (r.img.H() + 4) * 2 + LabelH + 16;
    Surface sheet = NewSurface(SheetWidth, static_cast<int>(h));
    cairo_t* cr = cairo_create(sheet.s);
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.11);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Label(cr, "fonts (set from the .des files)", 10, 8, 20, true);
    double y = 40;
    // A light and a dark strip, so glyph edges show against both.
    const double bgs[2][3] = {{0.93, 0.85, 0.68}, {0.30, 0.36, 0.46}};
    for (const Row& r : rows) {
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
        Label(cr, r.name + "  (line height " + std::to_string(r.img.H()) + ")", 10, y, 12, false);
        y += LabelH;
        for (int b = 0; b < 2; ++b) {
            cairo_set_source_rgb(cr, bgs[b][0], bgs[b][1], bgs[b][2]);
            cairo_rectangle(cr, 10, y, SheetWidth - 20, r.img.H() + 4);
            cairo_fill(cr);
            double x = 14;
            // The font named DebugFont gets the upper-case sample; every other font gets the mixed
            // one.
            for (char16_t c : (r.name == "DebugFont" ? upper : sample)) {
                auto it = r.glyphs.find(c);
                // Characters the font lacks are drawn with the first glyph instead.
                const auto g = it != r.glyphs.end() ? it->second : r.glyphs.at(r.first);
                cairo_save(cr);
                cairo_rectangle(cr, x, y + 2, g.second, r.img.H());
                // The clip limits painting to the glyph's cell, and the picture is shifted so that
                // glyph's slice starts at x.
                cairo_clip(cr);
                cairo_set_source_surface(cr, r.img.s, x - g.first, y + 2);
                cairo_paint(cr);
                cairo_restore(cr);
                // Glyphs sit side by side with no spacing, each advancing by its width from the
                // .des file.
                x += g.second;
            }
            y += r.img.H() + 4;
        }
        y += 16;
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet.s, out.string().c_str());
    std::cout << out.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string graphics, out, cfg;
    bool composite = false, fontSheets = false;
    std::string layout;
    CompositeOptions co;
    // The data folder defaults to a path fixed at build time and can be overridden with --data.
    co.Data = CONTACTSHEET_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The mode flags take no value, so they are handled before the value check below.
        if (a == "--composite") { composite = true; continue; }
        if (a == "--fonts") { fontSheets = true; continue; }
        if (a == "--help" || a == "-h") {
            std::cout << "contactsheet: overview pictures of a generated graphics tree\n\n"
                         "usage: contactsheet --graphics DIR --out DIR [--cfg DIR]\n"
                         "  --graphics DIR  the graphics/ folder to read (PNG, JPG, GIF; _a companions applied)\n"
                         "  --out DIR       where the sheets go: one <group>.png per folder group\n"
                         "  --cfg DIR       the game's cfg/ folder: also writes fonts.png from no-tfx/fonts/*.des\n\n"
                         "usage: contactsheet --composite --graphics DIR --out FILE.png [--layout R800x600|R1280x720]\n"
                         "                    [--level N] [--stage F] [--data DIR] [--time FILL] [--site-time SECONDS]\n"
                         "  a game screen of monument N (1..7) at monument frame F (0..24) assembled from the pictures\n"
                         "  and the layout values of the game data (default data: the source tree's data/); with\n"
                         "  --site-time the time bar, monument and figures are the game's own objects of the busiest\n"
                         "  site (eight workers, forty bricks, a box on the conveyor, three bursts) after that many\n"
                         "  seconds, drawn by the game's software renderer\n\n"
                         "usage: contactsheet --fonts --graphics DIR --cfg DIR --out PREFIX [--layout R800x600|R1280x720]\n"
                         "                    [--data DIR]\n"
                         "  writes PREFIX-<layout>.png for both layouts (or only --layout): every font with a line of all\n"
                         "  its glyphs, and the longest English text set in that font laid out in its text element's box\n"
                         "  by the game's own layout code; a text taller than its box is marked and makes the exit\n"
                         "  status 1 (default data: the source tree's data/)\n";
            return 0;
        }
        // Every remaining option takes the next argument as its value; usage errors exit with
        // status 2.
        if (i + 1 >= argc) { std::cerr << "contactsheet: " << a << " needs a value\n"; return 2; }
        if (a == "--graphics") graphics = argv[++i];
        else if (a == "--out") out = argv[++i];
        else if (a == "--cfg") cfg = argv[++i];
        else if (a == "--layout") co.Layout = layout = argv[++i];
        else if (a == "--level") co.Level = std::atoi(argv[++i]);
        else if (a == "--stage") co.Stage = std::atoi(argv[++i]);
        else if (a == "--data") co.Data = argv[++i];
        else if (a == "--time") co.TimeFill = std::atof(argv[++i]);
        else if (a == "--site-time") co.SiteTime = std::atof(argv[++i]);
        else { std::cerr << "contactsheet: unknown option " << a << "\n"; return 2; }
    }
    // --fonts is checked first, so it wins when --composite is also given.
    if (fontSheets) {
        if (graphics.empty() || cfg.empty() || out.empty()) { std::cerr << "contactsheet: --fonts needs --graphics, --cfg and --out\n"; return 2; }
        FontSheetOptions fo;
        fo.Graphics = graphics;
        fo.Cfg = cfg;
        fo.Data = co.Data;
        fo.Out = out;
        if (!layout.empty()) fo.Layouts = {layout};
        try {
            const int overflows = WriteFontSheets(fo);
            if (overflows) std::cerr << "contactsheet: " << overflows << " text(s) overflow their boxes\n";
            // Exit status 1 means at least one text overflows its box; a thrown error also gives
            // 1.
            return overflows ? 1 : 0;
        } catch (const std::exception& ex) {
            std::cerr << "contactsheet: " << ex.what() << "\n";
            return 1;
        }
    }
    if (composite) {
        if (graphics.empty() || out.empty()) { std::cerr << "contactsheet: --composite needs --graphics and --out\n"; return 2; }
        co.Graphics = graphics;
        co.Out = out;
        try {
            WriteComposite(co);
        } catch (const std::exception& ex) {
            std::cerr << "contactsheet: " << ex.what() << "\n";
            return 1;
        }
        return 0;
    }
    // Without a mode flag the tool writes the contact sheets of the whole graphics tree.
    if (graphics.empty() || out.empty()) { std::cerr << "contactsheet: --graphics and --out are required (see --help)\n"; return 2; }
    fs::create_directories(out);
    std::map<std::string, std::vector<fs::path>> groups;
    for (const auto& e : fs::recursive_directory_iterator(graphics)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".png" && ext != ".jpg" && ext != ".gif") continue;
        // Alpha companions are not listed on their own; Load applies them to their main picture.
        if (e.path().filename().string().find("_a.") != std::string::npos) continue;
        groups[GroupOf(fs::relative(e.path(), graphics).string())].push_back(e.path());
    }
    int failures = 0;
    for (auto& [group, files] : groups) {
        // Files within a group are sorted, and the map keeps groups in name order, so sheets come
        // out the same every run.
        std::sort(files.begin(), files.end());
        std::vector<SequenceView> seqs;
        for (const fs::path& f : files) {
            // A picture that fails to load is reported and counted, and the rest of its group is
            // still drawn.
            try { seqs.push_back(Load(f, graphics)); } catch (const std::exception& ex) { std::cerr << ex.what() << "\n"; ++failures; }
        }
        // A group whose pictures all failed gets no sheet.
        if (!seqs.empty()) WriteSheet(group, seqs, fs::path(out) / (group + ".png"));
    }
    if (!cfg.empty()) FontSheet(graphics, cfg, fs::path(out) / "fonts.png");
    // Any failed picture makes the exit status 1.
    return failures ? 1 : 0;
}
