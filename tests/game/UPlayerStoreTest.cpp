/*
 * Tests TPlayerStore, which loads encoded player data from the "DataVista" binary value of a
 * registry file and writes it back at checkpoints. Each test plants or reads the raw value through
 * its own TGRegistry on the same file, so the store's writes can be checked byte for byte against
 * TPlayerData::Encode. When a load cannot decode the value, the data stays at its defaults, a
 * problem is reported and, where a name fits, the bytes are copied to a numbered ".unreadable"
 * file beside the store. The commit hook lets tests count file replacements or stop one midway.
 */
#include "PlayerTestKit.h"

#include "../config/LayoutTestSupport.h"

#include "config/UGRegistry.h"
#include "game/UPlayerStore.h"
#include "platform/PKeyValueStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using namespace vantero;
using namespace vantero::playertest;
using namespace vantero::testing;
namespace fs = std::filesystem;

namespace {

class PlayerStoreTest : public ::testing::Test {
protected:
	// The bytes of "DataVista" as stored now; nothing when absent.
	std::optional<std::vector<uint8_t>> Stored() { return TGRegistry(File).FindBinary("DataVista"); }
	// Tests call this before constructing the store, so the store's Load sees these bytes.
	void Store(const std::vector<uint8_t> &bytes) { TGRegistry(File).WriteBinary("DataVista", bytes); }
	// Files kept aside beside the store, by name.
	std::vector<std::string> AsideFiles()
	{
		std::vector<std::string> names;
		for (const auto &entry : fs::directory_iterator(fs::path(File).parent_path()))
			if (entry.path().extension() == ".unreadable")
				names.push_back(entry.path().filename());
		// directory_iterator gives no set order; sorting makes the list comparable with names
		// pushed in numbering order, which holds for single-digit numbers such as the four used
		// here.
		std::sort(names.begin(), names.end());
		return names;
	}

