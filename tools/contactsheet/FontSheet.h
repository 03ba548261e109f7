// The font sheet: every bitmap font with a line of all its glyphs and the longest English text set in
// that font, laid out in its text element's box by the game's own layout code, one sheet per layout.
#pragma once

#include <string>
#include <vector>

namespace contactsheet {

struct FontSheetOptions {
    std::string Graphics;   // the generated graphics/ folder (graphics/base/fonts/<name>.png)
    std::string Cfg;        // the game's cfg/ folder (no-tfx/fonts/<name>.des)
    std::string Data;       // the game data folder with Config.xml
    std::string Language = "L1033";
    std::vector<std::string> Layouts{"R800x600", "R1280x720"};
    std::string Out;        // prefix: <Out>-<layout>.png
};

// Writes one sheet per layout; returns the number of texts that overflow their boxes. Throws on bad input.
int WriteFontSheets(const FontSheetOptions& o);

}  // namespace contactsheet
