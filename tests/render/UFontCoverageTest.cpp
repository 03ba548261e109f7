// The shipped game data of every language against the generated fonts: every character that a text
// element (or another text the game draws with a font) shows must have a glyph of its own in that
// font, in both layouts; every text element's lines stay inside its box; and every font's
// description must match its glyph picture.

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UUtils.h"
#include "play/UGameScreen.h"
#include "render/UFont.h"
#include "render/UFontLayout.h"
#include "render/UFontText.h"
#include "render/UGraphicsFile.h"
#include "render/USpritePool.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace vantero {
namespace {

namespace fs = std::filesystem;

const fs::path GameFolder = fs::path(VANTERO_BINARY_DIR) / "game";
const fs::path FontFolder = GameFolder / "cfg" / "no-tfx" / "fonts";

const char *const FixedTexts[] = {"WelcomeMenuText", "WelcometText", "LimitCharactersText", "NameTakenText", "EnterYourNameText",
	"ControllerEnterYourNameText", "AdventureText", "NewPlayerText", "PlayAsText", "AreYouSureText",
	"GameWillSaveText", "ExitText", "Resolution0", "Resolution1", "Resolution2", "ResolutionTitle",
	"ChangeResolutionText", "ChangeResolutionText1", "ChangeResolutionText2", "OptionsText", "FullScreenText",
	"TipsText", "PlayBtnDescr",
	"FreePlayDisableBtnDescr", "FreePlayEnableBtnDescr", "PlayerBtnDescr", "OptionsBtnDescr", "HelpBtnDescr",
	"ScoresBtnDescr", "ExitBtnDescr"};
const char *const RepeatedTexts[] = {"Tip", "Help", "MapScreenTitle", "LevelNameText", "LegendText", "CongratsText",
	"YellowPinsText", "YellowPinsTextSmall", "WhitePinsText"};

// The characters of every generated font, by font name.
std::map<std::string, std::set<char16_t>> ReadFontCharacters()
{
	std::map<std::string, std::set<char16_t>> fonts;
	for (const fs::directory_entry &entry : fs::directory_iterator(FontFolder))
		if (entry.path().extension() == ".des") {
			std::set<char16_t> &chars = fonts[entry.path().stem().string()];
			for (const TGlyph &glyph : ParseFontDescription(ReadWideTextFile(entry.path().string())))
				chars.insert(glyph.Char);
		}
	return fonts;
}

std::string Describe(char16_t c)
{
	return Format("U+%04X '%s'", static_cast<unsigned>(c), Utf16ToUtf8(std::u16string(1, c)).c_str());
}

// A layout and a language folder: ("R800x600", "L1031").
using TLayoutLanguage = std::tuple<std::string, std::string>;

class FontCoverage : public ::testing::TestWithParam<TLayoutLanguage> {
protected:
	void SetUp() override
	{
		if (!fs::is_directory(FontFolder))
			GTEST_SKIP() << "no generated fonts at " << FontFolder;
		Fonts = ReadFontCharacters();
		SavedTag = ResolutionTag;
		SavedLanguage = LanguageFolder;
		Folder = fs::temp_directory_path() / ("vantero-fontdata-" + std::to_string(std::random_device{}()));
		fs::create_directories(Folder);
		fs::copy(fs::path(VANTERO_SOURCE_DIR) / "data", Folder, fs::copy_options::recursive);
		const fs::path previous = fs::current_path();
		ResolutionTag = std::get<0>(GetParam());
		LanguageFolder = std::get<1>(GetParam());
		fs::current_path(Folder);
		try {
			LoadConfig();
		} catch (...) {
			fs::current_path(previous);
			throw;
		}
		fs::current_path(previous);
	}

	void TearDown() override
	{
		FreeConfig();
		ResolutionTag = SavedTag;
		LanguageFolder = SavedLanguage;
		std::error_code ignored;
		fs::remove_all(Folder, ignored);
		ErrorRaised = false;
	}

