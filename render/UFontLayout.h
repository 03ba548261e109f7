#pragma once
// Text layout with the bitmap fonts: a text is flattened, wrapped into lines inside a box ("^"
// forces a break, "@" is a blank that never breaks), each line aligned horizontally and the block
// vertically. A TFontCache keeps the layout of one text so that it is computed only once.

#include "config/UAlignment.h"
#include "render/UFont.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantero {

// Where a text block went (filled for the caller).
struct TTextBounds {
	// Width of the prepared text measured as one line.
	int Width = 0;
	// Height of the laid-out block.
	int Height = 0;
	double Left = 0.0;
	double Top = 0.0;
};

// One line of a laid-out block: its text as drawn ("@" turned into blanks) and its position.
struct TTextLine {
	std::u16string Text;
	double X = 0.0;
	double Y = 0.0;

	bool operator==(const TTextLine &) const = default;
};

// The layout of one text, computed by its first DrawTextBlock and never invalidated: a caller
// whose text changes uses a new cache (or the Once variants). Freeing the cache frees its font.
class TFontCache {
public:
	TFontCache() = default;
	~TFontCache();
	TFontCache(const TFontCache &) = delete;
	TFontCache &operator=(const TFontCache &) = delete;

	// Whether a layout has been computed (the font is set).
	bool Filled() const { return Font != nullptr; }

public:
	// The prepared text and the font it is set in (owned).
	std::u16string Text;
	std::unique_ptr<TFont> Font;
	// Line height of the font and the extra pixels between lines.
	int LineHeight = 0;
	int RowSpace = 0;
	// What the first layout reported, and where the block starts vertically.
	TTextBounds Bounds;
	double StartY = 0.0;
	// The lines as they are drawn every frame.
	std::vector<TTextLine> Lines;
};

// Joins the indented source lines of a game-data text into one line: each line loses its leading
// blanks, carriage returns become blanks, empty lines vanish, the rest are joined with one blank.
std::u16string FlattenText(std::u16string_view text);
// The text for the debug font: upper-cased, every character the font lacks (but "@") becomes "X".
std::u16string PrepareDebugText(std::u16string_view text, const TFont &font);
// The Space of the first FontRowSpace item of Config whose FontName matches (lower-cased); 3 without one.
int GetFontRowSpace(const std::string &fontName);

// The wrapping pass: lays the prepared text out in lines of at most width (a wider word stands
// alone) from y down; appends the lines to lines when it is given; returns the y below the block.
double WrapText(const TFont &font, std::u16string_view text, int rowSpace, double y, double width, double left,
	THAlign hAlign, std::vector<TTextLine> *lines);

// Lays the text out into the cache unless it is filled already, and reports its bounds; no drawing.
void LayoutTextBlock(TFontCache &cache, std::u16string_view text, const std::string &fontName, TTextBounds &bounds,
	TVAlign vAlign, THAlign hAlign, double height, double top, double width, double left);
// LayoutTextBlock, then draws the cached lines.
void DrawTextBlock(TFontCache &cache, std::u16string_view text, const std::string &fontName, TTextBounds &bounds,
	TVAlign vAlign, THAlign hAlign, double height, double top, double width, double left);
// DrawTextBlock with a temporary cache (the font is loaded and the layout computed every call).
void DrawTextBlockOnce(std::u16string_view text, const std::string &fontName, TTextBounds &bounds, TVAlign vAlign,
	THAlign hAlign, double height, double top, double width, double left);

} // namespace vantero
