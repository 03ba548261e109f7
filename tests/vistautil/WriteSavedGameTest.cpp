/*
 * Tests WriteSavedGame and GenerateGUID by reading back the written file byte by byte. The checks
 * show the layout: a fixed header, then the data, then the thumbnail file's bytes. The header
 * holds a four-byte tag, a 32-bit 1, the header size, the 64-bit data size, the 32-bit thumbnail
 * size, a 16-byte game id at offset 24, and four 2048-byte UTF-16 text fields from offset 40. Each
 * test points HOME into its own temporary tree and gives XDG_CONFIG_HOME no value, so files go to
 * Documents/My Games/Vantero there unless a user-dirs file says otherwise.
 */
#include "vistautil/Tolvane.h"

#include "../config/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// 40 + 4 × 2048 = 8232, so the header ends right after the fourth text field.
constexpr std::size_t kHeaderSize = 8232;
constexpr std::size_t kGameNameAt = 40;
constexpr std::size_t kFieldSize = 2048;

Bytes ReadAll(const fs::path &file)
{
	std::ifstream in(file, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path &file, const Bytes &bytes)
{
	fs::create_directories(file.parent_path());
	std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// Reads size bytes as little-endian; for example, 28 20 00 00 gives 0x2028 = 8232. bytes.at throws
// when the file is too short, which fails the test instead of reading past the end.
uint64_t Le(const Bytes &bytes, std::size_t at, int size)
{
	uint64_t value = 0;
	for (int i = size - 1; i >= 0; --i)
		value = value << 8 | bytes.at(at + i);
	return value;
}

// Byte i is seed + 7i modulo 256; seed 3 gives 3, 10, 17, and so on. Contents of different sizes
// or seeds therefore compare unequal.
Bytes Pattern(std::size_t size, uint8_t seed)
{
	Bytes bytes(size);
	for (std::size_t i = 0; i < size; ++i)
		bytes[i] = static_cast<uint8_t>(seed + i * 7);
	return bytes;
}

// The UTF-16 units of a header text field up to its terminating zero.
std::u16string FieldText(const Bytes &file, int field)
{
	std::u16string text;
	// Field 2 starts at 40 + 2 × 2048 = 4136. At most 1024 units are read, so a field without a
	// zero stops at its own end.
	const std::size_t at = kGameNameAt + field * kFieldSize;
	for (std::size_t i = 0; i < kFieldSize / 2; ++i) {
		const auto unit = static_cast<char16_t>(Le(file, at + 2 * i, 2));
		if (!unit)
			break;
		text += unit;
	}
	return text;
}

using vantero::testing::TScopedEnv;

// A home folder of its own, with no user-dirs file unless a test writes one.
class WriteSavedGameTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		Root = fs::temp_directory_path() / ("vantero-savedgame-" + std::to_string(std::random_device{}()));
		fs::create_directories(Root / "home");
		// HOME points into the tree, and XDG_CONFIG_HOME is given nullopt, so the tests start from
		// the default Documents location.
		Home.emplace("HOME", (Root / "home").string());
		ConfigHome.emplace("XDG_CONFIG_HOME", std::nullopt);
	}
	void TearDown() override
	{
		// The variables are reset in the reverse of the order SetUp set them.
		ConfigHome.reset();
		Home.reset();
		std::error_code ignored;
		fs::remove_all(Root, ignored);
	}

	fs::path SavedGames() const { return Root / "home" / "Documents" / "My Games" / "Vantero"; }

	// Writes FileName with the given data and thumbnail path and the fixed texts below.
	int32_t Write(const char16_t *fileName, const Bytes &data, const std::u16string &thumbnail = u"",
		const char16_t *gameId = u"{00000000-0000-0000-0000-000000000000}")
	{
		// The four fixed texts fill fields 0 to 3 in argument order, as the first test reads them
		// back.
		return WriteSavedGame(fileName, thumbnail.c_str(), gameId, u"Vantero Vista", u"Slot 1", u"Monument 3",
			u"Pass 2", data.data(), static_cast<uint32_t>(data.size()));
	}

	fs::path Root;
	std::optional<TScopedEnv> Home;
	std::optional<TScopedEnv> ConfigHome;
};