	// Notes every character of the text that the font has no glyph for.
	void Check(const std::string &what, const std::string &fontName, std::u16string_view text)
	{
		const auto font = Fonts.find(fontName);
		if (font == Fonts.end()) {
			Gaps << "\n  " << what << ": font \"" << fontName << "\" does not exist";
			return;
		}
		std::set<char16_t> reported;
		for (const char16_t c : text)
			if (!font->second.contains(c) && reported.insert(c).second)
				Gaps << "\n  " << what << ": " << fontName << " has no glyph for " << Describe(c);
	}

	// A text element as the layout draws it: flattened, "^" a break, "@" a blank; upper-cased
	// in the debug font (whose stand-in "X" would hide a gap).
	void CheckElement(const std::string &what, const TXMLTextType &element)
	{
		const std::string fontName = element.HasAttribute("FontName") ? element.FontName() : "DebugFont";
		std::u16string text = FlattenText(element.Text());
		if (fontName == "DebugFont")
			text = WideUpperCase(text);
		std::erase(text, u'^');
		std::replace(text.begin(), text.end(), u'@', u' ');
		Check(what, fontName, text);
	}

	static std::string FontOf(const TXMLTextType &element)
	{
		return element.HasAttribute("FontName") ? element.FontName() : "DebugFont";
	}

	// "R800x600/L1031", for messages.
	static std::string Case() { return std::get<0>(GetParam()) + "/" + std::get<1>(GetParam()); }

