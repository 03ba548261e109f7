/*
 * Tests the tagged value stream, its zlib file source and the sprite pool's bundle files. Values
 * are written through TValueWriter into a memory sink and read back through TValueReader. Bundles
 * are built by loading picture folders into a TSpritePool, saved with SaveBundle and reloaded with
 * LoadBundle. BundleTest builds on PoolTest, whose Folder, CachePath, Put, ReadBytes and
 * WriteBytes hold the graphics tree and the cache of ".pak" files, and each bundle test opens a
 * pool device first. A damaged bundle must raise its message through ErrorOf and be deleted. The
 * rebuild tests set LanguageFolder and ResolutionTag before calling RebuildBundleCache,
 * CheckBundles or CompleteBundleCache.
 */
#include "PoolTestKit.h"

#include "render/UBundleCache.h"
#include "render/UGraphicsFile.h"
#include "render/USpritePool.h"
#include "render/UValueStream.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vantero::rendertest {
namespace {

// Runs the given writes and returns the bytes they put in a fresh memory sink.
std::vector<uint8_t> Encode(const std::function<void(TValueWriter &)> &write)
{
	TMemorySink sink;
	{
		// The writer lives in its own block, so it is destroyed before sink.Bytes is copied out.
		TValueWriter writer(sink);
		write(writer);
	}
	return sink.Bytes;
}

// Inflates a whole zlib stream held in memory, 4 KiB at a time, until Read returns zero.
std::vector<uint8_t> Inflate(const std::vector<uint8_t> &compressed)
{
	TZlibSource source(compressed.data(), compressed.size());
	std::vector<uint8_t> out;
	uint8_t buffer[4096];
	for (size_t got; (got = source.Read(buffer, sizeof buffer)) > 0;)
		out.insert(out.end(), buffer, buffer + got);
	return out;
}

TEST(ValueStreamTest, ZlibFilesAreReadWholeAndWhatIsNoStreamIsRefused)
{
	namespace fs = std::filesystem;
	// The process id in the folder name keeps test runs that happen at the same time apart.
	const fs::path folder = fs::temp_directory_path() / ("vantero-zlib-" + std::to_string(::getpid()));
	fs::create_directories(folder);
	const auto write = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
		std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
			static_cast<std::streamsize>(bytes.size()));
		return (folder / name).string();
	};
	const auto compress = [](const std::vector<uint8_t> &plain) {
		// Level 9 is the strongest compression, so the all-sevens stream shrinks to a small
		// fraction of its 3 MiB.
		uLongf size = compressBound(plain.size());
		std::vector<uint8_t> out(size);
		compress2(out.data(), &size, plain.data(), plain.size(), 9);
		out.resize(size);
		return out;
	};
	// Reads the file through the zlib source in 64 KiB chunks until Read returns zero; every
	// failure must surface as EStreamError.
	const auto readAll = [](const std::string &path) {
		TZlibSource source(path);
		std::vector<uint8_t> out;
		uint8_t buffer[65536];
		for (size_t got; (got = source.Read(buffer, sizeof buffer)) > 0;)
			out.insert(out.end(), buffer, buffer + got);
		return out;
	};
	// A stream that inflates far beyond any first guess of its length, and one that barely shrinks.
	std::vector<uint8_t> flat(3 << 20, 7), noisy(70000);
	for (size_t i = 0; i < noisy.size(); ++i)
		noisy[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
	EXPECT_EQ(readAll(write("flat", compress(flat))), flat);
	EXPECT_EQ(readAll(write("noisy", compress(noisy))), noisy);

	std::vector<uint8_t> truncated = compress(noisy);
	truncated.resize(truncated.size() / 2);
	// Each path must be refused with EStreamError: a missing file, a directory, an empty file,
	// half of a valid stream, and uncompressed bytes.
	for (const std::string &path : {(folder / "missing").string(), folder.string(), write("empty", {}),
			 write("truncated", truncated), write("plain", noisy)})
		EXPECT_THROW(readAll(path), EStreamError) << path;
	fs::remove_all(folder);
}

