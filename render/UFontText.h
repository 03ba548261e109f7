#pragma once
// The text elements of the game data drawn with the fonts, their lookup by Id, and plain strings
// drawn at a point with a font kept by name.

#include "config/UConfigElements.h"
#include "render/UFontLayout.h"

#include <string>
#include <string_view>

namespace vantero {

// The layout attributes of a text element, with the defaults of absent attributes
// (0 for X, Y, Width, Height, left and top, "DebugFont" for FontName).
struct TTextElementLayout {
	double X = 0.0;
	double Y = 0.0;
	double Width = 0.0;
	double Height = 0.0;
	THAlign HAlign = THAlign::Left;
	TVAlign VAlign = TVAlign::Top;
	std::string FontName = "DebugFont";
};

// Reads the layout attributes of the element (bad alignment words raise the alignment messages).
TTextElementLayout ReadTextElementLayout(const TXMLTextType &element);

// The first element of the list whose Id is id; RaiseGameError(notFoundMessage) when there is none.
TXMLTextType &GetTextById(const IXMLTextTypeList &list, int id, const std::string &notFoundMessage);

// Lays the element out into the cache (unless filled) at (offsetX + X, offsetY + Y); no drawing.
void LayoutTextElement(TFontCache &cache, const TXMLTextType &element, TTextBounds &bounds, double offsetX,
	double offsetY);
// Draws the element's text in its box at (offsetX + X, offsetY + Y), keeping the layout in the cache.
void DrawTextElement(TFontCache &cache, const TXMLTextType &element, TTextBounds &bounds, double offsetX,
	double offsetY);
// DrawTextElement with a temporary cache (for texts that change every frame).
void DrawTextElementOnce(const TXMLTextType &element, TTextBounds &bounds, double offsetX, double offsetY);

// The font of that name, loaded on first use and kept until FreeSharedFonts (or until the global
// sprite pool is replaced by another).
TFont &GetSharedFont(const std::string &fontName);
// Frees every shared font; call it before the sprite pool frees the glyph pictures.
void FreeSharedFonts();
// Draws one line of text as it is (no flattening, wrapping or "^"/"@" handling) with its top-left
// at (x, y) in the shared font of that name.
void DrawFontText(const std::string &fontName, std::u16string_view text, double x, double y);

} // namespace vantero
