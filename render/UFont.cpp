/*
 * Builds bitmap fonts from a description text and draws with them. ParseFontDescription pairs the
 * characters of the first line with the "*"-separated widths of the second and gives each glyph an
 * X that is the running sum of the earlier widths. A TFont combines those glyphs with frame 0 of
 * its glyph picture, IndexGlyphs maps each character to its first glyph, and GetGlyph falls back
 * to the first glyph for any other character. Measuring and drawing both walk the text one UTF-16
 * unit at a time with the same widths, so TextWidth matches the advance DrawText covers.
 */
#include "render/UFont.h"

#include "render/USpritePool.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <charconv>
#include <limits>

namespace vantero {

namespace {

const char *const CreateFailed = "TFont.Create failed";
// The widest glyph a description may give: wider than any glyph picture can be, and small enough
// that no sum of widths over a text overflows.
constexpr int MaxGlyphWidth = 4096;

// A width as a decimal integer (optional sign, digits, nothing else).
int ParseWidth(std::u16string_view text)
{
	// from_chars reads narrow characters, so the width is converted to UTF-8 first.
	const std::string narrow = Utf16ToUtf8(text);
	int value = 0;
	const char *first = narrow.data();
	const char *last = narrow.data() + narrow.size();
	// from_chars does not accept a leading "+", so one is skipped by hand; "-" is parsed by
	// from_chars itself.
	if (first != last && *first == '+')
		++first;
	const auto [end, error] = std::from_chars(first, last, value);
	// Rejects empty text, values out of int range and trailing characters: "12px" stops at "p" and
	// fails; "+" alone leaves nothing to parse and fails.
	if (narrow.empty() || error != std::errc() || end != last)
		throw EGameError("\"" + narrow + "\" is not a valid integer value");
	return value;
}

} // namespace

std::string FontDescriptionPath(const std::string &fontName)
{
	return "cfg/no-tfx//fonts/" + fontName + ".des";
}

std::vector<TGlyph> ParseFontDescription(std::u16string_view description)
{
	TWideStringList lines;
	lines.SetText(description);
	// Without any line the character list is empty and the check below fails.
	const std::u16string chars = lines.Count() > 0 ? lines.Strings(0) : std::u16string();
	std::vector<std::u16string> widths;
	if (lines.Count() > 1) {
		const std::u16string &line = lines.Strings(1);
		size_t start = 0;
		// "5*7*3" splits into "5", "7" and "3"; a trailing "*" leaves an empty last piece, which
		// ParseWidth rejects.
		while (start <= line.size()) {
			const size_t star = line.find(u'*', start);
			const size_t end = star == std::u16string::npos ? line.size() : star;
			widths.push_back(line.substr(start, end - start));
			if (star == std::u16string::npos)
				break;
			start = star + 1;
		}
		// An empty line would yield one empty piece; clearing it makes the count 0 so the size
		// check fails.
		if (line.empty())
			widths.clear();
	}
	// Both lines must name the same glyphs; a font without glyphs has nothing to fall back on.
	if (chars.size() != widths.size() || chars.empty())
		RaiseGameError(CreateFailed);
	std::vector<TGlyph> glyphs;
	glyphs.reserve(chars.size());
	int x = 0;
	for (size_t i = 0; i < chars.size(); ++i) {
		const int width = ParseWidth(widths[i]);
		// The bound and the overflow test keep every X and every sum within int. Example: widths
		// 5, 7, 3 give X 0, 5 and 12.
		if (width < 0 || width > MaxGlyphWidth || x > std::numeric_limits<int>::max() - width)
			RaiseGameError(CreateFailed);
		glyphs.push_back(TGlyph{chars[i], x, width});
		x += width;
	}
	return glyphs;
}

TFont::TFont(const std::string &fontName) : FontName(fontName)
{
	Glyphs = ParseFontDescription(ReadWideTextFile(FontDescriptionPath(fontName)));
	if (SpritePool == nullptr)
		RaiseGameError("Sequence 'fonts/" + fontName + "' not loaded");
	// Frame 0 is kept by pointer and must outlive the font.
	GlyphSprite = &SpritePool->GetSequence("fonts/" + fontName).Frame(0);
	IndexGlyphs();
}

TFont::TFont(std::string fontName, TSprite &glyphSprite, std::vector<TGlyph> glyphs)
	: FontName(std::move(fontName)), GlyphSprite(&glyphSprite), Glyphs(std::move(glyphs))
{
	IndexGlyphs();
}

void TFont::IndexGlyphs()
{
	if (Glyphs.empty())
		RaiseGameError(CreateFailed);
	GlyphIndex.reserve(Glyphs.size());
	for (size_t i = 0; i < Glyphs.size(); ++i)
		GlyphIndex.emplace(Glyphs[i].Char, static_cast<int>(i));
}

const TGlyph &TFont::GetGlyph(char16_t c) const
{
	const auto found = GlyphIndex.find(c);
	// IndexGlyphs refuses an empty Glyphs, so front() always has a glyph to return.
	return found == GlyphIndex.end() ? Glyphs.front() : Glyphs[found->second];
}

bool TFont::HasGlyph(char16_t c) const
{
	return GlyphIndex.contains(c);
}

void TFont::MeasureText(std::u16string_view text, int &width, int &height) const
{
	width = TextWidth(text);
	height = text.empty() ? 0 : LineHeight();
}

int TFont::TextWidth(std::u16string_view text) const
{
	int width = 0;
	for (const char16_t c : text)
		width += GetGlyph(c).Width;
	return width;
}

void TFont::DrawText(std::u16string_view text, double x, double y) const
{
	DrawTrackedText(text, x, y, 0);
}

int TFont::TrackedTextWidth(std::u16string_view text, int tracking) const
{
	// Tracking falls between glyphs, n - 1 times. Example: widths 5, 7, 3 with tracking -1 give 15
	// - 2 = 13.
	return text.empty() ? 0 : TextWidth(text) + tracking * static_cast<int>(text.size() - 1);
}

void TFont::DrawTrackedText(std::u16string_view text, double x, double y, int tracking) const
{
	// The start is rounded once; every glyph then lands on whole pixels.
	int penX = RoundHalfEven(x);
	const int penY = RoundHalfEven(y);
	const int height = LineHeight();
	for (const char16_t c : text) {
		const TGlyph &glyph = GetGlyph(c);
		// A zero-width glyph draws nothing but still advances the pen by tracking.
		if (glyph.Width > 0)
			GlyphSprite->Draw(TRect{glyph.X, 0, glyph.X + glyph.Width, height}, 255, 0, 1.0, penX, penY);
		penX += glyph.Width + tracking;
	}
}

} // namespace vantero