TEST(ValueStreamTest, ValuesUseTheirTaggedForms)
{
	using B = std::vector<uint8_t>;
	// The expectations show the integer forms: tag 2 with one byte for values that fit a signed
	// byte, tag 3 with two little-endian bytes (-200 is 0xFF38, written 0x38 0xFF), and tag 4 with
	// four bytes from 32768 up.
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteInteger(-128); w.WriteInteger(127); }), (B{2, 0x80, 2, 0x7F}));
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteInteger(-200); w.WriteInteger(32767); }), (B{3, 0x38, 0xFF, 3, 0xFF, 0x7F}));
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteInteger(32768); }), (B{4, 0, 0x80, 0, 0}));
	// True is written as the single tag 9 and false as 8, with no payload.
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteBoolean(true); w.WriteBoolean(false); }), (B{9, 8}));
	// A short string is tag 6, one length byte, then its bytes; a char is written the same way, as
	// a string of length one.
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteString("ab"); w.WriteChar('\1'); }), (B{6, 2, 'a', 'b', 6, 1, 1}));
	// A string with a byte above 127 takes tag 20 with a four-byte length instead of tag 6.
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteString("\xC3\xA9"); }), (B{20, 2, 0, 0, 0, 0xC3, 0xA9}));
	const B longText = Encode([](TValueWriter &w) { w.WriteString(std::string(256, 'x')); });
	// At 256 characters the one-byte length no longer fits, so tag 12 is used with a four-byte
	// length (256 is 0, 1, 0, 0).
	EXPECT_EQ(B(longText.begin(), longText.begin() + 5), (B{12, 0, 1, 0, 0}));
	// A float is tag 5 followed by ten bytes.
	EXPECT_EQ(Encode([](TValueWriter &w) { w.WriteFloat(1.5); }), (B{5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}));

	const B bytes = Encode([&](TValueWriter &w) {
		w.WriteInteger(-70000);
		w.WriteString(std::string(300, 'y'));
		w.WriteFloat(-12345.678);
		w.WriteFloat(0.0);
		w.WriteChar('\0');
		w.WriteRaw("raw", 3);
	});
	TMemorySource source(bytes.data(), bytes.size());
	TValueReader reader(source);
	// Reading back needs the same order of types as the writes; each reader call checks the tag it
	// expects.
	EXPECT_EQ(reader.ReadInteger(), -70000);
	EXPECT_EQ(reader.ReadString(), std::string(300, 'y'));
	EXPECT_EQ(reader.ReadFloat(), -12345.678);
	EXPECT_EQ(reader.ReadFloat(), 0.0);
	EXPECT_EQ(reader.ReadChar(), '\0');
	char raw[3];
	reader.ReadRaw(raw, 3);
	EXPECT_EQ(std::string(raw, 3), "raw");
	// Reading past the last value raises EStreamError rather than returning zero.
	EXPECT_TRUE(reader.AtEnd());
	EXPECT_THROW(reader.ReadInteger(), EStreamError);

	const B wrongType = {9};
	TMemorySource wrongSource(wrongType.data(), wrongType.size());
	TValueReader wrong(wrongSource);
	// A boolean tag met where an integer is asked for is refused.
	EXPECT_THROW(wrong.ReadInteger(), EStreamError);
	// Tag 12 with a length of 0x7FFFFFFF but only one byte after it: the reader must refuse it
	// instead of trusting the length.
	const B huge = {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
	TMemorySource hugeSource(huge.data(), huge.size());
	TValueReader hugeReader(hugeSource);
	EXPECT_THROW(hugeReader.ReadString(), EStreamError);
}

class BundleTest : public PoolTest {
protected:
	// A folder of pictures of both AlphaKinds, one larger than a texture, one with a companion.
	void PutPictures(const std::string &folder)
	{
		// A 300-pixel width is wider than one 256-pixel texture, so the picture has to be split
		// across texture space.
		Put(folder + "/hud.png", PngBytes(300, 20, Gradient(300, 20), true));
		Put(folder + "/hud_a.png", PngBytes(300, 20, Solid(300, 20, Rgb(0, 0, 99)), false));
		Put(folder + "/walk.3.gif", GifBytes(6, 2, {0xFF0000, 0x00FF00}, {{0, 0, 6, 2, {0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0}, 1}}));
		Put(folder + "/back.jpg", JpegBytes(16, 16, Gradient(16, 16)));
	}
	// Path of a bundle in the cache: PackId, colour depth, then ".pak".
	fs::path Bundle(const std::string &packId, const char *depth = "32") const
	{
		return CachePath() / (packId + "." + depth + ".pak");
	}
	// Every folder the rebuild reads, for the current language and layout, empty.
	void MakeBundleFolders() const
	{
		// Creates the folders from BundleGroups (each folder under its group's prefix) and from
		// BundleLevelFolders, so a rebuild finds every folder it reads.
		for (const TBundleGroup &group : BundleGroups())
			for (const std::string &folder : group.Folders)
				fs::create_directories(Folder / "graphics" / (group.Prefix + folder));
		for (const std::string &folder : BundleLevelFolders())
			fs::create_directories(Folder / "graphics" / folder);
	}
};

