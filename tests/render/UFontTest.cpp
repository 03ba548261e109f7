// Fonts: the description file, the glyph picture, glyph lookup with the first glyph standing in
// for missing characters, measuring and drawing glyph by glyph.

#include "UFontTestKit.h"

#include "render/UFont.h"

namespace vantero::fonttest {
namespace {

// The left edge of each glyph is the sum of the widths before it. Here a starts at 0, the blank at
// 0+3=3, and b at 3+5=8. The width "+7" is read as 7.
TEST(FontDescription, GlyphsFollowEachOtherInThePicture)
{
	const std::vector<TGlyph> glyphs = ParseFontDescription(u"a b\r\n3*5*+7");
	EXPECT_EQ(glyphs, (std::vector<TGlyph>{{u'a', 0, 3}, {u' ', 3, 5}, {u'b', 8, 7}}));
}

TEST(FontDescription, BadDescriptionsAreRejected)
{
	struct TCase {
		const char *Name;
		std::u16string Text;
		std::string Message;
	};
	// Each bad description must raise an EGameError with exactly this message. A count mismatch, a
	// missing second line or empty text gives the generic create message, and a bad width quotes
	// the offending text.
	const TCase cases[] = {
		{"10 characters, 9 widths", u"abcdefghij\r\n1*1*1*1*1*1*1*1*1", "TFont.Create failed"},
		// An odd total that a half-and-half split would misread: a digit glyph taken for a width.
		{"11 characters, 9 widths", u"abcdefghij5\r\n1*1*1*1*1*1*1*1*1", "TFont.Create failed"},
		{"widths without characters", u"\r\n4", "TFont.Create failed"},
		{"no second line", u"ab", "TFont.Create failed"},
		{"empty", u"", "TFont.Create failed"},
		{"width not a number", u"ab\n4*x", "\"x\" is not a valid integer value"},
		{"width with a tail", u"ab\n4*5px", "\"5px\" is not a valid integer value"},
		{"empty width", u"ab\n4*", "\"\" is not a valid integer value"},
	};
	for (const TCase &c : cases) {
		try {
			ParseFontDescription(c.Text);
			ADD_FAILURE() << c.Name << ": accepted";
		} catch (const EGameError &error) {
			EXPECT_EQ(std::string(error.what()), c.Message) << c.Name;
		}
	}
	// This plain TEST has no fixture TearDown to clear the flag, so it does so itself.
	ErrorRaised = false;
}

TEST_F(FontTest, LoadsTheDescriptionFileAndTheGlyphPicture)
{
	AddTestFont();
	const TFont font("t");
	EXPECT_EQ(font.FontName, "t");
	// The line height is the picture's height, which AddFont set to 20.
	EXPECT_EQ(font.LineHeight(), 20);
	// The glyphs are '?', the blank, 26 lower-case letters, 26 upper-case letters and 10 digits:
	// 2+26+26+10=64.
	ASSERT_EQ(font.Glyphs.size(), 64u);
	// a comes third, after '?' (6 px) and the blank (10 px), so its left edge is 6+10=16.
	EXPECT_EQ(font.Glyphs[2], (TGlyph{u'a', 16, 10}));
}

TEST_F(FontTest, ReadsEightBitDescriptions)
{
	AddTestFont("eight");
	// This replaces the UTF-16 description with a single-byte one that has no byte-order mark, and
	// keeps the picture. Byte 0xE9 must come back as U+00E9, 6 px in behind the 6 px '?'.
	WriteDescription("eight", "?\xE9\r\n6*9");
	const TFont font("eight");
	EXPECT_EQ(font.GetGlyph(u'\u00E9'), (TGlyph{u'\u00E9', 6, 9}));
}

TEST_F(FontTest, MissingFilesFailWithTheirMessages)
{
	AddTestFont();
	WriteDescription("nopicture", Utf16File(u"ab\r\n1*2"));
	try {
		TFont font("nopicture");
		ADD_FAILURE() << "a font without its picture was created";
	} catch (const EGameError &error) {
		// The description alone is not enough: the message names the sequence of the picture that
		// is missing.
		EXPECT_EQ(std::string(error.what()), "Sequence 'fonts/nopicture' not loaded");
	}
	EXPECT_THROW(TFont("nodescription"), EGameError);
}

TEST_F(FontTest, MissingCharactersUseTheFirstGlyph)
{
	AddTestFont();
	const TFont font("t");
	EXPECT_TRUE(font.HasGlyph(u'a'));
	EXPECT_FALSE(font.HasGlyph(u'\u20AC'));
	EXPECT_EQ(font.GetGlyph(u'\u20AC'), font.Glyphs.front());
	int width = -1;
	int height = -1;
	// The euro sign is measured as '?', so the width is a 10 + '?' 6 + b 10 = 26.
	font.MeasureText(u"a\u20ACb", width, height);
	EXPECT_EQ(width, 26);
	EXPECT_EQ(height, 20);
	font.MeasureText(u"", width, height);
	EXPECT_EQ(width, 0);
	// Empty text measures 0 high, not one line height.
	EXPECT_EQ(height, 0);

	font.DrawText(u"a\u20ACb", 0, 0);
	// '?' is drawn in place of the euro sign, and the three glyphs sit next to each other on one
	// line.
	EXPECT_EQ(DrawnLines(), (std::vector<TDrawnLine>{{u"a?b", 0, 0}}));
}

TEST_F(FontTest, TheFirstOfTwoGlyphsOfACharacterWins)
{
	AddFont("twice", u"?aa", {4, 5, 6}, 10);
	const TFont font("twice");
	// The widths 4, 5, 6 belong to '?', the first a and the second a, so getting 5 shows that the
	// first a is used.
	EXPECT_EQ(font.GetGlyph(u'a').Width, 5);
}

TEST_F(FontTest, DrawsGlyphRectanglesFromARoundedStart)
{
	AddTestFont();
	const TFont font("t");
	// Halves go to the even neighbour.
	font.DrawText(u"ab", 2.5, 3.5);
	// 0.49 is below a half and rounds down to 0.
	font.DrawText(u"c", 3.5, 0.49);
	ASSERT_EQ(Draws.size(), 3u);
	// a's rectangle spans its 10 px from x 16 down the full 20 px line. 2.5 rounds to 2 and 3.5 to
	// 4, and b follows at 2+10=12.
	EXPECT_EQ(Draws[0].Source, (TRect{16, 0, 26, 20}));
	EXPECT_EQ(Draws[0].X, 2);
	EXPECT_EQ(Draws[0].Y, 4);
	EXPECT_EQ(Draws[1].Source, (TRect{26, 0, 36, 20}));
	EXPECT_EQ(Draws[1].X, 12);
	EXPECT_EQ(Draws[2].X, 4);
	EXPECT_EQ(Draws[2].Y, 0);
}

} // namespace
} // namespace vantero::fonttest