TEST_F(WriteSavedGameTest, HeaderDataAndThumbnailFollowEachOther)
{
	struct TCase {
		const char *Name;
		std::size_t DataSize;
		std::optional<std::size_t> ThumbnailFile; // none: no file at the thumbnail path
		bool ThumbnailIsFolder;
		std::size_t StoredThumbnail;
	};
	// StoredThumbnail is the expected stored size. Thumbnail bytes are stored only when a
	// non-empty regular file is at the path. A missing file, an empty file or a folder stores zero
	// bytes, and the call still returns 0.
	const TCase cases[] = {
		{"data and thumbnail", 100, 2000, false, 2000},
		{"no thumbnail file", 100, std::nullopt, false, 0},
		{"empty thumbnail file", 7, 0, false, 0},
		{"thumbnail path is a folder", 7, std::nullopt, true, 0},
		{"no data, a thumbnail", 0, 300, false, 300},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		const fs::path thumbPath = Root / "thumb.png";
		fs::remove_all(thumbPath);
		// With no file, Pattern(0) is empty, so the tail after the data must also be empty.
		const Bytes thumb = Pattern(c.ThumbnailFile.value_or(0), 99);
		if (c.ThumbnailFile)
			WriteAll(thumbPath, thumb);
		if (c.ThumbnailIsFolder)
			fs::create_directories(thumbPath);
		const Bytes data = Pattern(c.DataSize, 3);

		ASSERT_EQ(Write(u"slot1.sav", data, thumbPath.u16string()), 0);
		const Bytes file = ReadAll(SavedGames() / "slot1.sav");
		// In the first case, 8232 + 100 + 2000 = 10332 bytes.
		ASSERT_EQ(file.size(), kHeaderSize + c.DataSize + c.StoredThumbnail);
		EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RGMH");
		EXPECT_EQ(Le(file, 4, 4), 1u);
		EXPECT_EQ(Le(file, 8, 4), kHeaderSize);
		EXPECT_EQ(Le(file, 12, 8), c.DataSize);
		EXPECT_EQ(Le(file, 20, 4), c.StoredThumbnail);
		EXPECT_EQ(Bytes(file.begin() + kHeaderSize, file.begin() + kHeaderSize + c.DataSize), data);
		EXPECT_EQ(Bytes(file.begin() + kHeaderSize + c.DataSize, file.end()),
			Bytes(thumb.begin(), thumb.begin() + c.StoredThumbnail));
		EXPECT_EQ(FieldText(file, 0), u"Vantero Vista");
		EXPECT_EQ(FieldText(file, 1), u"Slot 1");
		EXPECT_EQ(FieldText(file, 2), u"Monument 3");
		EXPECT_EQ(FieldText(file, 3), u"Pass 2");
	}
}

TEST_F(WriteSavedGameTest, GameIdIsStoredInTheGuidMemoryLayout)
{
	const Bytes zero(16, 0);
	struct TCase {
		const char16_t *GameId;
		Bytes Expected;
	};
	// The first three numbers are stored little-endian and the last eight bytes in text order, as
	// in a GUID's memory; for example, 12345678 becomes 78 56 34 12, while 1122 stays 11 22.
	// Missing braces, a short last group, a non-ASCII digit, an empty id or a null id leave all
	// sixteen bytes zero.
	const TCase cases[] = {
		{u"{12345678-9ABC-DEF0-1122-334455667788}",
			{0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}},
		{u"{0a0b0c0d-e0f0-0102-a1b2-c1c2c3c4c5c6}",
			{0x0D, 0x0C, 0x0B, 0x0A, 0xF0, 0xE0, 0x02, 0x01, 0xA1, 0xB2, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6}},
		// Fewer digits than the widths still give all eleven numbers.
		{u"{1-2-3-0405-060708090a0b}", {1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11}},
		{u"12345678-9ABC-DEF0-1122-334455667788", zero},
		{u"{12345678-9ABC-DEF0-1122-3344556677}", zero},
		// A character outside ASCII ends the numbers early; after the last one it is not seen.
		{u"{12345678-9ABC-DEF0-\u00e922-334455667788}", zero},
		{u"", zero},
		{nullptr, zero},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.GameId ? fs::path(std::u16string(c.GameId)).string() : "null");
		// Empty data keeps the file at exactly the header size, so only the id can differ.
		ASSERT_EQ(Write(u"id.sav", {}, u"", c.GameId), 0);
		const Bytes file = ReadAll(SavedGames() / "id.sav");
		ASSERT_EQ(file.size(), kHeaderSize);
		EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 40), c.Expected);
	}
}

