/*
 * Tests the binary value format that holds the players' data. Single items are written by a
 * TValueWriter into a memory sink and read back by a TValueReader. One profile, and the whole
 * default data, are checked byte for byte against hex fixtures, and a filled sample must survive a
 * round trip. Other tests splice bytes at offsets computed from the fixtures or found by
 * re-encoding prefixes: every text form and integer-stored reals must still decode, and a damaged
 * value must make Decode name the fault and where it lies while keeping the players read before
 * it.
 */
#include "PlayerTestKit.h"

#include "game/UPlayerData.h"
#include "render/UValueStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantero;
using namespace vantero::playertest;

namespace {

// Runs the callback on a writer over a fresh sink. The writer lives in its own block, so the bytes
// are taken only after it is gone; the writer buffers, as the explicit FlushBuffer calls further
// down show.
std::vector<uint8_t> Written(const std::function<void(TValueWriter &)> &write)
{
	TMemorySink sink;
	{
		TValueWriter writer(sink);
		write(writer);
	}
	return sink.Bytes;
}

// The value with bytes inserted at an offset, or with a stretch replaced.
std::vector<uint8_t> Spliced(std::vector<uint8_t> bytes, size_t at, size_t remove, const std::vector<uint8_t> &insert)
{
	// Erases first, then inserts at the same offset. With remove 0 this is a pure insertion, and
	// at equal to the size appends, as in the trailing-byte case. at + remove must not pass the
	// end.
	bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + remove));
	bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
	return bytes;
}

// The head of every value: the volumes 55 and 45, windowed, then the empty table.
const char *const DefaultHead = "02 37 02 2d 08";
// An empty high-score entry: the empty name (UTF-16 form, no characters) and three zeros.
const char *const EmptyEntry = "12 00 00 00 00 02 00 02 00 02 00";

// One stored profile: "Ann", monument 3, sublevel 5, 4 lives, score 1500, life points 0.5, pass 1,
// marked, one trophy of monument 1 and 300 of monument 7, 2 years of monument 1 pass 0 and
// -0.0 of monument 7 pass 2 in the raw block, tips off.
const char *const AnnProfile =
	"08 06 03 41 6e 6e 02 03 02 05 02 04"
	" 05 00 00 00 00 00 00 80 bb 09 40"
	" 05 00 00 00 00 00 00 00 80 fe 3f"
	" 02 01 09"
	" 02 01 02 00 02 00 02 00 02 00 02 00 03 2c 01"
	" 00 00 00 00 00 00 00 40" // monument 1, pass 0
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00" // monument 2
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
	" 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 80" // monument 7
	" 09";

// A fresh slot as the default configuration makes it.
const char *const FreshProfile =
	"09 12 00 00 00 00 02 01 02 01 02 03"
	" 05 00 00 00 00 00 00 00 00 00 00  05 00 00 00 00 00 00 00 00 00 00"
	" 02 00 08 02 00 02 00 02 00 02 00 02 00 02 00 02 00";

// Each copy is preceded by a space, so the result can be appended straight to another hex string:
// Repeat("00", 2) gives " 00 00".
std::string Repeat(const char *text, int count)
{
	std::string result;
	for (int i = 0; i < count; ++i)
		result += std::string(" ") + text;
	return result;
}

std::string FreshProfileWithYears()
{
	// The fixed part of a fresh slot, then its raw years block and its tips flag. The block is 168
	// zero bytes, the same length as Ann's (8 + 16 + 6 × 24). The tips flag is false ("08"), where
	// Ann's "09" means tips off.
	return std::string(FreshProfile) + Repeat("00", 168) + " 08";
}

} // namespace

