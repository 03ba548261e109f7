/*
 * Draws the text elements of the game data and plain strings with the bitmap fonts. An element's
 * layout attributes are read, its text is laid out once into the caller's TFontCache through
 * LayoutTextBlock, and the cached lines are then drawn with the cache's own font. Plain strings
 * use fonts kept by name in one shared map, which is emptied whenever the global sprite pool
 * changes, since the fonts' glyph pictures belong to that pool.
 */
#include "render/UFontText.h"

#include "render/USpritePool.h"

#include <map>
#include <memory>

namespace vantero {

namespace {

// Fonts drawn by name, and the pool their glyph pictures belong to.
struct TSharedFonts {
	std::map<std::string, std::unique_ptr<TFont>, std::less<>> Fonts;
	// The pool that was global when the fonts in Fonts were loaded; null after FreeSharedFonts.
	TSpritePool *Pool = nullptr;
};

TSharedFonts &SharedFonts()
{
	static TSharedFonts shared;
	return shared;
}

} // namespace

TTextElementLayout ReadTextElementLayout(const TXMLTextType &element)
{
	// Each absent attribute keeps the default given in TTextElementLayout.
	TTextElementLayout layout;
	if (element.HasAttribute("X"))
		layout.X = element.X();
	if (element.HasAttribute("Y"))
		layout.Y = element.Y();
	if (element.HasAttribute("Width"))
		layout.Width = element.Width();
	if (element.HasAttribute("Height"))
		layout.Height = element.Height();
	if (element.HasAttribute("HAlign"))
		layout.HAlign = element.HAlign();
	if (element.HasAttribute("VAlign"))
		layout.VAlign = element.VAlign();
	if (element.HasAttribute("FontName"))
		layout.FontName = element.FontName();
	return layout;
}

TXMLTextType &GetTextById(const IXMLTextTypeList &list, int id, const std::string &notFoundMessage)
{
	TXMLTextType *const element = list.FindById(id);
	if (element == nullptr)
		RaiseGameError(notFoundMessage);
	return *element;
}

void LayoutTextElement(TFontCache &cache, const TXMLTextType &element, TTextBounds &bounds, double offsetX,
	double offsetY)
{
	// A filled cache answers with its stored bounds without reading the element again, so a
	// changed text or attribute is not seen until another cache is used.
	if (cache.Filled()) {
		bounds = cache.Bounds;
		return;
	}
	const TTextElementLayout layout = ReadTextElementLayout(element);
	LayoutTextBlock(cache, element.Text(), layout.FontName, bounds, layout.VAlign, layout.HAlign, layout.Height,
		offsetY + layout.Y, layout.Width, offsetX + layout.X);
}

void DrawTextElement(TFontCache &cache, const TXMLTextType &element, TTextBounds &bounds, double offsetX,
	double offsetY)
{
	LayoutTextElement(cache, element, bounds, offsetX, offsetY);
	// The lines are drawn with the font the cache owns, not a shared one.
	for (const TTextLine &line : cache.Lines)
		cache.Font->DrawText(line.Text, line.X, line.Y);
}

void DrawTextElementOnce(const TXMLTextType &element, TTextBounds &bounds, double offsetX, double offsetY)
{
	TFontCache cache;
	DrawTextElement(cache, element, bounds, offsetX, offsetY);
}

TFont &GetSharedFont(const std::string &fontName)
{
	TSharedFonts &shared = SharedFonts();
	// Fonts loaded under another pool are dropped before the lookup, so each font is loaded again
	// on its first use with the new pool.
	if (shared.Pool != SpritePool) {
		shared.Fonts.clear();
		shared.Pool = SpritePool;
	}
	const auto found = shared.Fonts.find(fontName);
	if (found != shared.Fonts.end())
		return *found->second;
	std::unique_ptr<TFont> font = std::make_unique<TFont>(fontName);
	// The reference stays valid after the move and the emplace, because map nodes keep their place
	// when others are added.
	TFont &result = *font;
	shared.Fonts.emplace(fontName, std::move(font));
	return result;
}

void FreeSharedFonts()
{
	SharedFonts().Fonts.clear();
	SharedFonts().Pool = nullptr;
}

void DrawFontText(const std::string &fontName, std::u16string_view text, double x, double y)
{
	GetSharedFont(fontName).DrawText(text, x, y);
}

} // namespace vantero
