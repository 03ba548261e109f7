// A few thousand mutations of a valid stored value: reading never crashes or hangs, what is read
// stays within what the game writes, and a damaged value is always kept aside byte for byte.

#include "PlayerTestKit.h"

#include "../config/LayoutTestSupport.h"

#include "config/UGRegistry.h"
#include "game/UPlayerStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace vantero;
using namespace vantero::playertest;
using namespace vantero::testing;

namespace {

std::vector<uint8_t> Mutated(const std::vector<uint8_t> &original, std::mt19937 &random)
{
	std::vector<uint8_t> bytes = original;
	auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
	const int edits = 1 + static_cast<int>(random() % 3);
	for (int e = 0; e < edits; ++e) {
		switch (random() % 6) {
		case 0: // one byte changed
			if (!bytes.empty())
				bytes[pick(bytes.size())] = static_cast<uint8_t>(random());
			break;
		case 1: // one bit flipped
			if (!bytes.empty())
				bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1u << (random() % 8));
			break;
		case 2: // cut short
			bytes.resize(pick(bytes.size() + 1));
			break;
		case 3: { // a stretch removed
			const size_t at = pick(bytes.size() + 1);
			const size_t count = std::min(bytes.size() - at, pick(40));
			bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
			break;
		}
		case 4: { // bytes inserted, type bytes and 0xff likely
			const uint8_t choices[] = {2, 3, 4, 5, 6, 8, 9, 12, 18, 20, 0xff, 0x7f, 0x80, 0};
			const size_t at = pick(bytes.size() + 1);
			const size_t count = 1 + pick(6);
			for (size_t i = 0; i < count; ++i)
				bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), choices[pick(sizeof choices)]);
			break;
		}
		default: { // a length or integer field set to an extreme
			if (bytes.size() >= 4) {
				const size_t at = pick(bytes.size() - 3);
				const uint8_t fill = random() % 2 ? 0xff : 0x7f;
				for (size_t i = 0; i < 4; ++i)
					bytes[at + i] = i == 3 ? fill : 0xff;
			}
			break;
		}
		}
	}
	return bytes;
}

void ExpectOnlyValuesTheGameWrites(const TPlayerData &data, bool damaged)
{
	EXPECT_GE(data.CurrentPlayerIdx, -1);
	EXPECT_LT(data.CurrentPlayerIdx, PlayerSlotCount);
	// A current profile lost to the damage is replaced by a readable one (or the guest).
	if (damaged && data.CurrentPlayerIdx > 0) {
		EXPECT_FALSE(data.Player(data.CurrentPlayerIdx).Empty);
	}
	for (const auto &entry : data.HighScores) {
		EXPECT_LE(entry.Name.size(), MaxStoredNameLength);
		EXPECT_GE(entry.Score, 0);
		EXPECT_GE(entry.Rank, -1);
	}
	for (int i = 1; i < PlayerSlotCount; ++i) {
		const TPlayer &p = data.Player(i);
		EXPECT_LE(p.Name.size(), MaxStoredNameLength);
		EXPECT_TRUE(p.Level >= 1 && p.Level <= 7) << p.Level;
		EXPECT_TRUE(p.SubLevel >= 1 && p.SubLevel <= 7) << p.SubLevel;
		EXPECT_GE(p.Lives, 0);
		EXPECT_TRUE(std::isfinite(p.Score) && p.Score >= 0);
		EXPECT_TRUE(std::isfinite(p.LifePoints) && p.LifePoints >= 0);
		EXPECT_GE(p.Pass, 0);
		for (const auto &monument : p.Years)
			for (const double years : monument)
				EXPECT_TRUE(std::isfinite(years) && years >= 0);
	}
}

} // namespace

TEST(PlayerDataMutation, DamagedValuesNeverCrashAndAreAlwaysKeptAside)
{
	const TPlayerConfig config;
	TPlayerData sample;
	FillSample(sample);
	// Profile 4 current, so a damaged current profile is possible too.
	sample.CurrentPlayerIdx = 4;
	const auto good = sample.Encode();
	const TTempFolder temp;
	const std::string file = temp / "store/Vantero Vista_16.store";
	std::mt19937 random(20261212);
	int unreadable = 0;
	for (int round = 0; round < 3000; ++round) {
		const auto bytes = Mutated(good, random);
		SCOPED_TRACE("round " + std::to_string(round) + ": " + HexOf(bytes));
		TPlayerData data;
		const std::string problem = data.Decode(bytes);
		ExpectOnlyValuesTheGameWrites(data, !problem.empty());
		if (problem.empty()) {
			// What reads in full writes back to a value that reads the same.
			TPlayerData again;
			ASSERT_EQ(again.Decode(data.Encode()), "");
			ExpectSameData(again, data);
		} else {
			++unreadable;
		}
		// Every 50th round goes through the store: a damaged value is kept aside unchanged.
		if (round % 50 == 0) {
			TGRegistry(file).WriteBinary("DataVista", bytes);
			TPlayerStore store(file);
			TPlayerData loaded;
			store.Load(loaded);
			EXPECT_EQ(store.LoadProblem().empty(), problem.empty());
			if (!problem.empty()) {
				ASSERT_EQ(store.AsideFiles().size(), 1u);
				const std::string kept = ReadTextFile(store.AsideFiles()[0]);
				EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), bytes);
			}
			EXPECT_TRUE(store.Save(loaded));
		}
		if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
			break; // one round's report is enough
	}
	// The mutations reach the checks: most values are damaged, some stay readable.
	EXPECT_GT(unreadable, 1500);
	EXPECT_LT(unreadable, 3000);
}