// Each case writes, compares the hex, reads back and then requires AtEnd, so a reader that
// consumes too few or too many bytes fails even if the value it returns is right.
TEST(PlayerEncoding, ItemsAreWrittenAndReadAsTheFixtures)
{
	struct TCase {
		const char *What;
		std::function<void(TValueWriter &)> Write;
		const char *Bytes;
		std::function<void(TValueReader &)> CheckRead;
	};
	// The integer cases pin the width boundaries. 127 and -128 take the one-byte form, 128 and
	// -32768 take two bytes, and 32768 and -32769 need four. The text cases pin the choice of
	// form. ASCII uses the plain form. "José" uses UTF-8 because its 5 UTF-8 bytes are fewer than
	// 8 UTF-16 bytes. Two Cyrillic letters tie at 4 bytes either way and take UTF-16. The empty
	// name takes UTF-16 too.
	const TCase cases[] = {
		{"integer 0", [](TValueWriter &w) { w.WriteInteger(0); }, "02 00",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), 0); }},
		{"integer 127", [](TValueWriter &w) { w.WriteInteger(127); }, "02 7f",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), 127); }},
		{"integer -128", [](TValueWriter &w) { w.WriteInteger(-128); }, "02 80",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), -128); }},
		{"integer 128", [](TValueWriter &w) { w.WriteInteger(128); }, "03 80 00",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), 128); }},
		{"integer -32768", [](TValueWriter &w) { w.WriteInteger(-32768); }, "03 00 80",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), -32768); }},
		{"integer 32768", [](TValueWriter &w) { w.WriteInteger(32768); }, "04 00 80 00 00",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), 32768); }},
		{"integer -32769", [](TValueWriter &w) { w.WriteInteger(-32769); }, "04 ff 7f ff ff",
			[](TValueReader &r) { EXPECT_EQ(r.ReadInteger(), -32769); }},
		{"false, true", [](TValueWriter &w) { w.WriteBoolean(false); w.WriteBoolean(true); }, "08 09",
			[](TValueReader &r) { EXPECT_FALSE(r.ReadBoolean()); EXPECT_TRUE(r.ReadBoolean()); }},
		{"real 1.5", [](TValueWriter &w) { w.WriteFloat(1.5); }, "05 00 00 00 00 00 00 00 c0 ff 3f",
			[](TValueReader &r) { EXPECT_EQ(r.ReadNumber(), 1.5); }},
		{"real -2", [](TValueWriter &w) { w.WriteFloat(-2); }, "05 00 00 00 00 00 00 00 80 00 c0",
			[](TValueReader &r) { EXPECT_EQ(r.ReadNumber(), -2); }},
		{"real 0", [](TValueWriter &w) { w.WriteFloat(0); }, "05 00 00 00 00 00 00 00 00 00 00",
			[](TValueReader &r) { EXPECT_EQ(r.ReadNumber(), 0); }},
		{"ASCII name: plain form", [](TValueWriter &w) { w.WriteWideString(u"Anna 2"); }, "06 06 41 6e 6e 61 20 32",
			[](TValueReader &r) { EXPECT_EQ(r.ReadWideString(), u"Anna 2"); }},
		{"Latin name: UTF-8 form", [](TValueWriter &w) { w.WriteWideString(u"Jos\u00e9"); }, "14 05 00 00 00 4a 6f 73 c3 a9",
			[](TValueReader &r) { EXPECT_EQ(r.ReadWideString(), u"Jos\u00e9"); }},
		{"CJK name: UTF-16 form", [](TValueWriter &w) { w.WriteWideString(u"\u738b\u5c0f\u660e"); },
			"12 03 00 00 00 8b 73 0f 5c 0e 66",
			[](TValueReader &r) { EXPECT_EQ(r.ReadWideString(), u"\u738b\u5c0f\u660e"); }},
		{"Cyrillic name: two UTF-8 bytes a character is not shorter: UTF-16 form",
			[](TValueWriter &w) { w.WriteWideString(u"\u0418\u0432"); }, "12 02 00 00 00 18 04 32 04",
			[](TValueReader &r) { EXPECT_EQ(r.ReadWideString(), u"\u0418\u0432"); }},
		{"empty name: UTF-16 form, no characters", [](TValueWriter &w) { w.WriteWideString(u""); }, "12 00 00 00 00",
			[](TValueReader &r) { EXPECT_EQ(r.ReadWideString(), u""); }},
		{"a real stored as an integer reads as a real", [](TValueWriter &w) { w.WriteInteger(-300); }, "03 d4 fe",
			[](TValueReader &r) { EXPECT_EQ(r.ReadNumber(), -300.0); }},
		{"raw block", [](TValueWriter &w) { const uint8_t b[] = {1, 2, 3}; w.WriteRaw(b, 3); }, "01 02 03",
			[](TValueReader &r) { uint8_t b[3]; r.ReadRaw(b, 3); EXPECT_EQ(b[2], 3); }},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		const auto bytes = Written(c.Write);
		// Both sides go through HexOf, so a mismatch prints readable hex, and the fixture's
		// spacing does not matter.
		EXPECT_EQ(HexOf(bytes), HexOf(Hex(c.Bytes)));
		TMemorySource source(bytes.data(), bytes.size());
		TValueReader reader(source);
		c.CheckRead(reader);
		EXPECT_TRUE(reader.AtEnd());
	}
}

