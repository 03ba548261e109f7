/*
 * Lays out and draws multi-line text blocks inside a box. FlattenText folds the source lines into
 * one blank-separated string, WrapText breaks it into lines that fit the width, treating "^" as a
 * forced break, and LayoutTextBlock runs WrapText twice: once only to measure the height, then
 * again from a start Y moved for vertical alignment to fill the cache's lines. A TFontCache keeps
 * the font, lines and bounds once filled, so later DrawTextBlock calls only redraw. "@" stays in
 * the text as a blank that never breaks a line and becomes a space only when measured or drawn.
 */
#include "render/UFontLayout.h"

#include "config/UConfig.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <algorithm>

namespace vantero {

namespace {

const std::u16string DebugFontName = u"DebugFont";

// The text as it is measured and drawn: "@" is a blank.
std::u16string WithBlanks(std::u16string_view text)
{
	std::u16string out(text);
	// WrapText splits only at " ", so an "@" keeps its neighbours on one line.
	std::replace(out.begin(), out.end(), u'@', u' ');
	return out;
}

// Removes blanks and tabs from the start.
std::u16string_view TrimLeftBlanks(std::u16string_view text)
{
	const size_t first = text.find_first_not_of(u" \t");
	return first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
}

// Appends one line of a block (nothing for an empty line, or when only measuring) aligned inside the box.
void EmitLine(const TFont &font, std::u16string_view line, double y, double width, double left, THAlign hAlign,
	std::vector<TTextLine> *lines)
{
	// The measuring pass of WrapText passes no list.
	if (line.empty() || lines == nullptr)
		return;
	// WideTrim drops the blank WrapText appends after each word.
	std::u16string text = WithBlanks(WideTrim(line));
	const int w = font.TextWidth(text);
	double x = left;
	if (hAlign == THAlign::Center)
		x = left + (width - w) * 0.5;
	else if (hAlign == THAlign::Right)
		x = left + width - w;
	lines->push_back(TTextLine{std::move(text), x, y});
}

} // namespace

TFontCache::~TFontCache() = default;

std::u16string FlattenText(std::u16string_view text)
{
	std::u16string work(text);
	work += u'\n';
	// CRs become blanks, trailing newlines and blanks go, and one newline is put back so every
	// piece ends on a newline. Example: "Hi\n  there\n" yields the pieces "Hi" and "there" and the
	// result "Hi there"; empty text yields "".
	std::replace(work.begin(), work.end(), u'\r', u' ');
	const size_t last = work.find_last_not_of(u"\n ");
	work.erase(last == std::u16string::npos ? 0 : last + 1);
	work += u'\n';

	std::vector<std::u16string_view> pieces;
	std::u16string_view rest(work);
	while (!rest.empty()) {
		const size_t feed = rest.find(u'\n');
		pieces.push_back(TrimLeftBlanks(rest.substr(0, feed)));
		rest = rest.substr(feed + 1);
	}
	std::u16string out;
	for (size_t i = 0; i < pieces.size(); ++i) {
		out += pieces[i];
		// A blank joins each non-empty piece to the next; empty source lines add nothing.
		if (!pieces[i].empty() && i + 1 < pieces.size())
			out += u' ';
	}
	return out;
}

std::u16string PrepareDebugText(std::u16string_view text, const TFont &font)
{
	std::u16string out = WideUpperCase(text);
	for (char16_t &c : out)
		if (c != u'@' && !font.HasGlyph(c))
			c = u'X';
	return out;
}

int GetFontRowSpace(const std::string &fontName)
{
	// 3 without a configuration or a matching entry; names match regardless of case and the first
	// match wins.
	if (Config == nullptr)
		return 3;
	const std::u16string wanted = WideLowerCase(Utf8ToUtf16(fontName));
	for (const TXMLFontRowSpacesType &item : Config->FontRowSpace())
		if (WideLowerCase(Utf8ToUtf16(item.FontName())) == wanted)
			return item.Space();
	return 3;
}

double WrapText(const TFont &font, std::u16string_view text, int rowSpace, double y, double width, double left,
	THAlign hAlign, std::vector<TTextLine> *lines)
{
	// Example: line height 16 and row space 3 give a step of 19.
	const int step = font.LineHeight() + rowSpace;
	std::u16string line;
	std::u16string word;
	std::u16string rest(text);
	while (!rest.empty()) {
		// Consecutive blanks give empty words, which are dropped below.
		const size_t blank = rest.find(u' ');
		if (blank == std::u16string::npos) {
			word = std::move(rest);
			rest.clear();
		} else {
			word = rest.substr(0, blank);
			rest.erase(0, blank + 1);
		}
		// The line, which ends in a blank, is tested with the next word; when too wide it is
		// emitted first and the word starts the next line. A single word wider than the box still
		// gets a line of its own.
		if (font.TextWidth(WithBlanks(line + word)) > width) {
			const size_t caret = line.find(u'^');
			if (caret != std::u16string::npos) {
				// A forced break inside the full line: the part after it goes back to the words.
				rest = line.substr(caret + 1) + word + u" " + rest;
				word.clear();
				line.erase(caret);
				if (line.empty())
					y += step;
			}
			EmitLine(font, line, y, width, left, hAlign, lines);
			if (!line.empty())
				y += step;
			line.clear();
		}
		if (!word.empty())
			line += word + u" ";
	}
	// The last line may still hold forced breaks; they count in the height as they do when drawn.
	const std::u16string trimmed = WideTrim(line);
	std::u16string_view remaining = trimmed;
	// Each "^" ends a line and moves down one step: "a^b" puts "a" at y and "b" at y + step.
	for (size_t caret = remaining.find(u'^'); caret != std::u16string_view::npos; caret = remaining.find(u'^')) {
		EmitLine(font, remaining.substr(0, caret), y, width, left, hAlign, lines);
		remaining = remaining.substr(caret + 1);
		y += step;
	}
	EmitLine(font, remaining, y, width, left, hAlign, lines);
	// The result is one step below the last line, so two lines from 100 with step 19 return 138.
	return y + step;
}

void LayoutTextBlock(TFontCache &cache, std::u16string_view text, const std::string &fontName, TTextBounds &bounds,
	TVAlign vAlign, THAlign hAlign, double height, double top, double width, double left)
{
	// Once the cache is filled, the arguments are ignored and only the cached bounds are returned.
	if (!cache.Filled()) {
		std::u16string prepared = FlattenText(text);
		std::unique_ptr<TFont> font = std::make_unique<TFont>(fontName);
		if (Utf8ToUtf16(fontName) == DebugFontName)
			prepared = PrepareDebugText(prepared, *font);
		const int rowSpace = GetFontRowSpace(fontName);

		TTextBounds measured;
		// Measured as one unwrapped line: the width of the whole text and the line height.
		font->MeasureText(WithBlanks(prepared), measured.Width, measured.Height);
		measured.Left = left;
		measured.Top = top;

		// An empty text takes no room; otherwise the block is as tall as its lines.
		double blockHeight = 0.0;
		if (!prepared.empty()) {
			const double below = WrapText(*font, prepared, rowSpace, top, width, left, hAlign, nullptr);
			blockHeight = below - top;
			// The height is the larger of the rounded block height and one line's height.
			measured.Height = std::max(RoundHalfEven(blockHeight), measured.Height);
		}
		double startY = top;
		if (vAlign == TVAlign::Center)
			startY = top + (height - blockHeight) * 0.5;
		else if (vAlign == TVAlign::Bottom)
			startY = top + height - blockHeight;

		cache.Lines.clear();
		if (!prepared.empty())
			WrapText(*font, prepared, rowSpace, startY, width, left, hAlign, &cache.Lines);
		cache.Text = std::move(prepared);
		// An empty text reports a line height of 0.
		cache.LineHeight = measured.Height == 0 ? 0 : font->LineHeight();
		cache.RowSpace = rowSpace;
		cache.Bounds = measured;
		cache.StartY = startY;
		// The cache takes ownership of the font, which DrawTextBlock draws with.
		cache.Font = std::move(font);
	}
	bounds = cache.Bounds;
}

void DrawTextBlock(TFontCache &cache, std::u16string_view text, const std::string &fontName, TTextBounds &bounds,
	TVAlign vAlign, THAlign hAlign, double height, double top, double width, double left)
{
	LayoutTextBlock(cache, text, fontName, bounds, vAlign, hAlign, height, top, width, left);
	for (const TTextLine &line : cache.Lines)
		cache.Font->DrawText(line.Text, line.X, line.Y);
}

void DrawTextBlockOnce(std::u16string_view text, const std::string &fontName, TTextBounds &bounds, TVAlign vAlign,
	THAlign hAlign, double height, double top, double width, double left)
{
	TFontCache cache;
	// A temporary cache: the font is loaded and the text laid out again on every call.
	DrawTextBlock(cache, text, fontName, bounds, vAlign, hAlign, height, top, width, left);
}

} // namespace vantero
