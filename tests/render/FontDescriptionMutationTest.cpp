// Damaged font descriptions: every mutation of a valid ".des" file either gives glyphs that sit
// side by side in the picture with sane widths, or fails with the font's own messages.

#include "UFontTestKit.h"

#include "../text/MutationKit.h"

#include "render/UFont.h"
#include "text/UUnicode.h"

#include <climits>

namespace vantero::fonttest {
namespace {

// The description of a font of a few glyphs, accented ones among them, with a byte-order mark.
const std::string ValidDescription = "\xEF\xBB\xBF" "AB az\xC3\xA9\xE2\x82\xAC\r\n10*12*4*9*8*8*11";

void ExpectSaneGlyphs(const std::vector<TGlyph> &glyphs)
{
	ASSERT_FALSE(glyphs.empty());
	int x = 0;
	for (const TGlyph &glyph : glyphs) {
		EXPECT_EQ(glyph.X, x);
		EXPECT_GE(glyph.Width, 0);
		EXPECT_LE(glyph.Width, 4096);
		x += glyph.Width;
	}
}

TEST(FontDescriptionMutation, DamagedDescriptionsParseSanelyOrFail)
{
	std::mt19937 random(17);
	const std::vector<std::string> words = {"*", "\r\n", "\n", "-1", "+0", "99999999999", "2147483647", "4097", "4096",
		"\xFF\xFE", "\xFE\xFF", "\xD8\x00", "\x00", "\xE2\x80\xA8"};
	int parsed = 0, refused = 0;
	for (int i = 0; i < 600; ++i) {
		const std::string bytes = mutation::Mutated(ValidDescription, random, words);
		try {
			const std::vector<TGlyph> glyphs = ParseFontDescription(DecodeWideText(bytes));
			ExpectSaneGlyphs(glyphs);
			TSprite picture;
			TFont font("fz", picture, glyphs);
			EXPECT_GE(font.TextWidth(u"AB az\u00e9\u20ac?"), 0);
			++parsed;
		} catch (const EGameError &error) {
			const std::string message = error.what();
			EXPECT_TRUE(message == "TFont.Create failed" || message.ends_with("is not a valid integer value")) << message;
			++refused;
		}
		ErrorRaised = false;
	}
	EXPECT_GT(parsed, 0);
	EXPECT_GT(refused, 0);
}

TEST(FontDescriptionMutation, WidthsOutOfRangeAreRefused)
{
	// Found by fuzzing: two glyphs of 1,192,222,222 pixels overflowed the measured width.
	const std::string found("\xc7\x0a" "1192222222\x0a\xd8\xc8\xb7\xa9\x0d\x0d%\x00\x00" "2\x00\x98\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\xd8\xc8", 35);
	const std::pair<const char *, std::string> cases[] = {
		{"fuzz reproducer", found},
		{"negative", "ab\n4*-1"},
		{"wider than any picture", "ab\n4*4097"},
		{"largest integer", "ab\n4*2147483647"},
	};
	for (const auto &[name, bytes] : cases) {
		SCOPED_TRACE(name);
		try {
			const std::vector<TGlyph> glyphs = ParseFontDescription(DecodeWideText(bytes));
			ADD_FAILURE() << "accepted " << glyphs.size() << " glyphs";
		} catch (const EGameError &error) {
			EXPECT_STREQ(error.what(), "TFont.Create failed");
		}
		ErrorRaised = false;
	}
	// The widest glyph that is allowed, measured over a long text, stays positive.
	const std::vector<TGlyph> wide = ParseFontDescription(u"a\n4096");
	TSprite picture;
	const TFont font("wide", picture, wide);
	EXPECT_EQ(font.TextWidth(std::u16string(1000, u'a')), 4096000);
}

} // namespace
} // namespace vantero::fonttest