TEST(PlayerEncoding, LongAsciiNameUsesTheLongPlainForm)
{
	// 300 characters overflow the one-byte count, so the long plain form with a four-byte count is
	// used: 5 + 300 bytes in all.
	const std::u16string name(300, u'w');
	const auto bytes = Written([&](TValueWriter &w) { w.WriteWideString(name); });
	ASSERT_EQ(bytes.size(), 5u + 300u);
	EXPECT_EQ(HexOf({bytes.begin(), bytes.begin() + 6}), "0c 2c 01 00 00 77");
	// 255 characters still fit the one-byte count, which is the last length of the short form.
	const auto exact = Written([&](TValueWriter &w) { w.WriteWideString(std::u16string(255, u'w')); });
	EXPECT_EQ(HexOf({exact.begin(), exact.begin() + 3}), "06 ff 77");
	TMemorySource source(bytes.data(), bytes.size());
	TValueReader reader(source);
	EXPECT_EQ(reader.ReadWideString(), name);
}

// Reads with a limit of 10 characters. In the short plain form the declared count "0b" is 11, one
// above the limit; the other forms declare larger counts with far fewer payload bytes present.
TEST(PlayerEncoding, TextLongerThanTheLimitIsRefusedBeforeItIsRead)
{
	// Each form declares a length above the limit; the bytes are not even there.
	for (const char *bytes : {"06 0b 41", "0c 00 00 10 00 41", "14 00 00 00 01 41", "12 00 00 00 40 41 00"}) {
		SCOPED_TRACE(bytes);
		const auto data = Hex(bytes);
		TMemorySource source(data.data(), data.size());
		TValueReader reader(source);
		EXPECT_THROW(reader.ReadWideString(10), EStreamError);
	}
}

// Sets every stored field, plus EasterEgg, which the fixture leaves out and the read-back profile
// must have false.
TEST(PlayerEncoding, OneProfileMatchesTheFixture)
{
	const TPlayerConfig config;
	TPlayer ann;
	ann.Empty = false;
	ann.Name = u"Ann";
	ann.Level = 3;
	ann.SubLevel = 5;
	ann.Lives = 4;
	ann.Score = 1500;
	ann.LifePoints = 0.5;
	ann.Pass = 1;
	ann.Marked = true;
	ann.EasterEgg = true; // never stored
	ann.Trophies = {1, 0, 0, 0, 0, 0, 300};
	ann.Years[0][0] = 2;
	// -0.0 compares equal to 0.0, so the signbit check at the end is what proves that the raw
	// years block keeps the sign bit.
	ann.Years[6][2] = -0.0;
	ann.GetTips().SetTipsOff(true);
	const auto bytes = Written([&](TValueWriter &w) { ann.Save(w); });
	EXPECT_EQ(HexOf(bytes), HexOf(Hex(AnnProfile)));

	TMemorySource source(bytes.data(), bytes.size());
	TValueReader reader(source);
	// SameStoredData compares only the stored fields; the tips flag and EasterEgg are checked
	// separately below.
	const auto back = TPlayer::CreateFromReader(reader);
	EXPECT_TRUE(reader.AtEnd());
	EXPECT_TRUE(back->SameStoredData(ann));
	EXPECT_TRUE(back->GetTips().GetTipsOff());
	EXPECT_FALSE(back->EasterEgg);
	EXPECT_TRUE(std::signbit(back->Years[6][2]));
}

TEST(PlayerEncoding, DefaultDataMatchesTheFixture)
{
	const TPlayerConfig config;
	const TPlayerData data;
	// Default data is the head, seven empty high-score entries, the current index 0 and seven
	// fresh slots.
	const std::string expected = std::string(DefaultHead) + Repeat(EmptyEntry, 7) + " 02 00" + Repeat(FreshProfileWithYears().c_str(), 7);
	EXPECT_EQ(HexOf(data.Encode()), HexOf(Hex(expected)));
}

