#pragma once
// Fixture of the font tests: a working folder under /tmp holding font descriptions, a sprite pool
// whose glyph pictures record what is drawn instead of drawing, and the drawn glyphs read back as
// lines of text with their positions.

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "render/UFontText.h"
#include "render/USpritePool.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantero::fonttest {

namespace fs = std::filesystem;

// One Draw call of a glyph picture.
struct TGlyphDraw {
	TRect Source;
	double X = 0.0;
	double Y = 0.0;
};

// A glyph picture that records its Draw calls.
class TRecordingSprite : public TSprite {
public:
	TRecordingSprite(int width, int height, std::vector<TGlyphDraw> &log) : Log(log)
	{
		Width = width;
		Height = height;
	}
	void Draw(TRect sourceRect, int alpha, uint8_t mode, double scale, double x, double y) override
	{
		EXPECT_EQ(alpha, 255);
		EXPECT_EQ(mode, 0);
		EXPECT_EQ(scale, 1.0);
		Log.push_back(TGlyphDraw{sourceRect, x, y});
	}

private:
	std::vector<TGlyphDraw> &Log;
};

// The UTF-16LE bytes, with byte-order mark, of a description.
inline std::string Utf16File(std::u16string_view text)
{
	std::string bytes = "\xFF\xFE";
	for (const char16_t c : text) {
		bytes += static_cast<char>(c & 0xFF);
		bytes += static_cast<char>(c >> 8);
	}
	return bytes;
}

// The description of a font whose glyphs are the characters with the given widths.
inline std::u16string Description(const std::u16string &chars, const std::vector<int> &widths)
{
	std::u16string text = chars + u"\r\n";
	for (size_t i = 0; i < widths.size(); ++i) {
		if (i > 0)
			text += u'*';
		for (const char c : std::to_string(widths[i]))
			text += static_cast<char16_t>(c);
	}
	return text;
}

// A line of drawn text with the position of its first glyph.
struct TDrawnLine {
	std::u16string Text;
	double X = 0.0;
	double Y = 0.0;
	bool operator==(const TDrawnLine &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const TDrawnLine &line)
{
	out << "\"";
	for (const char16_t c : line.Text)
		out << (c < 128 ? static_cast<char>(c) : '~');
	return out << "\" at (" << line.X << ", " << line.Y << ")";
}

class FontTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		SavedPool = SpritePool;
		SavedConfig = Config;
		Config = nullptr;
		static int counter = 0;
		Folder = fs::temp_directory_path()
			/ ("vantero-font-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
		fs::create_directories(Folder / "cfg/no-tfx/fonts");
		SavedDirectory = fs::current_path();
		fs::current_path(Folder);
		SpritePool = &Pool;
	}

	void TearDown() override
	{
		FreeSharedFonts();
		SpritePool = SavedPool;
		Config = SavedConfig;
		fs::current_path(SavedDirectory);
		std::error_code ignored;
		fs::remove_all(Folder, ignored);
		ErrorRaised = false;
	}

	// Writes the description file of the font and adds its recording glyph picture to the pool.
	void AddFont(const std::string &name, const std::u16string &chars, const std::vector<int> &widths, int lineHeight)
	{
		WriteDescription(name, Utf16File(Description(chars, widths)));
		int total = 0;
		std::map<int, char16_t> &byX = GlyphAt[name];
		for (size_t i = 0; i < chars.size() && i < widths.size(); ++i) {
			byX.emplace(total, chars[i]);
			total += widths[i];
		}
		auto sequence = std::make_unique<TSequence>("fonts/" + LowerCase(name), false);
		sequence->AddFrame(std::make_unique<TRecordingSprite>(total, lineHeight, Draws));
		Pool.AddSequence("fonts", std::move(sequence));
	}

	// The test font "t": "?" (6 px, the stand-in of missing characters) first, then the blank,
	// the letters and digits, each 10 px, on a line 20 px high.
	void AddTestFont(const std::string &name = "t")
	{
		std::u16string chars = u"? ";
		for (char16_t c = u'a'; c <= u'z'; ++c)
			chars += c;
		for (char16_t c = u'A'; c <= u'Z'; ++c)
			chars += c;
		for (char16_t c = u'0'; c <= u'9'; ++c)
			chars += c;
		std::vector<int> widths(chars.size(), 10);
		widths[0] = 6;
		AddFont(name, chars, widths, 20);
	}

	static void WriteDescription(const std::string &name, const std::string &bytes)
	{
		std::ofstream(FontDescriptionPath(name), std::ios::binary) << bytes;
	}

	// Loads a configuration document from text and makes it the game's Config.
	void UseConfig(const std::string &xml)
	{
		ASSERT_TRUE(Document.load_string(xml.c_str()));
		Root = GetVantero(Document);
		Config = Root.get();
	}

	// The drawn glyphs of a font read back as lines (one per y, in order of drawing), each with the
	// x of its first glyph; glyphs drawn right after one another join one line.
	std::vector<TDrawnLine> DrawnLines(const std::string &name = "t") const
	{
		std::vector<TDrawnLine> lines;
		double nextX = 0.0;
		for (const TGlyphDraw &draw : Draws) {
			const char16_t c = GlyphAt.at(name).at(draw.Source.Left);
			if (lines.empty() || lines.back().Y != draw.Y || draw.X != nextX)
				lines.push_back(TDrawnLine{u"", draw.X, draw.Y});
			lines.back().Text += c;
			nextX = draw.X + (draw.Source.Right - draw.Source.Left);
		}
		return lines;
	}

	TSpritePool Pool{true};
	std::vector<TGlyphDraw> Draws;
	// Per font: the character of the glyph at each left edge.
	std::map<std::string, std::map<int, char16_t>> GlyphAt;
	fs::path Folder;

private:
	TSpritePool *SavedPool = nullptr;
	TXMLVanteroType *SavedConfig = nullptr;
	fs::path SavedDirectory;
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
};

} // namespace vantero::fonttest