TEST_F(BundleTest, BundlesRoundTripByteForByte)
{
	OpenPoolDevice();
	PutPictures("base/stuff");
	Put("other/x.png", PngBytes(2, 2, Solid(2, 2, Rgb(1, 1, 1)), false));
	TSpritePool built(false);
	// "other" goes in first so its sequence stays at index 0; only the "base" pack is saved to the
	// bundle.
	built.LoadFolder("other", "other", true, false);
	built.LoadFolder("base/stuff", "base", true, false);
	built.SaveBundle("base");
	const std::vector<uint8_t> first = ReadBytes(Bundle("base"));

	// The stream: PackId, a pack, the sequences of that PackId only.
	const std::vector<uint8_t> content = Inflate(first);
	TMemorySource source(content.data(), content.size());
	TValueReader reader(source);
	EXPECT_EQ(reader.ReadString(), "base");
	EXPECT_TRUE(reader.ReadBoolean());
	// The boolean says a pack follows, and this integer is its texture count: one texture for each
	// of the two AlphaKinds.
	EXPECT_EQ(reader.ReadInteger(), 2); // textures of AlphaKind 2 and 0

	TSpritePool loaded(false);
	loaded.LoadFolder("other", "other", false, false);
	EXPECT_TRUE(loaded.LoadBundle("base", false));
	// One sequence from "other" plus hud, walk and back from the bundle; hud_a adds none of its
	// own.
	ASSERT_EQ(loaded.Sequences.size(), 4u);
	EXPECT_EQ(loaded.Sequences[0].PackId, "other");
	EXPECT_EQ(loaded.GetSequence("hud").FrameCount(), 1);
	// The ".3" in the name gives three frames from a GIF of a single frame.
	EXPECT_EQ(loaded.GetSequence("walk").FrameCount(), 3);
	EXPECT_FALSE(loaded.FindPack("base")->SystemMemory);
	const TTexturePack &a = *built.FindPack("base"), &b = *loaded.FindPack("base");
	ASSERT_EQ(a.TextureCount(), b.TextureCount());
	// Each texture is compared as 256 × 256 ARGB texels, four bytes each.
	for (int i = 0; i < a.TextureCount(); ++i)
		EXPECT_EQ(std::memcmp(a.GetTexture(i)->Argb(), b.GetTexture(i)->Argb(), 256 * 256 * 4), 0);

	fs::remove(Bundle("base"));
	loaded.SaveBundle("base");
	// Saving the loaded pool must give the very same compressed bytes.
	EXPECT_EQ(ReadBytes(Bundle("base")), first);
	// Loading again replaces the content instead of adding to it.
	loaded.LoadBundle("base", false);
	EXPECT_EQ(loaded.Sequences.size(), 4u);
	// No ".tmp" file may stay beside the bundle after saving and loading.
	EXPECT_FALSE(fs::exists(Bundle("base").string() + ".tmp"));
}

TEST_F(BundleTest, AnEmptyPackIdGivesABundleWithoutPack)
{
	OpenPoolDevice();
	TSpritePool pool(false);
	pool.SaveBundle("L1033-R800x600-levels-01");
	const std::vector<uint8_t> content = Inflate(ReadBytes(Bundle("L1033-R800x600-levels-01")));
	const std::string id = "L1033-R800x600-levels-01";
	// The expected stream is the PackId as a tag-6 string, false (8) for "no pack", and the
	// integer 0 (tag 2, byte 0) for no sequences.
	std::vector<uint8_t> expected = {6, static_cast<uint8_t>(id.size())};
	expected.insert(expected.end(), id.begin(), id.end());
	expected.insert(expected.end(), {8, 2, 0});
	EXPECT_EQ(content, expected);
	EXPECT_TRUE(pool.LoadBundle("L1033-R800x600-levels-01", false));
	EXPECT_TRUE(pool.Packs.empty());
}