	TPlayerConfig Config;
	TTempFolder Temp;
	// Declared after Temp, so Temp is constructed before this path is built from it; members
	// initialise in declaration order.
	const std::string File = Temp / "config/Vantero Vista/Vantero Vista_16.store";
};

std::vector<uint8_t> FileBytes(const std::string &path)
{
	const std::string text = ReadTextFile(path);
	return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> SampleBytes()
{
	TPlayerData data;
	FillSample(data);
	return data.Encode();
}

// Counts the store's file replacements while it lives.
class TWriteCounter {
public:
	// The hook is one global that runs once per file replacement; the destructor clears it so
	// later saves do not call into a destroyed counter.
	TWriteCounter() { platform::SetStoreCommitHookForTesting([this] { ++Count; }); }
	~TWriteCounter() { platform::SetStoreCommitHookForTesting(nullptr); }
	int Count = 0;
};

} // namespace

TEST_F(PlayerStoreTest, AbsentValueKeepsTheDefaultsAndTheFirstCheckpointWritesThem)
{
	TPlayerStore store(File);
	TPlayerData data;
	store.Load(data);
	EXPECT_EQ(store.LoadProblem(), "");
	ExpectSameData(data, TPlayerData());
	// Loading alone does not create the value; only the Save below writes it.
	EXPECT_FALSE(Stored());
	EXPECT_TRUE(store.Save(data));
	EXPECT_EQ(Stored(), data.Encode());
}

TEST_F(PlayerStoreTest, ARestartFindsWhatTheLastCheckpointSaved)
{
	TPlayerData saved;
	FillSample(saved);
	{
		TPlayerStore store(File);
		TPlayerData data;
		store.Load(data);
		EXPECT_TRUE(store.Save(saved));
	}
	TPlayerStore store(File);
	TPlayerData loaded;
	store.Load(loaded);
	EXPECT_EQ(store.LoadProblem(), "");
	ExpectSameData(loaded, saved);
	EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PlayerStoreTest, CheckpointsWriteOnlyWhenTheBytesChanged)
{
	Store(SampleBytes());
	TPlayerStore store(File);
	TPlayerData data;
	store.Load(data);
	// Made after the planted value and the load, so only the saves below are counted.
	const TWriteCounter writes;
	// Data saved exactly as loaded encodes to the stored bytes, so nothing is written.
	EXPECT_TRUE(store.Save(data)); // as loaded
	EXPECT_EQ(writes.Count, 0);
	data.Player(2).Score += 10;
	EXPECT_TRUE(store.Save(data));
	EXPECT_EQ(writes.Count, 1);
	EXPECT_TRUE(store.Save(data));
	// EasterEgg is outside the encoding, so this save compares equal and writes nothing.
	data.Player(2).EasterEgg = true; // not stored
	EXPECT_TRUE(store.Save(data));
	EXPECT_EQ(writes.Count, 1);
	// The tips choice is part of the encoding, so flipping it causes the second write.
	data.Player(7).GetTips().SetTipsOff(!data.Player(7).GetTips().GetTipsOff());
	EXPECT_TRUE(store.Save(data));
	EXPECT_EQ(writes.Count, 2);
	EXPECT_EQ(Stored(), data.Encode());
}

TEST_F(PlayerStoreTest, AnUnreadableValueIsKeptAsideAndTheGameStarts)
{
	const auto good = SampleBytes();
	// Values no game writes, each set aside in turn; every earlier copy stays.
	const std::vector<std::vector<uint8_t>> bad = {
		std::vector<uint8_t>(good.begin(), good.begin() + 2),  // ends in the first item
		Hex("07 00"),                                          // unknown tag
		{},                                                    // an empty byte array
		[&] {                                                  // a player 1 of monument 12
			TPlayerData data;
			data.Player(1).Empty = false;
			auto bytes = data.Encode();
			// An offset into this encoding; checking that the byte there is 2 guards against the
			// layout shifting before the byte after it is overwritten.
			const size_t level = 5 + 7 * 11 + 2 + 1 + 5;
			EXPECT_EQ(bytes[level], 2);
			bytes[level + 1] = 12;
			return bytes;
		}(),
	};
	std::vector<std::string> expected;
	for (size_t i = 0; i < bad.size(); ++i) {
		SCOPED_TRACE(i);
		// Each round plants a new bad value over the defaults that the previous round saved.
		Store(bad[i]);
		TPlayerStore store(File);
		TPlayerData data;
		store.Load(data);
		EXPECT_NE(store.LoadProblem(), "");
		ExpectSameData(data, TPlayerData());
		// The store set aside exactly one copy, the current bad value; ASSERT stops before
		// indexing an empty list.
		ASSERT_EQ(store.AsideFiles().size(), 1u);
		const std::string name = "Vantero Vista_16.store.DataVista." + std::to_string(i + 1) + ".unreadable";
		EXPECT_EQ(fs::path(store.AsideFiles()[0]).filename(), name);
		EXPECT_EQ(FileBytes(store.AsideFiles()[0]), bad[i]);
		expected.push_back(name);
		EXPECT_EQ(AsideFiles(), expected);
		for (size_t j = 0; j < i; ++j)
			EXPECT_EQ(FileBytes(fs::path(File).parent_path() / expected[j]), bad[j]);
		// The value is untouched until the game saves; then the defaults replace it.
		EXPECT_EQ(Stored(), bad[i]);
		EXPECT_TRUE(store.Save(data));
		EXPECT_EQ(Stored(), data.Encode());
	}
}

TEST_F(PlayerStoreTest, ADamagedValueIsLeftAloneWhenNoCopyCanBeKept)
{
	// A store file name so long that no copy's name fits in the folder.
	const std::string file = Temp / ("config/" + std::string(240, 's'));
	TGRegistry(file).WriteBinary("DataVista", Hex("07"));
	TPlayerStore store(file);
	TPlayerData data;
	store.Load(data);
	EXPECT_NE(store.LoadProblem(), "");
	EXPECT_TRUE(store.AsideFiles().empty());
	// Makes the data differ from the defaults, so the save has to write.
	data.Player(1).Empty = false;
	// The save is refused and the damaged bytes stay, because no copy of them could be kept.
	EXPECT_FALSE(store.Save(data));
	EXPECT_EQ(TGRegistry(file).FindBinary("DataVista"), Hex("07"));
}

TEST_F(PlayerStoreTest, AProfilePastItsCheckpointSurvivesSigkill)
{
	// A valid encoding is planted first, so the child's Load finds no problem.
	TPlayerStore(File).Save(TPlayerData()); // a value without profiles
	int ready[2];
	// The child sends one byte when its second save reaches the commit; this tells the parent it
	// can kill the child.
	ASSERT_EQ(::pipe(ready), 0);
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		::close(ready[0]);
		TPlayerStore store(File);
		TPlayerData data;
		store.Load(data);
		data.Player(1).Empty = false;
		data.Player(1).Name = u"\u738b\u5c0f\u660e";
		data.Player(1).Reset();
		data.SetPlayerIdx(1);
		// This save runs before the hook is installed, so it commits normally; its result is what
		// the child sends.
		const bool saved = store.Save(data);
		// A second checkpoint is cut off after its new bytes are on disk, before they replace the file.
		platform::SetStoreCommitHookForTesting([&] {
			const char byte = saved ? 'y' : 'n';
			(void)!::write(ready[1], &byte, 1);
			// Blocks inside the commit forever, so the replacement never happens before SIGKILL.
			for (;;)
				::pause();
		});
		data.Player(2).Empty = false;
		data.Player(2).Name = u"second";
		store.Save(data);
		::_exit(3);
	}
	::close(ready[1]);
	char byte = 0;
	// Blocks until the hook fires; if the child exits without reaching it, the pipe closes, read
	// returns 0 and the assertion fails.
	ASSERT_EQ(::read(ready[0], &byte, 1), 1);
	::close(ready[0]);
	::kill(child, SIGKILL);
	int status = 0;
	::waitpid(child, &status, 0);
	// Confirms the child died from the kill and not through _exit.
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
	EXPECT_EQ(byte, 'y');

	TPlayerStore store(File);
	TPlayerData data;
	store.Load(data);
	EXPECT_EQ(store.LoadProblem(), "");
	EXPECT_FALSE(data.Player(1).Empty);
	EXPECT_EQ(data.Player(1).Name, u"\u738b\u5c0f\u660e");
	EXPECT_EQ(data.CurrentPlayerIdx, 1);
	EXPECT_TRUE(data.Player(2).Empty);
	// The interrupted write is neither taken as the value nor set aside as unreadable.
	EXPECT_TRUE(AsideFiles().empty());
}
