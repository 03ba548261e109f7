#pragma once
// Shared by the player tests: a configuration with the keys players read, hex fixtures, and a
// full player data set with every kind of value.

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "game/UPlayerData.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantero::playertest {

// Installs a configuration with the initial-profile keys and "Ranks" for the test's lifetime.
class TPlayerConfig {
public:
	explicit TPlayerConfig(const char *ranks = "300, 200, 100")
	{
		const std::string xml = std::string("<Vantero InitialLevel=\"1\" InitialSubLevel=\"1\" InitialLifeCount=\"3\" "
			"InitialPass=\"0\" Ranks=\"") + ranks + "\"/>";
		EXPECT_TRUE(Document.load_string(xml.c_str()));
		Root = GetVantero(Document);
		Old = Config;
		Config = Root.get();
	}
	~TPlayerConfig() { Config = Old; }
	TPlayerConfig(const TPlayerConfig &) = delete;
	TPlayerConfig &operator=(const TPlayerConfig &) = delete;

private:
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	TXMLVanteroType *Old = nullptr;
};

// Bytes from a text of hex pairs ("02 7f 09"); blanks and line breaks are ignored.
inline std::vector<uint8_t> Hex(const std::string &text)
{
	std::vector<uint8_t> bytes;
	std::istringstream in(text);
	std::string pair;
	while (in >> pair)
		bytes.push_back(static_cast<uint8_t>(std::stoi(pair, nullptr, 16)));
	return bytes;
}

// The bytes as hex pairs, for readable failures.
inline std::string HexOf(const std::vector<uint8_t> &bytes)
{
	static const char digits[] = "0123456789abcdef";
	std::string text;
	for (const uint8_t byte : bytes) {
		if (!text.empty())
			text += ' ';
		text += digits[byte >> 4];
		text += digits[byte & 15];
	}
	return text;
}

// A data set using every kind of value: volumes outside 0..100, a full table with ASCII,
// accented and CJK names, profiles with ASCII, Cyrillic, CJK and accented names, slot 6 empty,
// the current player 5.
inline void FillSample(TPlayerData &data)
{
	data.SoundVolume = 150;
	data.MusicVolume = -3;
	data.FullScreen = true;
	const char16_t *names[] = {u"anna", u"Jos\u00e9", u"\u738b\u5c0f\u660e", u"bob", u"\u0418\u0432\u0430\u043d", u"", u"zo\u00eb"};
	const int scores[] = {2000000, 40000, 32767, 128, 127, 1, 0};
	for (int i = 0; i < HighScoreTableSize; ++i)
		data.HighScores[static_cast<size_t>(i)] = THighScoreRec{names[i], i % 3, scores[i], i == 5 ? -1 : i + 1};
	const char16_t *profiles[] = {nullptr, u"anna", u"\u0418\u0432\u0430\u043d", u"\u738b\u5c0f\u660e", u"Jos\u00e9", u"x", nullptr, u"twelve chars"};
	for (int i = 1; i < PlayerSlotCount; ++i) {
		TPlayer &p = data.Player(i);
		if (!profiles[i])
			continue;
		p.Empty = false;
		p.Name = profiles[i];
		p.Level = 1 + i % 7;
		p.SubLevel = 7 - i % 7;
		p.Lives = i;
		p.Score = 1234.5 * i;
		p.LifePoints = 0.25 * i;
		p.Pass = i % 4;
		p.Marked = i % 2 == 0;
		for (int m = 0; m < MonumentCount; ++m) {
			p.Trophies[static_cast<size_t>(m)] = (i + m) % 3 == 0 ? 200 + m : m;
			for (int pass = 0; pass < YearPassCount; ++pass)
				p.Years[static_cast<size_t>(m)][static_cast<size_t>(pass)] = 12.375 * (m + 1) + pass + i / 10.0;
		}
		p.GetTips().SetTipsOff(i % 3 == 1);
	}
	data.CurrentPlayerIdx = 5;
}

// Whether the two hold the same stored state.
inline void ExpectSameData(const TPlayerData &a, const TPlayerData &b)
{
	EXPECT_EQ(a.SoundVolume, b.SoundVolume);
	EXPECT_EQ(a.MusicVolume, b.MusicVolume);
	EXPECT_EQ(a.FullScreen, b.FullScreen);
	EXPECT_TRUE(a.HighScores == b.HighScores);
	EXPECT_EQ(a.CurrentPlayerIdx, b.CurrentPlayerIdx);
	for (int i = 1; i < PlayerSlotCount; ++i)
		EXPECT_TRUE(a.Player(i).SameStoredData(b.Player(i))) << "player " << i;
}

} // namespace vantero::playertest