TEST_F(WriteSavedGameTest, TextsAreCutTo1023UnitsAndZeroFilled)
{
	const std::u16string pair = u"\U0001F600"; // two UTF-16 units
	struct TCase {
		const char *Name;
		std::u16string Text;
		std::u16string Stored;
	};
	// A 2048-byte field holds 1024 units, so 1023 units of text leave room for the terminating
	// zero. A surrogate pair that the cut would split is dropped whole, so "pair across the cut"
	// keeps 1022 units.
	const TCase cases[] = {
		{"empty", u"", u""},
		{"exactly 1023", std::u16string(1023, u'a'), std::u16string(1023, u'a')},
		{"1024", std::u16string(1024, u'b'), std::u16string(1023, u'b')},
		{"far too long", std::u16string(5000, u'c'), std::u16string(1023, u'c')},
		{"pair ends at 1023", std::u16string(1021, u'd') + pair + u"e", std::u16string(1021, u'd') + pair},
		{"pair across the cut", std::u16string(1022, u'f') + pair, std::u16string(1022, u'f')},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		// Only field 0 is compared in full. The other fields get distinct first letters so that
		// text landing in the wrong field is noticed.
		const std::u16string game = c.Text, save = u"s" + c.Text, level = u"l" + c.Text, comments = u"c" + c.Text;
		ASSERT_EQ(WriteSavedGame(u"texts.sav", nullptr, nullptr, game.c_str(), save.c_str(), level.c_str(),
					  comments.c_str(), nullptr, 0),
			0);
		const Bytes file = ReadAll(SavedGames() / "texts.sav");
		ASSERT_EQ(file.size(), kHeaderSize);
		EXPECT_EQ(FieldText(file, 0), c.Stored);
		EXPECT_EQ(FieldText(file, 1).substr(0, 1), u"s");
		EXPECT_EQ(FieldText(file, 2).substr(0, 1), u"l");
		EXPECT_EQ(FieldText(file, 3).substr(0, 1), u"c");
		for (int field = 0; field < 4; ++field) {
			const std::size_t used = FieldText(file, field).size();
			EXPECT_LE(used, 1023u);
			// Everything after the stored text up to the next field is zero.
			const std::size_t at = kGameNameAt + field * kFieldSize;
			for (std::size_t i = at + 2 * used; i < at + kFieldSize; ++i)
				ASSERT_EQ(file[i], 0) << "field " << field << " byte " << i - at;
		}
	}
}