TEST(PlayerEncoding, FullDataComesBackAsItWasSaved)
{
	const TPlayerConfig config;
	TPlayerData saved;
	FillSample(saved);
	const auto bytes = saved.Encode();
	TPlayerData loaded;
	// Decode returns the empty string on success. Re-encoding what was loaded must give the very
	// same bytes.
	EXPECT_EQ(loaded.Decode(bytes), "");
	ExpectSameData(loaded, saved);
	EXPECT_EQ(loaded.Player(3).Name, u"\u738b\u5c0f\u660e");
	EXPECT_EQ(loaded.Player(2).Name, u"\u0418\u0432\u0430\u043d");
	EXPECT_TRUE(loaded.Player(6).Empty);
	EXPECT_EQ(loaded.Encode(), bytes);
}

TEST(PlayerEncoding, ReadingAcceptsEveryTextFormAndIntegerReals)
{
	const TPlayerConfig config;
	TPlayerData data;
	data.Player(1).Empty = false;
	data.Player(1).Name = u"Ann";
	data.Player(1).Score = 7;
	const auto bytes = data.Encode();
	// Player 1 starts after the head, seven entries and the index: its name follows its Empty byte.
	const size_t name = Hex(DefaultHead).size() + 7 * Hex(EmptyEntry).size() + 2 + 1;
	ASSERT_EQ(HexOf({bytes.begin() + static_cast<std::ptrdiff_t>(name), bytes.begin() + static_cast<std::ptrdiff_t>(name) + 5}), "06 03 41 6e 6e");
	// Past the 5-byte name and the three 2-byte integers for monument, sublevel and lives comes
	// the 11-byte real form of the score, which begins with tag 5.
	const size_t score = name + 5 + 6;
	ASSERT_EQ(bytes[score], 5);
	struct TCase {
		const char *What;
		std::vector<uint8_t> Bytes;
	};
	// Each case rewrites one item in another accepted form; decoding must succeed and give data
	// equal to the original.
	const TCase cases[] = {
		{"name as long plain text", Spliced(bytes, name, 5, Hex("0c 03 00 00 00 41 6e 6e"))},
		{"name as UTF-8", Spliced(bytes, name, 5, Hex("14 03 00 00 00 41 6e 6e"))},
		{"name as UTF-16", Spliced(bytes, name, 5, Hex("12 03 00 00 00 41 00 6e 00 6e 00"))},
		{"score as a 1-byte integer", Spliced(bytes, score, 11, Hex("02 07"))},
		{"score as a 4-byte integer", Spliced(bytes, score, 11, Hex("04 07 00 00 00"))},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		TPlayerData loaded;
		EXPECT_EQ(loaded.Decode(c.Bytes), "");
		ExpectSameData(loaded, data);
	}
}