TEST_F(BundleTest, UnreadableBundlesRaiseTheirMessagesAndAreDeleted)
{
	OpenPoolDevice();
	PutPictures("p");
	TSpritePool source(false);
	source.LoadFolder("p", "p", true, false);
	source.SaveBundle("p");
	const std::vector<uint8_t> good = ReadBytes(Bundle("p"));
	std::vector<uint8_t> content = Inflate(good);

	auto compress = [](const std::vector<uint8_t> &bytes) {
		uLongf size = compressBound(static_cast<uLong>(bytes.size()));
		std::vector<uint8_t> out(size);
		compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
		out.resize(size);
		return out;
	};
	std::vector<uint8_t> badCell = content;
	// The first cell character of the first allocator: type 6, length 1, code 0 or 1.
	for (size_t i = 0; i + 2 < badCell.size(); ++i)
		if (badCell[i] == 6 && badCell[i + 1] == 1 && badCell[i + 2] <= 1) {
			// Tag 7 is never written in this position, so reading the allocator fails there.
			badCell[i + 2] = 7;
			break;
		}
	const std::string failed = "TSpritePool.LoadBundle failed!";
	// The cases: half of the compressed file, one byte of it, content missing its last five bytes
	// recompressed, the bad cell, and an empty file; every one gives the same generic message.
	const std::pair<std::vector<uint8_t>, std::string> cases[] = {
		{std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), failed},
		{std::vector<uint8_t>(good.begin(), good.begin() + 1), failed},
		{compress(std::vector<uint8_t>(content.begin(), content.end() - 5)), failed},
		{compress(badCell), failed},
		{{}, failed},
	};
	for (const auto &[bytes, message] : cases) {
		TSpritePool pool(false);
		// Pack "other" holds the folder's three sequences; a failed bundle load must leave them in
		// place.
		pool.LoadFolder("p", "other", false, false);
		WriteBytes(Bundle("p"), bytes);
		EXPECT_EQ(ErrorOf([&] { pool.LoadBundle("p", false); }), message);
		EXPECT_FALSE(fs::exists(Bundle("p")));
		EXPECT_EQ(pool.FindPack("p"), nullptr);
		EXPECT_EQ(pool.Sequences.size(), 3u); // the other pack stays
	}

	TSpritePool pool(false);
	// A bundle that does not exist gives a message naming the PackId, unlike a damaged one.
	EXPECT_EQ(ErrorOf([&] { pool.LoadBundle("p", false); }), "TSpritePool.LoadBundle failed (PackId: p)");
	// A bundle of another PackId.
	WriteBytes(Bundle("q"), good);
	// The stored PackId "p" does not match the asked "q", so the file is refused and deleted.
	EXPECT_EQ(ErrorOf([&] { pool.LoadBundle("q", false); }), failed);
	EXPECT_FALSE(fs::exists(Bundle("q")));
}

TEST_F(BundleTest, ThirtyTwoBitTexelsDoNotLoadIntoSixteenBitTextures)
{
	OpenPoolDevice();
	PutPictures("p");
	TSpritePool source(false);
	source.LoadFolder("p", "p", true, false);
	source.SaveBundle("p");
	// The 32-bit bundle is copied under the 16-bit name, so the 16-bit device finds a file but its
	// texels do not fit.
	fs::copy_file(Bundle("p"), Bundle("p", "16"));
	TDeviceOptions sixteen;
	sixteen.Force16Bit = "1";
	// Reopening with Force16Bit makes the pool read the ".16.pak" name.
	OpenPoolDevice({}, sixteen);
	TSpritePool pool(false);
	EXPECT_EQ(ErrorOf([&] { pool.LoadBundle("p", false); }), "TTexturePack.ReadTexture failed!");
	EXPECT_FALSE(fs::exists(Bundle("p", "16")));
}

