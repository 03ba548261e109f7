// Text layout: flattening of game-data texts, wrapping inside the box, forced breaks, non-breaking
// blanks, alignment, bounds, the debug font, the cache, and text elements read from the game data.

#include "UFontTestKit.h"

#include "render/UFontLayout.h"
#include "render/UFontText.h"

#include <optional>

namespace vantero::fonttest {
namespace {

using TLines = std::vector<TDrawnLine>;

// Indented source lines join with one blank, and blanks at both ends are dropped. "\r\n" becomes
// two blanks ("a  b"). "^" and "@" pass through untouched, because only the layout gives them a
// meaning.
TEST(FlattenText, JoinsIndentedSourceLinesWithOneBlank)
{
	const struct {
		std::u16string Source;
		std::u16string Flat;
	} cases[] = {
		{u"\n      First line\n      second line\n    ", u"First line second line"},
		{u"one\n\n\n  two", u"one two"},
		{u"  lead and tail  \n\n", u"lead and tail"},
		{u"a\r\nb", u"a  b"},
		{u"keep^the@marks", u"keep^the@marks"},
		{u"\n \n", u""},
		{u"", u""},
	};
	for (const auto &c : cases)
		EXPECT_EQ(FlattenText(c.Source), c.Flat);
}

class LayoutTest : public FontTest {
protected:
	void SetUp() override
	{
		FontTest::SetUp();
		// Registers font "t" for every test of the fixture; Draw and the element tests draw with
		// it.
		AddTestFont();
	}

	// Draws the text in font "t" (20 px lines, 3 px row space) in the box; returns the drawn lines.
	TLines Draw(std::u16string_view text, double width, THAlign hAlign = THAlign::Left,
		TVAlign vAlign = TVAlign::Top, double height = 0, double left = 0, double top = 0)
	{
		// Cleared so that DrawnLines returns only the lines of this call.
		Draws.clear();
		// A fresh cache each time, since a filled cache keeps its first layout and would ignore
		// the new text and box.
		TFontCache cache;
		// DrawTextBlock takes vertical before horizontal alignment, and height and top before
		// width and left, which is not the order Draw takes them in.
		DrawTextBlock(cache, text, "t", Bounds, vAlign, hAlign, height, top, width, left);
		return DrawnLines();
	}