	std::map<std::string, std::set<char16_t>> Fonts;
	std::ostringstream Gaps;

private:
	fs::path Folder;
	std::string SavedTag;
	std::string SavedLanguage;
};

TEST_P(FontCoverage, EveryDrawnCharacterHasAGlyph)
{
	const TXMLVanteroType &root = *Config;
	for (const char *name : FixedTexts) {
		const pugi::xml_node node = root.DomNode().child(name);
		if (node)
			CheckElement(name, root.TextElement(name));
	}
	for (const char *name : RepeatedTexts)
		for (const TXMLTextType &element : root.TextList(name))
			CheckElement(std::string(name) + " Id=" + (element.HasAttribute("Id") ? std::to_string(element.Id()) : "?"),
				element);

	// The credits are drawn line by line as written: no flattening, "^" and "@" are plain characters.
	const TXMLTextType &credits = root.CreditText();
	const std::string creditFont = FontOf(credits);
	std::u16string creditText = credits.Text();
	if (creditFont == "DebugFont")
		creditText = WideUpperCase(creditText);
	std::erase(creditText, u'\r');
	std::erase(creditText, u'\n');
	Check("CreditText", creditFont, creditText);

	// Texts the program builds around the elements, in the fonts they are drawn with.
	for (const TXMLTextType &name : root.LevelNameText())
		Check("LevelNameText progress", FontOf(name), u" 0123456789%");
	Check("AdventureText pass number", FontOf(root.AdventureText()), u" 0123456789");
	Check("ChangeResolutionText2 seconds", FontOf(root.ChangeResolutionText2()), u"0123456789");
	Check("WelcomeMenuText player name", "font04",
		Utf8ToUtf16(root.GetAttribute("GuestName").value_or("") + root.GetAttribute("GreetingMark").value_or("")));
	Check("score", "font02", u"0123456789");
	Check("level counter", "font03", u"0123456789/");
	Check("map year", "font05", u"0123456789");
	Check("overlay", "font04", Utf8ToUtf16("v" + root.GetAttribute("Version").value_or("") + " fps: 0123456789,."));
	Check("NonePLayerName", "font01", Utf8ToUtf16(root.GetAttribute("NonePLayerName").value_or("")));
	for (const TXMLHighScoreType &score : root.HighScore())
		Check("HighScore " + score.Player(), "font01", Utf8ToUtf16(score.Player()));
	// Name entry by controller: the offered characters, upper-cased, in the grid, the name and the
	// fonts the names are shown in later.
	const std::u16string nameChars =
		WideUpperCase(Utf8ToUtf16(root.GetAttribute("ControllerEnterNameChars").value_or("")));
	for (const char *key : {"ControllerEnterNameBtnsFont", "ControllerEnterNameFont"})
		Check(key, root.GetAttribute(key).value_or(""), nameChars);
	Check("player names", "font01", nameChars + u" ");
	Check("player names", "font03", nameChars + u" ");

	EXPECT_TRUE(Gaps.str().empty()) << Case() << ":" << Gaps.str();
}

// A glyph picture with the size of the generated one: laying a text out needs no more.
class TGlyphPictureSize : public TSprite {
public:
	TGlyphPictureSize(int width, int height)
	{
		Width = width;
		Height = height;
	}
};

// The generated fonts as the game finds them: the descriptions of the staged game folder (the
// current folder meanwhile) and glyph pictures in a pool of their own.
class TStagedFonts {
public:
	explicit TStagedFonts(const std::map<std::string, std::set<char16_t>> &fonts)
		: SavedPool(SpritePool), SavedDirectory(fs::current_path())
	{
		for (const auto &[name, chars] : fonts) {
			const fs::path path = GameFolder / "graphics" / "base" / "fonts" / (name + ".png");
			const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
			const auto picture = DecodeGraphicsFile(path.string(), bytes.data(), bytes.size());
			if (!picture)
				throw std::runtime_error("no glyph picture " + path.string());
			auto sequence = std::make_unique<TSequence>("fonts/" + LowerCase(name), true);
			sequence->AddFrame(
				std::make_unique<TGlyphPictureSize>(picture->Picture(0).Width(), picture->Picture(0).Height()));
			Pool.AddSequence("fonts", std::move(sequence));
		}
		SpritePool = &Pool;
		fs::current_path(GameFolder);
	}
	~TStagedFonts()
	{
		FreeSharedFonts();
		SpritePool = SavedPool;
		fs::current_path(SavedDirectory);
	}
	TStagedFonts(const TStagedFonts &) = delete;
	TStagedFonts &operator=(const TStagedFonts &) = delete;

private:
	TSpritePool Pool{true};
	TSpritePool *const SavedPool;
	const fs::path SavedDirectory;
};

// Every text element with a box height: the drawn lines, from the top of the first to the foot of
// the last, lie inside the box, whatever the vertical alignment (a centred block that is too tall
// spills over both edges, a bottom-aligned one over the top).
TEST_P(FontCoverage, EveryTextStaysInsideItsBox)
{
	const TStagedFonts fonts(Fonts);
	std::vector<std::pair<std::string, const TXMLTextType *>> elements;
	const TXMLVanteroType &root = *Config;
	for (const char *name : FixedTexts)
		if (root.DomNode().child(name))
			elements.emplace_back(name, &root.TextElement(name));
	for (const char *name : RepeatedTexts)
		for (const TXMLTextType &element : root.TextList(name))
			elements.emplace_back(
				std::string(name) + " Id=" + (element.HasAttribute("Id") ? std::to_string(element.Id()) : "?"), &element);

	std::ostringstream overflows;
	for (const auto &[name, element] : elements) {
		const TTextElementLayout box = ReadTextElementLayout(*element);
		if (box.Height <= 0)
			continue;
		TFontCache cache;
		TTextBounds bounds;
		LayoutTextElement(cache, *element, bounds, 0, 0);
		if (cache.Lines.empty())
			continue;
		const double top = std::nearbyint(cache.Lines.front().Y);
		const double bottom = std::nearbyint(cache.Lines.back().Y) + cache.LineHeight;
		if (top < box.Y || bottom > box.Y + box.Height)
			overflows << "\n  " << name << " (" << box.FontName << "): " << cache.Lines.size() << " lines from y " << top
					  << " to " << bottom << ", box from " << box.Y << " to " << box.Y + box.Height;
	}
	EXPECT_TRUE(overflows.str().empty()) << Case() << ":" << overflows.str();
}

// The game screen's score holds the seven digits of the highest score a campaign reaches, in the
// smaller numerals, from where the layout starts it, inside the slot of the score plaque; six
// digits fit in the big ones.
TEST_P(FontCoverage, TheLargestScoreFitsTheScorePlaque)
{
	const fs::path plaquePath = GameFolder / "graphics" / std::get<1>(GetParam()) / "stuff" / "score.png";
	if (!fs::exists(plaquePath))
		GTEST_SKIP() << "no generated pictures at " << plaquePath;
	const std::vector<uint8_t> bytes = ReadFileBytes(plaquePath.string());
	const auto plaque = DecodeGraphicsFile(plaquePath.string(), bytes.data(), bytes.size());
	ASSERT_TRUE(plaque);
	const TStagedFonts fonts(Fonts);
	const TFont &font = GetSharedFont(LongScoreFontName);
	const int slotRight = ConfigInteger("GameScoresX") + plaque->Picture(0).Width() - ScoreSlotMargin;
	for (const std::u16string score : {u"9999999", u"8888888", u"4444444", u"1000000"}) {
		const int right = ConfigInteger("GameScoresTextX") + font.TrackedTextWidth(score, ScoreTracking);
		EXPECT_LE(right, slotRight) << Case() << ": " << Utf16ToUtf8(score);
	}
	// Six digits keep the big numerals.
	EXPECT_LE(ConfigInteger("GameScoresTextX") + GetSharedFont("font02").TrackedTextWidth(u"888888", ScoreTracking),
		slotRight) << Case();
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutAndLanguage, FontCoverage,
	::testing::Combine(::testing::Values("R800x600", "R1280x720"),
		::testing::Values("L1033", "L1036", "L1040", "L3082", "L1031", "L1043")),
	[](const ::testing::TestParamInfo<TLayoutLanguage> &info) {
		return std::get<0>(info.param) + "_" + std::get<1>(info.param);
	});

TEST(FontPictures, EveryDescriptionMatchesItsGlyphPicture)
{
	if (!fs::is_directory(FontFolder))
		GTEST_SKIP() << "no generated fonts at " << FontFolder;
	int fonts = 0;
	for (const fs::directory_entry &entry : fs::directory_iterator(FontFolder)) {
		if (entry.path().extension() != ".des")
			continue;
		++fonts;
		const std::string name = entry.path().stem().string();
		const std::vector<TGlyph> glyphs = ParseFontDescription(ReadWideTextFile(entry.path().string()));
		const fs::path picturePath = GameFolder / "graphics" / "base" / "fonts" / (name + ".png");
		ASSERT_TRUE(fs::exists(picturePath)) << name;
		const std::vector<uint8_t> bytes = ReadFileBytes(picturePath.string());
		const auto picture = DecodeGraphicsFile(picturePath.string(), bytes.data(), bytes.size());
		ASSERT_TRUE(picture);
		ASSERT_EQ(picture->FrameCount(), 1) << name;
		EXPECT_EQ(glyphs.back().X + glyphs.back().Width, picture->Picture(0).Width()) << name;
		EXPECT_EQ(glyphs.front().Char, u' ') << name << ": missing characters are drawn with the first glyph";
		std::set<char16_t> seen;
		for (const TGlyph &glyph : glyphs) {
			EXPECT_GT(glyph.Width, 0) << name << " " << Describe(glyph.Char);
			EXPECT_TRUE(seen.insert(glyph.Char).second) << name << ": two glyphs for " << Describe(glyph.Char);
		}
	}
	EXPECT_GT(fonts, 0);
}

} // namespace
} // namespace vantero
