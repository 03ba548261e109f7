// The font sheet. Glyph pictures are registered in a sprite pool whose sprites paint into the sheet,
// so the texts go through the same DrawTextElement as in the game (flattening, wrapping, "^" and "@",
// alignment, row spacing from the game data).
#include "FontSheet.h"
#include "Pictures.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UUtils.h"
#include "render/UFontText.h"
#include "render/USpritePool.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"


#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace contactsheet {
namespace {

// Glyph rows and panels are fitted within this width less the margins; the sheet's height comes
// from the measuring pass.
constexpr int SheetWidth = 1400, Margin = 16;

// The canvas the glyph sprites paint into (set while a sheet is drawn; null while measuring).
cairo_t* Canvas = nullptr;

// A glyph picture that paints the requested rectangle of its surface into Canvas.
class SheetSprite : public vantero::TSprite {
public:
    // Reports the whole picture as the sprite's size and keeps a reference to the Font's surface,
    // which must stay alive while the pool draws.
    explicit SheetSprite(const Surface& picture) : picture_(picture) {
        Width = picture.W();
        Height = picture.H();
    }
    // Copies rectangle r of the picture to (x, y): the clip limits painting to r's size, and the
    // source offset lines r's corner up with (x, y). E.g. r from (40,0) to (52,20) drawn at
    // (100,50) places the picture at (60,50) and paints 12x20 px. The other arguments are ignored.
    void Draw(vantero::TRect r, int, uint8_t, double, double x, double y) override {
        if (!Canvas) return;
        cairo_save(Canvas);
        cairo_rectangle(Canvas, x, y, r.Right - r.Left, r.Bottom - r.Top);
        cairo_clip(Canvas);
        cairo_set_source_surface(Canvas, picture_.s, x - r.Left, y - r.Top);
        cairo_paint(Canvas);
        cairo_restore(Canvas);
    }

private:
    const Surface& picture_;
};

// The two grounds the fonts are shown on: parchment, and dark stone.
void Ground(cairo_t* cr, bool dark) {
    // Only sets the colour; the caller fills.
    if (dark) cairo_set_source_rgb(cr, 0.30, 0.28, 0.25);
    else cairo_set_source_rgb(cr, 0.93, 0.85, 0.68);
}

struct Font {
    std::string Name;
    Surface Picture;
    std::vector<std::u16string> GlyphRows;   // every glyph, in rows that fit the sheet
    // The text element in this font with the most flattened characters; null when no element uses
    // the font.
    const vantero::TXMLTextType* Longest = nullptr;
    std::string LongestName;
};

std::string FontOf(const vantero::TXMLTextType& e) {
    // Elements without a FontName count as set in DebugFont.
    return e.HasAttribute("FontName") ? e.FontName() : "DebugFont";
}

// Single elements looked up by name; RepeatedTexts names lists whose entries are told apart by Id.
const char* const FixedTexts[] = {"WelcomeMenuText", "WelcometText", "LimitCharactersText", "NameTakenText", "EnterYourNameText",
    "ControllerEnterYourNameText", "AdventureText", "NewPlayerText", "PlayAsText", "AreYouSureText", "GameWillSaveText",
    "ExitText", "Resolution0", "Resolution1", "Resolution2", "ResolutionTitle", "ChangeResolutionText",
    "ChangeResolutionText1", "ChangeResolutionText2", "OptionsText", "FullScreenText", "TipsText", "PlayBtnDescr",
    "FreePlayDisableBtnDescr",
    "FreePlayEnableBtnDescr", "PlayerBtnDescr", "OptionsBtnDescr", "HelpBtnDescr", "ScoresBtnDescr", "ExitBtnDescr"};
const char* const RepeatedTexts[] = {"Tip", "Help", "MapScreenTitle", "LevelNameText", "LegendText", "CongratsText",
    "YellowPinsText", "YellowPinsTextSmall", "WhitePinsText"};

// Every text element of the loaded data with a readable name.
std::vector<std::pair<std::string, const vantero::TXMLTextType*>> TextElements() {
    std::vector<std::pair<std::string, const vantero::TXMLTextType*>> out;
    const vantero::TXMLVanteroType& root = *vantero::Config;
    for (const char* name : FixedTexts)
        if (root.DomNode().child(name)) out.emplace_back(name, &root.TextElement(name));
    for (const char* name : RepeatedTexts)
        for (const vantero::TXMLTextType& e : root.TextList(name))
            out.emplace_back(std::string(name) + " Id=" + (e.HasAttribute("Id") ? std::to_string(e.Id()) : "?"), &e);
    return out;
}

// The data copied to a scratch folder with the font descriptions beside it, loaded for the layout.
class LoadedData {
public:
    LoadedData(const FontSheetOptions& o, const std::string& layout) {
        // A scratch folder with a random suffix gets a recursive copy of the data plus every font
        // description from the config folder.
        folder_ = fs::temp_directory_path() / ("contactsheet-fonts-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        fs::copy(o.Data, folder_, fs::copy_options::recursive);
        fs::create_directories(folder_ / "cfg" / "no-tfx" / "fonts");
        for (const auto& e : fs::directory_iterator(fs::path(o.Cfg) / "no-tfx" / "fonts"))
            fs::copy_file(e.path(), folder_ / "cfg" / "no-tfx" / "fonts" / e.path().filename());
        previous_ = fs::current_path();
        // The current directory moves to the copy and the resolution and language globals are set
        // before LoadConfig, which reads with them; WriteSheet also opens "cfg/no-tfx/fonts"
        // relative to it.
        fs::current_path(folder_);
        vantero::ResolutionTag = layout;
        vantero::LanguageFolder = o.Language;
        vantero::LoadConfig();
    }
    ~LoadedData() {
        // Undoes the constructor in reverse: frees the config, restores the directory, then
        // deletes the scratch folder, ignoring errors.
        vantero::FreeConfig();
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // A copy would free the config and delete the folder a second time.
    LoadedData(const LoadedData&) = delete;
    LoadedData& operator=(const LoadedData&) = delete;

private:
    fs::path folder_, previous_;
};

// What the longest text of a font looks like in its box.
struct Panel {
    vantero::TTextElementLayout Layout;
    vantero::TTextBounds Bounds;
    int Lines = 0;
    int WidestLine = 0;
    int RowSpace = 0;
    // The larger of the declared box height and the laid-out height, so the ground also covers
    // text that runs past the box.
    double BoxHeight() const { return std::max<double>(Layout.Height, Bounds.Height); }
    // The ink of the block ends a row space above its reported height.
    int InkHeight() const { return Lines > 0 ? Bounds.Height - RowSpace : 0; }
    // E.g. 3 lines with Bounds.Height 66 and row space 6 give 60 px of ink, which overflows a box
    // 56 px high.
    bool Overflows() const { return Layout.Height > 0 && InkHeight() > Layout.Height; }
};

int WriteSheet(const FontSheetOptions& o, const std::string& layout) {
    LoadedData data(o, layout);
    // The pool is installed globally so the font sequences registered below resolve to
    // SheetSprites.
    vantero::TSpritePool pool(true);
    vantero::SpritePool = &pool;
    std::vector<Font> fonts;
    for (const auto& e : fs::directory_iterator("cfg/no-tfx/fonts")) {
        if (e.path().extension() != ".des") continue;
        Font f;
        f.Name = e.path().stem().string();
        f.Picture = DecodePng((fs::path(o.Graphics) / "base" / "fonts" / (f.Name + ".png")).string());
        fonts.push_back(std::move(f));
    }
    if (fonts.empty()) throw std::runtime_error("no font descriptions in " + o.Cfg + "/no-tfx/fonts");
    // Sorting by name gives a stable order and happens before any sprite takes a reference to a
    // Font's picture.
    std::sort(fonts.begin(), fonts.end(), [](const Font& a, const Font& b) { return a.Name < b.Name; });
    for (Font& f : fonts) {
        auto seq = std::make_unique<vantero::TSequence>("fonts/" + vantero::LowerCase(f.Name), true);
        seq->AddFrame(std::make_unique<SheetSprite>(f.Picture));
        pool.AddSequence("fonts", std::move(seq));
        const vantero::TFont& font = vantero::GetSharedFont(f.Name);
        std::u16string row;
        int w = 0;
        for (const vantero::TGlyph& g : font.Glyphs) {
            // A row breaks when the next glyph would pass 1352 px (1400 - 32 - 16); a wider glyph
            // still gets a row of its own.
            if (w + g.Width > SheetWidth - 2 * Margin - 16 && !row.empty()) { f.GlyphRows.push_back(row); row.clear(); w = 0; }
            row += g.Char;
            w += g.Width;
        }
        if (!row.empty()) f.GlyphRows.push_back(row);
    }
    for (const auto& [name, e] : TextElements())
        for (Font& f : fonts)
            if (FontOf(*e) == f.Name) {
                const size_t n = vantero::FlattenText(e->Text()).size();
                // Only a strictly longer text replaces the current one, so on a tie the first
                // found wins, fixed texts before repeated ones.
                if (!f.Longest || n > vantero::FlattenText(f.Longest->Text()).size()) { f.Longest = e; f.LongestName = name; }
            }

    // Every text taller than its box (only boxes with a Height can overflow).
    std::vector<std::string> overflows;
    for (const auto& [name, e] : TextElements()) {
        Panel p;
        p.Layout = vantero::ReadTextElementLayout(*e);
        vantero::TFontCache cache;
        // Laid out at 0, 0 only to measure, apart from the drawing passes.
        vantero::LayoutTextElement(cache, *e, p.Bounds, 0, 0);
        p.Lines = static_cast<int>(cache.Lines.size());
        p.RowSpace = cache.RowSpace;
        if (p.Overflows())
            overflows.push_back(name + " (" + p.Layout.FontName + "): " + std::to_string(p.Lines) + (p.Lines == 1 ? " line, " : " lines, ") +
                                std::to_string(p.InkHeight()) + " px in a box " + std::to_string(static_cast<int>(p.Layout.Height)) + " px high");
    }
    for (const std::string& line : overflows) std::cout << layout << ": " << line << "\n";

    // Pass 1 measures (nothing is painted while Canvas is null), pass 2 draws at the same places.
    auto run = [&](cairo_t* cr) {
        Canvas = cr;
        double y = 50;
        if (cr) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            Label(cr, "Fonts at " + layout + " (" + o.Language + "): every glyph, and the longest text set in each font in its element's box", Margin, 12, 18, true);
        }
        for (Font& f : fonts) {
            const vantero::TFont& font = vantero::GetSharedFont(f.Name);
            const int lh = font.LineHeight();
            if (cr) {
                cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
                Label(cr, f.Name + "   line height " + std::to_string(lh) + ", row space " + std::to_string(vantero::GetFontRowSpace(f.Name)) +
                      ", " + std::to_string(font.Glyphs.size()) + " glyphs", Margin, y, 14, true);
            }
            y += 24;
            // All glyph rows on parchment, then all again on stone, each lh + 6 px high.
            for (const bool dark : {false, true}) {
                for (const std::u16string& row : f.GlyphRows) {
                    if (cr) {
                        Ground(cr, dark);
                        cairo_rectangle(cr, Margin, y, SheetWidth - 2 * Margin, lh + 6);
                        cairo_fill(cr);
                        font.DrawText(row, Margin + 8, y + 3);
                    }
                    y += lh + 6;
                }
                y += 2;
            }
            y += 8;
            if (!f.Longest) {
                if (cr) {
                    cairo_set_source_rgb(cr, 0.8, 0.78, 0.7);
                    Label(cr, "no text element of this layout uses " + f.Name + " (the program draws its own texts with it)", Margin, y, 12, false);
                }
                y += 30;
                continue;
            }
            // The text in its box twice, on parchment and on stone: side by side when there is room.
            const double boxY = y + 22;
            double nextY = boxY;
            double boxX = Margin + 8;
            for (const bool dark : {false, true}) {
                Panel p;
                p.Layout = vantero::ReadTextElementLayout(*f.Longest);
                vantero::TFontCache cache;
                // The offset moves the element from its game position into the sheet box at boxX,
                // boxY.
                vantero::LayoutTextElement(cache, *f.Longest, p.Bounds, boxX - p.Layout.X, boxY - p.Layout.Y);
                p.Lines = static_cast<int>(cache.Lines.size());
                p.RowSpace = cache.RowSpace;
                for (const vantero::TTextLine& line : cache.Lines) p.WidestLine = std::max(p.WidestLine, cache.Font->TextWidth(line.Text));
                // At least the widest line, so lines that pass the box still stand on the ground.
                const double shownWidth = std::max(p.Layout.Width, double(p.WidestLine));
                const bool over = p.Overflows();
                if (cr) {
                    if (!dark) {
                        char info[256];
                        std::snprintf(info, sizeof info, "%s: %zu characters; box %gx%g, %s/%s; %d lines, widest %d px, %d px high%s",
                                      f.LongestName.c_str(), cache.Text.size(), p.Layout.Width, p.Layout.Height,
                                      vantero::HAlignToStr(p.Layout.HAlign).c_str(), vantero::VAlignToStr(p.Layout.VAlign).c_str(), p.Lines,
                                      p.WidestLine, p.InkHeight(), over ? "  - OVERFLOWS ITS BOX" : "");
                        cairo_set_source_rgb(cr, over ? 1.0 : 0.95, over ? 0.45 : 0.9, over ? 0.4 : 0.75);
                        Label(cr, info, Margin, y, 12, false);
                    }
                    Ground(cr, dark);
                    cairo_rectangle(cr, boxX - 8, boxY - 8, shownWidth + 16, p.BoxHeight() + 16);
                    cairo_fill(cr);
                    cairo_set_line_width(cr, 1);
                    cairo_set_source_rgba(cr, over ? 0.9 : 0.2, over ? 0.1 : 0.5, over ? 0.1 : 0.9, 0.9);
                    // The outline shows the element's declared box, falling back to the laid-out
                    // height when it has none.
                    cairo_rectangle(cr, boxX - 0.5, boxY - 0.5, p.Layout.Width + 1, (p.Layout.Height > 0 ? p.Layout.Height : p.Bounds.Height) + 1);
                    cairo_stroke(cr);
                    vantero::DrawTextElement(cache, *f.Longest, p.Bounds, 0, 0);
                }
                nextY = std::max(nextY, boxY + p.BoxHeight() + 24);
                boxX += shownWidth + 40;
                // E.g. a box 600 wide: boxX becomes 24 + 640 = 664, and 664 + 616 fits in 1400, so
                // both show; 700 wide gives 764 + 716 > 1400, parchment only.
                if (boxX + shownWidth + 16 > SheetWidth) break;   // no room for the second: parchment only
            }
            y = nextY;
        }
        if (cr) {
            cairo_set_source_rgb(cr, 0.95, 0.9, 0.75);
            Label(cr, overflows.empty() ? "Every text fits its box." : "Texts taller than their boxes:", Margin, y, 14, true);
        }
        y += 24;
        for (const std::string& line : overflows) {
            if (cr) {
                cairo_set_source_rgb(cr, 1.0, 0.55, 0.5);
                Label(cr, line, Margin + 8, y, 12, false);
            }
            y += 17;
        }
        // Cleared so no sprite paints after the pass.
        Canvas = nullptr;
        return y + 10;
    };
    const double height = run(nullptr);
    // The measured height, rounded up.
    Surface sheet = NewSurface(SheetWidth, static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(sheet.s);
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.11);
    cairo_paint(cr);
    run(cr);
    cairo_destroy(cr);
    const std::string out = o.Out + "-" + layout + ".png";
    if (cairo_surface_write_to_png(sheet.s, out.c_str()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out);
    std::cout << out << "\n";
    // Fonts and the pool pointer are released while the pool still exists; the data is freed
    // afterwards by data's destructor.
    vantero::FreeSharedFonts();
    vantero::SpritePool = nullptr;
    // The number of texts taller than their boxes.
    return static_cast<int>(overflows.size());
}

}  // namespace

int WriteFontSheets(const FontSheetOptions& options) {
    // The sheets are made with the scratch folder as the current directory.
    FontSheetOptions o = options;
    // Paths are made absolute first because WriteSheet changes the current directory to the
    // scratch folder.
    for (std::string* path : {&o.Graphics, &o.Cfg, &o.Data, &o.Out}) *path = fs::absolute(*path).string();
    int overflows = 0;
    // One sheet per layout in the given order; the overflows of all layouts are summed.
    for (const std::string& layout : o.Layouts) overflows += WriteSheet(o, layout);
    return overflows;
}

}  // namespace contactsheet