	// Filled by the last Draw; ReportsTheBoundsOfTheBlock reads it after each case.
	TTextBounds Bounds;
};

TEST_F(LayoutTest, WrapsBreaksAndKeepsNonBreakingBlanks)
{
	const struct {
		const char *Name;
		std::u16string Text;
		double Width;
		// Each line is its text, x and y. Lines lie 23 px apart: a 20 px line plus 3 px row space.
		// "aa bb" is 50 px wide (10 per letter and blank), so it just fits a 50 px box.
		TLines Lines;
	} cases[] = {
		{"fits on one line", u"aa bb", 50, {{u"aa bb", 0, 0}}},
		{"wraps before the word that does not fit", u"aa bb cc", 50, {{u"aa bb", 0, 0}, {u"cc", 0, 23}}},
		{"forced breaks in a line that fits", u"A^B^C", 1000, {{u"A", 0, 0}, {u"B", 0, 23}, {u"C", 0, 46}}},
		{"a forced break in a line that overflows", u"aa^bb cc dd", 50,
			{{u"aa", 0, 0}, {u"bb cc", 0, 23}, {u"dd", 0, 46}}},
		{"two breaks leave an empty line", u"a^^b", 1000, {{u"a", 0, 0}, {u"b", 0, 46}}},
		{"a break at the start", u"^a bb", 30, {{u"a", 0, 23}, {u"bb", 0, 46}}},
		{"@ is a blank that never breaks", u"10@000 x", 30, {{u"10 000", 0, 0}, {u"x", 0, 23}}},
		{"@ at the end of a line is drawn", u"ab@", 100, {{u"ab ", 0, 0}}},
		{"a word wider than the box stands alone", u"a verylongword b", 50,
			{{u"a", 0, 0}, {u"verylongword", 0, 23}, {u"b", 0, 46}}},
		{"zero width: every word on its own line", u"aa bb", 0, {{u"aa", 0, 0}, {u"bb", 0, 23}}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(Draw(c.Text, c.Width), c.Lines) << c.Name;
}

TEST_F(LayoutTest, AlignsEachLineAndTheBlock)
{
	const struct {
		THAlign HAlign;
		TVAlign VAlign;
		TLines Lines;
	} cases[] = {
		// Box at (5, 10), 100 x 100; the text needs two lines (46 px with the row space).
		{THAlign::Left, TVAlign::Top, {{u"aaa bb", 5, 10}, {u"cccc", 5, 33}}},
		{THAlign::Center, TVAlign::Top, {{u"aaa bb", 25, 10}, {u"cccc", 35, 33}}},
		{THAlign::Right, TVAlign::Top, {{u"aaa bb", 45, 10}, {u"cccc", 65, 33}}},
		{THAlign::Left, TVAlign::Center, {{u"aaa bb", 5, 37}, {u"cccc", 5, 60}}},
		{THAlign::Left, TVAlign::Bottom, {{u"aaa bb", 5, 64}, {u"cccc", 5, 87}}},
	};
	// "aaa bb" is 60 px and "cccc" 40 px. Right alignment gives 5 + 100 - 60 = 45, and centring
	// gives 5 + (100 - 60) / 2 = 25. The 46 px block centred from top 10 starts at 10 + (100 - 46)
	// / 2 = 37, and bottom-aligned at 10 + 100 - 46 = 64.
	for (const auto &c : cases)
		EXPECT_EQ(Draw(u"aaa bb cccc", 100, c.HAlign, c.VAlign, 100, 5, 10), c.Lines)
			<< HAlignToStr(c.HAlign) << " " << VAlignToStr(c.VAlign);
}

TEST_F(LayoutTest, ReportsTheBoundsOfTheBlock)
{
	const struct {
		std::u16string Text;
		double Width;
		int BoundsWidth;
		int BoundsHeight;
	} cases[] = {
		{u"aaa bb cccc", 100, 110, 46},
		{u"aa", 100, 20, 23},
		// Forced breaks of the last line count in the height, as they do when drawn; "^" itself
		// is measured in the width (here with the 6 px stand-in glyph).
		{u"A^B^C", 1000, 42, 69},
		{u"", 100, 0, 0},
	};
	for (const auto &c : cases) {
		// Whatever the right and bottom alignment, the bounds report the box origin (7, 9). The
		// width 110 equals the unwrapped "aaa bb cccc" (60 + 10 + 40), and each line adds 23 to
		// the height, row space included.
		Draw(c.Text, c.Width, THAlign::Right, TVAlign::Bottom, 200, 7, 9);
		EXPECT_EQ(Bounds.Width, c.BoundsWidth);
		EXPECT_EQ(Bounds.Height, c.BoundsHeight);
		EXPECT_EQ(Bounds.Left, 7);
		EXPECT_EQ(Bounds.Top, 9);
	}
}

TEST_F(LayoutTest, ForcedBreaksAreCentredLikeWrappedLines)
{
	// "A^B" fills two lines: centred in 100 px it starts (100 - 46) / 2 below the top.
	EXPECT_EQ(Draw(u"A^B", 1000, THAlign::Left, TVAlign::Center, 100), (TLines{{u"A", 0, 27}, {u"B", 0, 50}}));
}

TEST_F(LayoutTest, MissingCharactersAreDrawnWithTheFirstGlyph)
{
	EXPECT_EQ(Draw(u"a\u20ACb", 100, THAlign::Right), (TLines{{u"a?b", 74, 0}}));
}

TEST_F(LayoutTest, RowSpaceComesFromTheGameDataByFontName)
{
	// The entry named 'T' answers for "t" before the later 't' entry, so the first entry matching
	// the name regardless of case wins. Unknown fonts fall back to 3, and "B" then lands at 20 + 7
	// = 27.
	UseConfig("<Vantero><FontRowSpace FontName='other' Space='9'/><FontRowSpace FontName='T' Space='7'/>"
			  "<FontRowSpace FontName='t' Space='1'/></Vantero>");
	EXPECT_EQ(GetFontRowSpace("t"), 7);
	EXPECT_EQ(GetFontRowSpace("none"), 3);
	EXPECT_EQ(Draw(u"A^B", 1000), (TLines{{u"A", 0, 0}, {u"B", 0, 27}}));
}

TEST_F(LayoutTest, TheCacheKeepsTheFirstLayout)
{
	TFontCache cache;
	TTextBounds first;
	DrawTextBlock(cache, u"aa bb", "t", first, TVAlign::Top, THAlign::Left, 0, 0, 100, 0);
	// The first call fills the cache with the text, the line height and the row space of the font.
	ASSERT_TRUE(cache.Filled());
	EXPECT_EQ(cache.Text, u"aa bb");
	EXPECT_EQ(cache.LineHeight, 20);
	EXPECT_EQ(cache.RowSpace, 3);

	// Later calls neither read the description again nor look at their arguments.
	std::filesystem::remove(FontDescriptionPath("t"));
	Draws.clear();
	TTextBounds again;
	DrawTextBlock(cache, u"other text", "t", again, TVAlign::Bottom, THAlign::Right, 50, 50, 10, 50);
	EXPECT_EQ(DrawnLines(), (TLines{{u"aa bb", 0, 0}}));
	EXPECT_EQ(again.Width, first.Width);
	// The cached block keeps its first top of 0 even though this call asked for 50.
	EXPECT_EQ(again.Top, 0);

	// Without a cache the font is loaded on every call.
	EXPECT_THROW(DrawTextBlockOnce(u"aa", "t", again, TVAlign::Top, THAlign::Left, 0, 0, 100, 0), EGameError);
	// A new cache is the way to a new text.
	AddTestFont();
	// AddTestFont has written the description again, so the new cache can load the font.
	TFontCache fresh;
	Draws.clear();
	DrawTextBlock(fresh, u"other text", "t", again, TVAlign::Top, THAlign::Left, 0, 0, 100, 0);
	EXPECT_EQ(DrawnLines(), (TLines{{u"other text", 0, 0}}));
}

TEST(DebugText, UpperCasesAndMarksWhatTheFontLacks)
{
	TSprite picture;
	picture.Height = 10;
	std::vector<TGlyph> glyphs;
	for (const char16_t c : std::u16string(u"X ABC^SE"))
		glyphs.push_back(TGlyph{c, 0, 5});
	const TFont font("DebugFont", picture, glyphs);
	EXPECT_EQ(PrepareDebugText(u"ab\u20ACc@a^\u00DF", font), u"ABXC@A^SS");
}

class TextElementTest : public LayoutTest {
protected:
	// Draws the first child element of a small document (with a cache, or once).
	TLines DrawElement(const std::string &xml, double offsetX = 0, double offsetY = 0, bool once = false)
	{
		UseConfig("<Vantero>" + xml + "</Vantero>");
		// Re-emplaced on every call because UseConfig replaces Config, and the element is bound to
		// the first child of the new document.
		Element.emplace(Config->DomNode().first_child());
		Draws.clear();
		if (once) {
			DrawTextElementOnce(*Element, Bounds, offsetX, offsetY);
		} else {
			TFontCache cache;
			DrawTextElement(cache, *Element, Bounds, offsetX, offsetY);
		}
		// Lines are filtered by font name; an element without FontName is drawn in DebugFont.
		return DrawnLines(Element->HasAttribute("FontName") ? Element->FontName() : "DebugFont");
	}

	std::optional<TXMLTextType> Element;
};

TEST_F(TextElementTest, DrawsItsTextInItsBoxAtTheOffset)
{
	const struct {
		const char *Xml;
		TLines Lines;
	} cases[] = {
		{"<T X='10' Y='20' Width='100' Height='100' HAlign='Right' VAlign='bottom' FontName='t'>\n"
		 "    aaa bb\n    cccc\n</T>",
			{{u"aaa bb", 54, 79}, {u"cccc", 74, 102}}},
		// Left 6.5, centred 90 further: drawn from 96.5 rounded to even.
		{"<T X='2,5' FontName='t' Width='200' HAlign='center'>ab</T>", {{u"ab", 96, 5}}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(DrawElement(c.Xml, 4, 5), c.Lines) << c.Xml;
	// Drawing once, without a cache, must give the same lines as the cached path.
	EXPECT_EQ(DrawElement(cases[0].Xml, 4, 5, true), cases[0].Lines);
}

TEST_F(TextElementTest, WithoutAttributesItUsesTheDebugFontInAZeroWidthBox)
{
	AddFont("DebugFont", u"X ABCD", {3, 4, 5, 5, 5, 5}, 12);
	EXPECT_EQ(DrawElement("<T>ab \u00E9d</T>", 3, 4), (TLines{{u"AB", 3, 4}, {u"XD", 3, 19}}));
}

TEST_F(TextElementTest, BadAlignmentWordsFail)
{
	const struct {
		const char *Xml;
		const char *Message;
	} cases[] = {
		{"<T FontName='t' HAlign='middle'>a</T>", "StrToHAlign: Unknown HAlign"},
		{"<T FontName='t' VAlign='left'>a</T>", "StrToVAlign: Unknown VAlign"},
	};
	for (const auto &c : cases) {
		try {
			DrawElement(c.Xml);
			ADD_FAILURE() << c.Xml << " was drawn";
		} catch (const EGameError &error) {
			// The message must match exactly, including the function name in front.
			EXPECT_EQ(std::string(error.what()), c.Message);
		}
	}
}

TEST_F(TextElementTest, RepeatedTextsAreFoundByTheirFirstId)
{
	UseConfig("<Vantero><Tip Id='2'>two</Tip><Tip Id='3'>three</Tip><Tip Id='2'>again</Tip></Vantero>");
	// Two tips share Id 2, and the first one in document order is returned.
	EXPECT_EQ(GetTextById(Config->Tip(), 2, "no tip").Text(), u"two");
	EXPECT_EQ(GetTextById(Config->Tip(), 3, "no tip").Text(), u"three");
	try {
		// A missing Id throws an EGameError carrying the caller's message word for word.
		GetTextById(Config->Tip(), 4, "TTip.Create - Tip not was found!");
		ADD_FAILURE() << "a missing Id was found";
	} catch (const EGameError &error) {
		EXPECT_EQ(std::string(error.what()), "TTip.Create - Tip not was found!");
	}
}

TEST_F(TextElementTest, PlainStringsUseAFontKeptByName)
{
	// A plain string gets no layout, so "^" and "@" are drawn as the missing-character glyph "?".
	// The x of 1.5 lands on pixel 2.
	DrawFontText("t", u"a^b@", 1.5, 2);
	std::filesystem::remove(FontDescriptionPath("t"));
	// The font is already kept under its name, so the removed description is not read again.
	DrawFontText("t", u"c", 0, 30);
	EXPECT_EQ(DrawnLines(), (TLines{{u"a?b?", 2, 2}, {u"c", 0, 30}}));
	FreeSharedFonts();
	// After FreeSharedFonts the font must be loaded again, and with its description gone that load
	// throws.
	EXPECT_THROW(DrawFontText("t", u"c", 0, 30), EGameError);
}

} // namespace
} // namespace vantero::fonttest
