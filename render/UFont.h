#pragma once
// Bitmap fonts: one picture with every glyph side by side in a single row ("fonts/" + name in the
// sprite pool, frame 0; its height is the line height) and a description file
// "cfg/no-tfx//fonts/" + name + ".des" (line 1 the glyph characters, line 2 their widths joined by "*").

#include "render/USprite.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantero {

// One glyph: its character, its left edge in the glyph picture and its width in pixels.
struct TGlyph {
	char16_t Char = 0;
	int X = 0;
	int Width = 0;

	bool operator==(const TGlyph &) const = default;
};

// The path of a font's description file: "cfg/no-tfx//fonts/" + name + ".des".
std::string FontDescriptionPath(const std::string &fontName);
// The glyphs of a description text (already decoded): X is the sum of the earlier widths.
// "TFont.Create failed" when the lines have different counts, there is no glyph at all or a width is
// negative or above 4096;
// a width that is not a decimal integer fails with "\"<text>\" is not a valid integer value".
std::vector<TGlyph> ParseFontDescription(std::u16string_view description);

class TFont {
public:
	// Create: reads the description file and finds the glyph picture "fonts/" + name in SpritePool;
	// "TFont.Create failed" for a bad description, the pool's not-loaded message without the picture.
	explicit TFont(const std::string &fontName);
	// A font over a picture and glyphs that the caller already has (tools and tests).
	TFont(std::string fontName, TSprite &glyphSprite, std::vector<TGlyph> glyphs);
	TFont(const TFont &) = delete;
	TFont &operator=(const TFont &) = delete;

	// The glyph of the character; a character without a glyph yields the first glyph.
	const TGlyph &GetGlyph(char16_t c) const;
	// Whether the font has a glyph of its own for the character.
	bool HasGlyph(char16_t c) const;
	// Width: the sum of the glyph widths (missing characters count as the first glyph);
	// height: the line height, or 0 for an empty text.
	void MeasureText(std::u16string_view text, int &width, int &height) const;
	// The width MeasureText gives.
	int TextWidth(std::u16string_view text) const;
	// The height of the glyph picture.
	int LineHeight() const { return GlyphSprite->Height; }
	// Draws the glyphs one after another from (round(x), round(y)), alpha 255, mode 0, scale 1.
	void DrawText(std::u16string_view text, double x, double y) const;
	// DrawText with every advance changed by tracking pixels (negative sets the glyphs closer).
	void DrawTrackedText(std::u16string_view text, double x, double y, int tracking) const;
	// The width DrawTrackedText covers.
	int TrackedTextWidth(std::u16string_view text, int tracking) const;

public:
	// The name the font was created with.
	std::string FontName;
	// Frame 0 of the glyph picture (not owned).
	TSprite *GlyphSprite = nullptr;
	// The glyphs in description order.
	std::vector<TGlyph> Glyphs;

private:
	// Fills GlyphIndex; "TFont.Create failed" when there is no glyph.
	void IndexGlyphs();

	// Position in Glyphs of each character (the first glyph of a character wins).
	std::unordered_map<char16_t, int> GlyphIndex;
};

} // namespace vantero