TEST_F(BundleTest, CheckBundlesWantsEveryBundleOfTheTextureDepth)
{
	LanguageFolder = "L1033";
	ResolutionTag = "R800x600";
	const std::vector<std::string> ids = BundlePackIds();
	// Four prefixes (base, L1033 and both with the resolution), each alone and with seven levels:
	// 4 + 4 × 7 = 32.
	ASSERT_EQ(ids.size(), 32u);
	EXPECT_EQ(ids[0], "base");
	EXPECT_EQ(ids[1], "L1033");
	EXPECT_EQ(ids[2], "base-R800x600");
	EXPECT_EQ(ids[3], "L1033-R800x600");
	EXPECT_EQ(ids[4], "base-levels-01");
	// Ids 4 to 10 are base's seven levels, so the run of base-R800x600's levels starts at 11.
	EXPECT_EQ(ids[11], "base-R800x600-levels-01");
	EXPECT_EQ(ids[31], "L1033-R800x600-levels-07");

	TD3DDevice &device = OpenPoolDevice();
	// Only the presence of the files is checked: a one-byte bundle counts.
	EXPECT_FALSE(CheckBundles(device));
	for (const std::string &id : ids)
		WriteBytes(Bundle(id), {1});
	EXPECT_TRUE(CheckBundles(device));
	fs::remove(Bundle("base-levels-05"));
	EXPECT_FALSE(CheckBundles(device));
	WriteBytes(Bundle("base-levels-05"), {1});
	device.Use16Bit = true;
	// With Use16Bit the device wants the ".16.pak" names, which do not exist.
	EXPECT_FALSE(CheckBundles(device));
}

TEST_F(BundleTest, RebuildWritesEveryBundleAndGfxFromTheFolders)
{
	LanguageFolder = "L1033";
	ResolutionTag = "R800x600";
	TD3DDevice &device = OpenPoolDevice({.LoadFromGFX = "1"});
	MakeBundleFolders();
	PutPictures("base/characters");
	Put("L1033/stuff/sign.png", PngBytes(5, 5, Solid(5, 5, Rgb(1, 2, 3)), false));
	Put("base/levels/03/field.png", PngBytes(5, 5, Solid(5, 5, Rgb(3, 2, 1)), false));
	// A stale ".pak" must be deleted by the rebuild, while a folder in the cache must stay.
	WriteBytes(CachePath() / "stale.32.pak", {1, 2});
	fs::create_directories(CachePath() / "keep");

	RebuildBundleCache();
	EXPECT_TRUE(CheckBundles(device));
	EXPECT_FALSE(fs::exists(CachePath() / "stale.32.pak"));
	EXPECT_TRUE(fs::exists(CachePath() / "keep"));
	EXPECT_TRUE(fs::exists(Folder / "graphics/base-characters.gfx"));
	EXPECT_TRUE(fs::exists(Folder / "graphics/L1033-R800x600-levels-07.gfx"));

	TSpritePool pool(false);
	pool.LoadBundle("base", false);
	pool.LoadBundle("L1033", false);
	pool.LoadBundle("base-levels-03", false);
	pool.LoadBundle("base-levels-04", false);
	// base gives hud, walk and back, L1033 gives stuff/sign and base-levels-03 gives
	// levels/03/field: 3 + 1 + 1 = 5; base-levels-04 adds nothing.
	EXPECT_EQ(pool.Sequences.size(), 5u);
	EXPECT_EQ(pool.GetSequence("stuff/sign").Width, 5);
	EXPECT_EQ(pool.GetSequence("levels/03/field").Height, 5);

	// A folder missing from the graphics fails the rebuild with its message.
	fs::remove_all(Folder / "graphics/base/ui/tips");
	// Both the folder and its ".gfx" are removed, so the rebuild has no source for it.
	fs::remove(Folder / "graphics/base-ui-tips.gfx");
	EXPECT_EQ(ErrorOf([] { RebuildBundleCache(); }), "GFX for \"base/ui/tips\" was not found!");
}

// The rebuild writes its bundles side by side: each must come out as it does when written alone.
TEST_F(BundleTest, RebuildWritesEachBundleAsItIsWrittenAlone)
{
	LanguageFolder = "L1033";
	ResolutionTag = "R800x600";
	OpenPoolDevice({.LoadFromGFX = "1"});
	MakeBundleFolders();
	PutPictures("base/characters");
	PutPictures("L1033/stuff");
	PutPictures("base/R800x600/elements");
	for (int level = 1; level <= 7; ++level)
		PutPictures("base/levels/0" + std::to_string(level));

	RebuildBundleCache();
	// Repair is switched on only for this loop and off again after it.
	EnableBundleRepair(true);
	for (const std::string &id : BundlePackIds()) {
		const std::vector<uint8_t> together = ReadBytes(Bundle(id));
		fs::remove(Bundle(id));
		// Each bundle, written alone by RepairBundle, must match the bytes from the rebuild that
		// wrote them side by side.
		ASSERT_TRUE(RepairBundle(id)) << id;
		EXPECT_EQ(ReadBytes(Bundle(id)), together) << id;
	}
	EnableBundleRepair(false);
}

