/*
 * Tests the wide-string helpers: TWideStringList loading, saving, splitting and joining lines, and
 * the free case-mapping, comparison and trimming functions. The file tests each get a fresh
 * temporary folder. Their expected values show how a file's encoding is chosen: a byte order mark
 * decides first; without one, the file is read as UTF-8 only when every byte of it is valid UTF-8,
 * and as Windows-1252 otherwise.
 */
#include "text/UUnicode.h"

#include "config/UUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace vantero;

namespace {

class UUnicodeFiles : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The random number keeps tests that run at the same time out of each other's folder.
		Folder = std::filesystem::temp_directory_path() / ("vantero-unicode-" + std::to_string(std::random_device()()));
		std::filesystem::create_directories(Folder);
	}
	void TearDown() override { std::filesystem::remove_all(Folder); }

	// Binary mode writes the bytes unchanged. Every case uses the name "f.txt", so each write
	// overwrites the previous case's file.
	std::string Write(const std::string &name, const std::string &bytes)
	{
		const std::string path = (Folder / name).string();
		std::ofstream(path, std::ios::binary) << bytes;
		return path;
	}
	static std::string Read(const std::string &path)
	{
		std::ifstream file(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	}

	std::filesystem::path Folder;
};

} // namespace

TEST_F(UUnicodeFiles, LoadFromFileFollowsTheByteOrderMark)
{
	struct TCase {
		const char *Name;
		std::string Bytes;
		std::u16string Expected;
	};
	// cp1252 maps 0x80 to € and 0x9F to Ÿ, while 0x81, which has no Windows-1252 character, stays
	// U+0081. The surrogate case falls back byte by byte, so its last byte 0x80 also becomes €. An
	// odd-length UTF-16 file loses its final byte, which is why "B" with no second byte is gone.
	const TCase cases[] = {
		{"utf16le", std::string("\xFF\xFE" "A\0\xAC\x20", 6), u"A\u20AC"},
		{"utf16be", std::string("\xFE\xFF\0A\x20\xAC", 6), u"A\u20AC"},
		{"cp1252", "A\x80\xE9\x9F\x81", u"A\u20AC\u00E9\u0178\u0081"},
		{"utf8bom", "\xEF\xBB\xBF" "A\xE2\x82\xAC", u"A\u20AC"},
		// Without a mark: UTF-8 when the whole file is valid UTF-8, Windows-1252 otherwise.
		{"utf8 without mark", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"Caf\u00E9 \u20AC \U0001F600"},
		{"utf8 truncated at the end", "Caf\xC3", u"Caf\u00C3"},
		{"overlong form is not utf8", "\xC0\xAF", u"\u00C0\u00AF"},
		{"encoded surrogate is not utf8", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
		{"one bad byte after valid utf8", "\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"},
		{"odd byte dropped", std::string("\xFF\xFE" "A\0B", 5), u"A"},
		{"empty", "", u""},
	};
	for (const TCase &c : cases) {
		// A new list for each case, so no lines carry over from the previous case.
		TWideStringList list;
		list.LoadFromFile(Write("f.txt", c.Bytes));
		EXPECT_EQ(list.Text(), c.Expected) << c.Name;
	}
}

TEST_F(UUnicodeFiles, MissingFileFails)
{
	TWideStringList list;
	EXPECT_THROW(list.LoadFromFile((Folder / "none.txt").string()), EGameError);
	EXPECT_THROW(ReadWideTextFile((Folder / "none.txt").string()), EGameError);
}

TEST_F(UUnicodeFiles, SaveToFileWritesBomAndUtf16LeWithCrLfBetweenLines)
{
	TWideStringList list;
	list.Add(u"a\u00E9");
	list.Add(u"\u20AC");
	const std::string path = (Folder / "out.txt").string();
	list.SaveToFile(path);
	// The expected 12 bytes are the mark FF FE, then a and é as two little-endian units, then CR
	// LF as two units, then € as AC 20. No line break follows the last line.
	EXPECT_EQ(Read(path), std::string("\xFF\xFE" "a\0\xE9\0\r\0\n\0\xAC\x20", 12));

	TWideStringList back;
	back.LoadFromFile(path);
	// Reading the file back yields the same two items, so the CRLF written between the lines
	// splits again at exactly that point.
	EXPECT_EQ(back.Items(), list.Items());
}

TEST_F(UUnicodeFiles, ReadWideTextFileKeepsLineBreaksAsTheyAre)
{
	// SetText treats \r and U+2028 as line breaks, but this round trip returns the text exactly as
	// stored.
	WriteWideTextFile((Folder / "raw.txt").string(), u"a\rb\u2028");
	EXPECT_EQ(ReadWideTextFile((Folder / "raw.txt").string()), u"a\rb\u2028");
}

TEST(UUnicode, SetTextSplitsAtEveryLineBreakAndTextRejoinsWithCrLf)
{
	struct TCase {
		std::u16string Input;
		std::vector<std::u16string> Lines;
	};
	// CR followed by LF is one break, but LF followed by CR is two breaks. A trailing break adds
	// no empty last item, so "a\r\n" gives one item and "\r\n\r\n" gives two empty ones. Empty
	// input gives no items at all.
	const TCase cases[] = {
		{u"a\r\nb\rc\nd\ve\ff\u2028g\u2029h", {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}},
		{u"a\r\n", {u"a"}},
		{u"a\n\r", {u"a", u""}},
		{u"\r\n\r\n", {u"", u""}},
		{u"\n\nx", {u"", u"", u"x"}},
		{u"", {}},
		{u"no break", {u"no break"}},
	};
	for (const TCase &c : cases) {
		TWideStringList list;
		list.SetText(c.Input);
		EXPECT_EQ(list.Items(), c.Lines);
	}
	TWideStringList list;
	list.SetText(u"a\rb\n\nc\r\n");
	// Text joins the items with CRLF and adds none after the last item, so the input's trailing
	// "\r\n" is not restored.
	EXPECT_EQ(list.Text(), u"a\r\nb\r\n\r\nc");
	EXPECT_EQ(list.Strings(1), u"b");
	// Strings takes a zero-based index. The list holds four items (a, b, empty, c), so index 4 is
	// past the end.
	EXPECT_THROW(list.Strings(4), EGameError);
}

TEST(UUnicode, CaseMappingIsFullAndLocaleIndependent)
{
	// The mapping is full, so ß becomes the two letters SS and the result is longer than the
	// input.
	EXPECT_EQ(WideUpperCase(u"stra\u00DFe"), u"STRASSE");
	EXPECT_EQ(WideUpperCase(u"\u00E4\u00F6\u00FC\u00E9\u0153"), u"\u00C4\u00D6\u00DC\u00C9\u0152");
	EXPECT_EQ(WideLowerCase(u"\u00C4\u00D6\u00DC\u0178\u0410"), u"\u00E4\u00F6\u00FC\u00FF\u0430");
	// No Turkish dotted/dotless i.
	EXPECT_EQ(WideUpperCase(u"i"), u"I");
	EXPECT_EQ(WideLowerCase(u"I"), u"i");
	EXPECT_EQ(WideUpperCase(u""), u"");
	// A long text that grows beyond the first buffer guess.
	EXPECT_EQ(WideUpperCase(std::u16string(100, u'\u00DF')), std::u16string(200, u'S'));
}

TEST(UUnicode, CaseInsensitiveCompareFoldsFully)
{
	// Full folding lets ß match the two letters SS.
	EXPECT_TRUE(WideSameText(u"STRASSE", u"stra\u00DFe"));
	EXPECT_TRUE(WideSameText(u"/Tmp/A.XML", u"/tmp/a.xml"));
	EXPECT_FALSE(WideSameText(u"a.xml", u"b.xml"));
	// In raw code order, 'a' (97) sorts after 'B' (66). The result is negative only because case
	// is ignored.
	EXPECT_LT(WideCompareText(u"apple", u"BANANA"), 0);
	EXPECT_GT(WideCompareText(u"Zebra", u"apple"), 0);
}

TEST(UUnicode, WideTrimRemovesBlanksAndControls)
{
	EXPECT_EQ(WideTrim(u" \t\r\n\x01 x y \x1F"), u"x y");
	EXPECT_EQ(WideTrim(u"  "), u"");
	// Space and C0 controls such as U+0001 and U+001F are trimmed. The no-break space U+00A0 is
	// kept.
	EXPECT_EQ(WideTrim(u"\u00A0x"), u"\u00A0x");
}