TEST_F(WriteSavedGameTest, FolderFollowsTheUserDirsDocumentsEntry)
{
	const fs::path home = Root / "home";
	struct TCase {
		const char *Name;
		std::optional<std::string> UserDirs; // none: no user-dirs file
		bool ConfigElsewhere;                // the file sits under XDG_CONFIG_HOME instead of ~/.config
		fs::path Documents;
	};
	// Only a quoted value, either "$HOME/..." or an absolute path, moves the folder. An unquoted
	// value falls back to ~/Documents.
	const TCase cases[] = {
		{"no user-dirs file", std::nullopt, false, home / "Documents"},
		{"home-relative entry", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", false,
			home / "Dokumente"},
		{"absolute entry with a blank", "# comment\nXDG_DOCUMENTS_DIR=\"" + (Root / "my docs").string() + "\"\n",
			false, Root / "my docs"},
		{"entry under XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n", true, home / "Papiers"},
		{"entry of another form is ignored", "XDG_DOCUMENTS_DIR=relative/docs\n", false, home / "Documents"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		// In the ConfigElsewhere cases, XDG_CONFIG_HOME names Root/config; otherwise it has no
		// value and ~/.config is used. Both folders are cleared on every pass so that the previous
		// case's file cannot steer this one.
		const fs::path config = c.ConfigElsewhere ? Root / "config" : home / ".config";
		fs::remove_all(home / ".config");
		fs::remove_all(Root / "config");
		TScopedEnv configHome("XDG_CONFIG_HOME",
			c.ConfigElsewhere ? std::optional<std::string>(config.string()) : std::nullopt);
		if (c.UserDirs) {
			fs::create_directories(config);
			std::ofstream(config / "user-dirs.dirs") << *c.UserDirs;
		}
		ASSERT_EQ(Write(u"where.sav", Pattern(3, 1)), 0);
		EXPECT_EQ(ReadAll(c.Documents / "My Games" / "Vantero" / "where.sav").size(), kHeaderSize + 3);
	}
}

TEST_F(WriteSavedGameTest, SecondWriteReplacesTheFileAndLeavesNothingElse)
{
	ASSERT_EQ(Write(u"slot.sav", Pattern(500, 1)), 0);
	ASSERT_EQ(Write(u"slot.sav", Pattern(20, 2)), 0);
	const Bytes file = ReadAll(SavedGames() / "slot.sav");
	ASSERT_EQ(file.size(), kHeaderSize + 20);
	EXPECT_EQ(Le(file, 12, 8), 20u);
	EXPECT_EQ(Bytes(file.begin() + kHeaderSize, file.end()), Pattern(20, 2));
	// Exactly one entry remains, so the replacing write leaves no extra file beside the slot.
	EXPECT_EQ(std::distance(fs::directory_iterator(SavedGames()), fs::directory_iterator()), 1);
}

TEST_F(WriteSavedGameTest, UnwritableRequestsWriteNothingAndSaySo)
{
	const uint8_t byte = 7;
	// 0xD800 is a high surrogate with no low surrogate after it, so the name is not valid UTF-16.
	const char16_t lone[] = {u'a', 0xD800, u'b', 0};
	struct TCase {
		const char *Name;
		const char16_t *FileName;
		const uint8_t *Data;
		uint32_t DataSize;
		bool NoHome;
	};
	// The name must be a plain file name inside the saved-games folder. Null data with a non-zero
	// size, a missing HOME, and a target that is a folder are refused as well.
	const TCase cases[] = {
		{"climbs out of the folder", u"../../escaped.sav", &byte, 1, false},
		{"names a subfolder", u"sub/slot.sav", &byte, 1, false},
		{"parent", u"..", &byte, 1, false},
		{"empty name", u"", &byte, 1, false},
		{"null name", nullptr, &byte, 1, false},
		{"lone surrogate in the name", lone, &byte, 1, false},
		{"null data with a size", u"slot.sav", nullptr, 5, false},
		{"no home folder", u"slot.sav", &byte, 1, true},
		{"target is a folder", u"taken", &byte, 1, false},
	};
	// Creating "taken" beforehand makes the last case's target a folder.
	fs::create_directories(SavedGames() / "taken");
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		TScopedEnv home("HOME", c.NoHome ? std::nullopt : std::optional<std::string>((Root / "home").string()));
		EXPECT_EQ(WriteSavedGame(c.FileName, nullptr, nullptr, u"g", u"s", u"l", u"c", c.Data, c.DataSize),
			TOLVANE_SAVE_FAILED);
	}
	// Only the folder made beforehand is there; nothing landed above it or beside it.
	EXPECT_EQ(std::distance(fs::recursive_directory_iterator(Root), fs::recursive_directory_iterator()), 5);
	// The five entries counted are home, Documents, My Games, Vantero and taken.
	EXPECT_TRUE(fs::is_directory(SavedGames() / "taken"));
	EXPECT_TRUE(fs::is_empty(SavedGames() / "taken"));
}

TEST_F(WriteSavedGameTest, GeneratedGuidsAreRandomVersion4AndReadBackThroughTheirText)
{
	TolvaneGUID first{}, second{};
	ASSERT_EQ(GenerateGUID(&first), 0);
	ASSERT_EQ(GenerateGUID(&second), 0);
	// Two ids that differ show that each call draws new bytes.
	EXPECT_NE(std::memcmp(&first, &second, sizeof(first)), 0);
	EXPECT_EQ(GenerateGUID(nullptr), TOLVANE_E_INVALIDARG);

	for (const TolvaneGUID &guid : {first, second}) {
		// Version 4 puts 4 in the top four bits of Data3. The variant puts binary 10 in the top
		// two bits of Data4[0].
		EXPECT_EQ(guid.Data3 >> 12, 4);
		EXPECT_EQ(guid.Data4[0] >> 6, 2);
		char text[40];
		// The struct is formatted as braced text and parsed back by WriteSavedGame. The stored
		// sixteen bytes must therefore equal the struct's own memory, which checks the parser and
		// the layout against each other.
		std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
			guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
			guid.Data4[6], guid.Data4[7]);
		const std::u16string wide(text, text + std::strlen(text));
		ASSERT_EQ(Write(u"guid.sav", {}, u"", wide.c_str()), 0);
		const Bytes file = ReadAll(SavedGames() / "guid.sav");
		const auto *memory = reinterpret_cast<const uint8_t *>(&guid);
		EXPECT_EQ(Bytes(file.begin() + 24, file.begin() + 40), Bytes(memory, memory + 16)) << text;
	}
}

} // namespace