TEST(PlayerEncoding, DamagedValuesKeepWhatWasReadBeforeTheFault)
{
	const TPlayerConfig config;
	TPlayerData saved;
	FillSample(saved);
	const auto bytes = saved.Encode();
	// Offsets of the players' first bytes, found by encoding prefixes.
	std::vector<size_t> starts(PlayerSlotCount + 1);
	{
		TMemorySink sink;
		TValueWriter w(sink);
		w.WriteInteger(saved.SoundVolume);
		w.WriteInteger(saved.MusicVolume);
		w.WriteBoolean(saved.FullScreen);
		for (const auto &e : saved.HighScores) {
			w.WriteWideString(e.Name);
			w.WriteInteger(e.Score);
			w.WriteInteger(e.Pass);
			w.WriteInteger(e.Rank);
		}
		w.WriteInteger(saved.CurrentPlayerIdx);
		for (int i = 1; i < PlayerSlotCount; ++i) {
			w.FlushBuffer();
			starts[static_cast<size_t>(i)] = sink.Bytes.size();
			saved.Player(i).Save(w);
		}
		w.FlushBuffer();
		starts[PlayerSlotCount] = sink.Bytes.size();
		ASSERT_EQ(sink.Bytes, bytes);
	}
	const size_t p4 = starts[4];
	// Player 4's Empty byte, "Jos\u00e9" in UTF-8 (type, 4-byte count, 5 bytes), then its monument.
	ASSERT_EQ(bytes[p4 + 1], 0x14);
	// Player 4's Empty byte, then its 10-byte UTF-8 name, lead to its monument. Lives lie 4 bytes
	// further on and the score 6.
	const size_t level = p4 + 1 + 10;
	ASSERT_EQ(HexOf({bytes.begin() + static_cast<std::ptrdiff_t>(level), bytes.begin() + static_cast<std::ptrdiff_t>(level) + 6}),
		"02 05 02 03 02 04");
	struct TCase {
		const char *What;
		std::vector<uint8_t> Bytes;
		int PlayersKept; // players 1..PlayersKept as saved, the rest fresh
		const char *Reason; // nullptr: any reason
	};
	// Every fault except the last lies in player 4, so players 1 to 3 survive. A trailing byte
	// damages nothing already read, so all seven survive.
	const TCase cases[] = {
		{"ends in player 4", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(level + 1)), 3,
			"the value ends early"},
		{"monument 9", Spliced(bytes, level, 2, Hex("02 09")), 3, "Level 9 outside 1..7"},
		{"monument 0", Spliced(bytes, level, 2, Hex("02 00")), 3, "Level 0 outside 1..7"},
		{"negative lives", Spliced(bytes, level + 4, 2, Hex("02 ff")), 3, "Lives -1 outside 0..1000"},
		{"unknown tag", Spliced(bytes, level, 2, Hex("07 01")), 3, "a value of an unexpected type"},
		{"score not a number", Spliced(bytes, level + 6, 11, Hex("05 00 00 00 00 00 00 00 c0 ff 7f")), 3, nullptr},
		{"a name of megabytes", Spliced(bytes, p4 + 1, 10, [] {
			// The 4 MiB of 'a' are really present, so the refusal comes from the length limit and
			// not from the data running out.
			auto big = Hex("14 00 00 40 00");
			big.resize(big.size() + (4u << 20), 'a');
			return big;
		}()), 3, "a text too long for a name"},
		{"negative years", Spliced(bytes, starts[5] - 1 - 8, 8, Hex("00 00 00 00 00 00 f0 bf")), 3, nullptr},
		{"bytes after the last player", Spliced(bytes, bytes.size(), 0, Hex("09")), 7, "bytes after the last player"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		TPlayerData loaded;
		const std::string problem = loaded.Decode(c.Bytes);
		// The message says what was wrong, in which item, and where that item starts.
		const std::string where = c.PlayersKept == 3 ? "player 4, from byte " + std::to_string(p4)
													 : "the end of the value, from byte " + std::to_string(bytes.size());
		const std::string suffix = " (in " + where + " of " + std::to_string(c.Bytes.size()) + ")";
		if (c.Reason)
			EXPECT_EQ(problem, c.Reason + suffix);
		else
			EXPECT_TRUE(problem.size() > suffix.size() && problem.substr(problem.size() - suffix.size()) == suffix) << problem;
		EXPECT_EQ(loaded.SoundVolume, saved.SoundVolume);
		EXPECT_TRUE(loaded.HighScores == saved.HighScores);
		// The current player 5 is kept when it could be read, else the first profile stands in.
		EXPECT_EQ(loaded.CurrentPlayerIdx, c.PlayersKept >= 5 ? 5 : 1);
		const TPlayerData fresh;
		for (int i = 1; i < PlayerSlotCount; ++i)
			EXPECT_TRUE(loaded.Player(i).SameStoredData(i <= c.PlayersKept ? saved.Player(i) : fresh.Player(i))) << "player " << i;
	}
}

TEST(PlayerEncoding, ACurrentProfileThatCouldNotBeReadIsReplaced)
{
	const TPlayerConfig config;
	TPlayerData saved;
	FillSample(saved); // player 5 current
	auto bytes = saved.Encode();
	// Cutting 550 bytes ends the value inside player 5, so player 5 reads as empty and cannot
	// remain current.
	bytes.resize(bytes.size() - 550); // ends in player 5 (players 6 and 7 take some 450 bytes)
	TPlayerData loaded;
	EXPECT_NE(loaded.Decode(bytes), "");
	EXPECT_TRUE(loaded.Player(5).Empty);
	EXPECT_EQ(loaded.CurrentPlayerIdx, 1); // the first readable profile

	TPlayerData none;
	TPlayerData noProfile;
	noProfile.CurrentPlayerIdx = 2;
	auto cut = noProfile.Encode();
	// Cutting the last 10 bytes damages the value at its end; no slot is a profile, so index 2
	// cannot stand and the guest, 0, takes its place.
	cut.resize(cut.size() - 10);
	EXPECT_NE(none.Decode(cut), "");
	EXPECT_EQ(none.CurrentPlayerIdx, 0); // nobody left: the guest
}