// Whichever writer meets its failure first, the rebuild reports the failure of the first bundle in
// the rebuild's order, as one writer taking them in turn would.
TEST_F(BundleTest, RebuildReportsTheFirstFailingBundleInItsOrder)
{
	LanguageFolder = "L1033";
	ResolutionTag = "R800x600";
	OpenPoolDevice({.LoadFromGFX = "1"});
	struct TCase {
		std::vector<const char *> Missing;
		const char *Message;
	};
	// In each case the first folder named in the message comes first in the rebuild's order, even
	// when the other bundle could fail sooner.
	const TCase cases[] = {
		{{"base/ui/tips", "L1033/ui/credits"}, "GFX for \"base/ui/tips\" was not found!"},
		{{"L1033/R800x600/levels/07", "L1033/ui/credits"}, "GFX for \"L1033/ui/credits\" was not found!"},
		{{"base/levels/02", "L1033/R800x600/levels/01"}, "GFX for \"base/levels/02\" was not found!"},
	};
	for (const TCase &c : cases) {
		// The folders removed by the previous case are made again, so each case misses only its
		// own two.
		MakeBundleFolders();
		for (const char *folder : c.Missing) {
			fs::remove_all(Folder / "graphics" / folder);
			// The ".gfx" is removed as well, so the folder cannot be read from it either.
			fs::remove(Folder / GfxFileName(folder));
		}
		EXPECT_EQ(ErrorOf([] { RebuildBundleCache(); }), c.Message) << c.Missing[0];
	}
}

// A first start in another language writes that language's bundles and leaves the others as they
// are: the shared ones are not written again, and the first language's stay for a switch back.
TEST_F(BundleTest, AnotherLanguageWritesOnlyItsOwnBundles)
{
	ResolutionTag = "R800x600";
	TD3DDevice &device = OpenPoolDevice({.LoadFromGFX = "1"});
	// Both languages' folders are made, so the rebuild and the completion each find everything
	// they read.
	for (const char *language : {"L1033", "L1031"}) {
		LanguageFolder = language;
		for (const TBundleGroup &group : BundleGroups())
			for (const std::string &folder : group.Folders)
				fs::create_directories(Folder / "graphics" / (group.Prefix + folder));
		for (const std::string &folder : BundleLevelFolders())
			fs::create_directories(Folder / "graphics" / folder);
	}
	Put("L1033/stuff/sign.png", PngBytes(5, 5, Solid(5, 5, Rgb(1, 2, 3)), false));
	Put("L1031/stuff/sign.png", PngBytes(7, 7, Solid(7, 7, Rgb(3, 2, 1)), false));
	LanguageFolder = "L1033";
	RebuildBundleCache();
	const auto baseWritten = fs::last_write_time(Bundle("base"));
	// Modification time and bytes of the shared bundle are kept to prove the second language does
	// not write it again.
	const std::vector<uint8_t> baseBytes = ReadFileBytes(Bundle("base").string());

	LanguageFolder = "L1031";
	// The L1031 bundles are missing, so the cache counts as incomplete until it is completed.
	EXPECT_FALSE(CheckBundles(device));
	CompleteBundleCache(false);
	EXPECT_TRUE(CheckBundles(device));
	EXPECT_EQ(fs::last_write_time(Bundle("base")), baseWritten);
	EXPECT_EQ(ReadFileBytes(Bundle("base").string()), baseBytes);
	EXPECT_TRUE(fs::exists(Bundle("L1033")));
	TSpritePool pool(false);
	pool.LoadBundle("L1031", false);
	// The sign now comes from L1031's 7-pixel picture, not L1033's 5-pixel one.
	EXPECT_EQ(pool.GetSequence("stuff/sign").Width, 7);

	LanguageFolder = "L1033";
	// The first language's bundles stayed, so switching back finds the cache complete.
	EXPECT_TRUE(CheckBundles(device));
}

} // namespace
} // namespace vantero::rendertest
