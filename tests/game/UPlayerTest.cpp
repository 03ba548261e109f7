/*
 * Tests the high-score table, the year totals and ranks, and the profile operations Reset,
 * AssignTo and SetPlayerIdx. The high-score cases are table driven: each starts from a table built
 * by Table, applies AddHighScore and compares the whole result. The comparison goes first through
 * Describe, for a readable failure, and then through ==. Errors are checked both by the thrown
 * EGameError and by the global ErrorRaised flag, which tests clear afterwards so later tests start
 * clean.
 */
#include "PlayerTestKit.h"

#include "game/UHighScores.h"
#include "game/UPlayer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantero;
using namespace vantero::playertest;

namespace {

// A table whose first entries are given; the others empty (no name, all numbers 0).
THighScoreTable Table(std::initializer_list<THighScoreRec> entries)
{
	// Value-initialised, so entries not given have empty names and zero numbers, matching the
	// untouched entries of an expected table.
	THighScoreTable table{};
	size_t i = 0;
	for (const auto &entry : entries)
		table[i++] = entry;
	return table;
}

THighScoreTable FullTable()
{
	// Seven entries with falling scores fill the table: the cases show an eighth entry pushing the
	// last one out.
	return Table({{u"a", 0, 700, 1}, {u"b", 1, 600, 2}, {u"c", 0, 500, 3}, {u"d", 2, 400, 4}, {u"e", 0, 300, 5},
		{u"f", 0, 200, 6}, {u"g", 1, 100, 7}});
}

std::string Describe(const THighScoreTable &table)
{
	std::string text;
	// Each char16_t is narrowed to char, so this text reads well only for ASCII names; the ==
	// check below still compares the full names.
	for (const auto &entry : table)
		text += "[" + std::string(entry.Name.begin(), entry.Name.end()) + " " + std::to_string(entry.Score) + " p"
			+ std::to_string(entry.Pass) + " r" + std::to_string(entry.Rank) + "] ";
	return text;
}

} // namespace

TEST(HighScores, AddHighScoreKeepsOneBestEntryPerNameInScoreOrder)
{
	struct TCase {
		const char *What;
		THighScoreTable Before;
		THighScoreRec Add; // Name, Pass, Score, Rank
		THighScoreTable After;
	};
	// Worked example, "own better score moves up": a's 300 becomes 600 at the top with the new
	// rank 5, and x, y and z keep their order below it.
	const TCase cases[] = {
		{"first score of an empty table", Table({}), {u"x", 1, 50, 2}, Table({{u"x", 1, 50, 2}})},
		{"a score of 0 does not enter", Table({}), {u"x", 0, 0, 2}, Table({})},
		{"own lower score changes nothing", Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}}), {u"a", 2, 200, 5},
			Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}})},
		{"own equal score changes nothing", Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}}), {u"a", 2, 300, 5},
			Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}})},
		{"own better score moves up, others keep their order",
			Table({{u"x", 0, 500, 1}, {u"y", 0, 400, 2}, {u"a", 0, 300, 3}, {u"z", 0, 100, 4}}), {u"a", 1, 600, 5},
			Table({{u"a", 1, 600, 5}, {u"x", 0, 500, 1}, {u"y", 0, 400, 2}, {u"z", 0, 100, 4}})},
		{"own better score staying in place", Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}}), {u"a", 0, 400, 4},
			Table({{u"x", 0, 500, 1}, {u"a", 0, 400, 4}})},
		{"rank -1 keeps the earlier entry's rank", Table({{u"x", 0, 500, 1}, {u"a", 0, 300, 3}}), {u"a", 0, 600, -1},
			Table({{u"a", 0, 600, 3}, {u"x", 0, 500, 1}})},
		{"rank -1 without an earlier entry stays -1", Table({{u"x", 0, 500, 1}}), {u"a", 0, 600, -1},
			Table({{u"a", 0, 600, -1}, {u"x", 0, 500, 1}})},
		{"an equal score goes below the existing one", Table({{u"x", 0, 500, 1}, {u"y", 0, 400, 2}}), {u"z", 0, 500, 3},
			Table({{u"x", 0, 500, 1}, {u"z", 0, 500, 3}, {u"y", 0, 400, 2}})},
		{"an eighth better score pushes the last out", FullTable(), {u"h", 0, 350, 2},
			Table({{u"a", 0, 700, 1}, {u"b", 1, 600, 2}, {u"c", 0, 500, 3}, {u"d", 2, 400, 4}, {u"h", 0, 350, 2},
				{u"e", 0, 300, 5}, {u"f", 0, 200, 6}})},
		{"a score below a full table does not enter", FullTable(), {u"h", 0, 100, 2}, FullTable()},
		{"the last entry's owner improves in a full table", FullTable(), {u"g", 3, 150, -1},
			Table({{u"a", 0, 700, 1}, {u"b", 1, 600, 2}, {u"c", 0, 500, 3}, {u"d", 2, 400, 4}, {u"e", 0, 300, 5},
				{u"f", 0, 200, 6}, {u"g", 3, 150, 7}})},
		{"the top entry's owner improves in a full table", FullTable(), {u"a", 0, 900, 2},
			Table({{u"a", 0, 900, 2}, {u"b", 1, 600, 2}, {u"c", 0, 500, 3}, {u"d", 2, 400, 4}, {u"e", 0, 300, 5},
				{u"f", 0, 200, 6}, {u"g", 1, 100, 7}})},
		{"names are compared exactly", Table({{u"anna", 0, 500, 1}}), {u"Anna", 0, 400, 2},
			Table({{u"anna", 0, 500, 1}, {u"Anna", 0, 400, 2}})},
		{"non-Latin names are compared exactly", Table({{u"\u738b", 0, 500, 1}}), {u"\u738b", 0, 900, 4},
			Table({{u"\u738b", 0, 900, 4}})},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		THighScoreTable table = c.Before;
		// AddHighScore takes the score before the pass, the reverse of the record's field order.
		AddHighScore(table, c.Add.Name, c.Add.Score, c.Add.Pass, c.Add.Rank);
		EXPECT_EQ(Describe(table), Describe(c.After));
		EXPECT_TRUE(table == c.After);
	}
}

TEST(HighScores, RankZeroIsAnErrorAndChangesNothing)
{
	THighScoreTable table = FullTable();
	// Cleared first, so the check below proves that this call set it.
	ErrorRaised = false;
	try {
		AddHighScore(table, u"h", 5000, 0, 0);
		ADD_FAILURE() << "no error";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "TManager.AddHighScore");
	}
	EXPECT_TRUE(ErrorRaised);
	ErrorRaised = false;
	// The failed call left the table unchanged.
	EXPECT_TRUE(table == FullTable());
}

TEST(Players, TotalYearsAndRank)
{
	// GetRank below ranks against this list of thresholds.
	const TPlayerConfig config("300, 200, 100");
	TPlayer player;
	// 250 years in pass 0 spread over the monuments, 301 in pass 1, 50 in pass 2.
	for (int m = 0; m < MonumentCount; ++m) {
		// Each pass total is split into seven equal parts; the sums come back whole only because
		// there are seven monuments.
		player.Years[static_cast<size_t>(m)] = {250.0 / 7, 301.0 / 7, 50.0 / 7};
	}
	EXPECT_NEAR(TotalYears(player, 0), 250, 1e-9);
	EXPECT_NEAR(TotalYears(player, 1), 301, 1e-9);
	EXPECT_NEAR(TotalYears(player, 2), 50, 1e-9);
	// Passes without kept years, the one before the first pass among them.
	EXPECT_EQ(TotalYears(player, 3), 0);
	EXPECT_EQ(TotalYears(player, -1), 0);
	// Worked example: pass 0 totals 250, which is more than 200 but not more than 300, so rank 2;
	// 301 beats 300 for rank 1; 50 gets the last rank, 3.
	EXPECT_EQ(GetRank(player, 0), 2);
	EXPECT_EQ(GetRank(player, 1), 1);
	EXPECT_EQ(GetRank(player, 2), 3);
	EXPECT_EQ(GetRank(player, 3), 3);

	struct TCase {
		const char *Ranks;
		double Years;
		int Rank;
	};
	const TCase cases[] = {
		{"300, 200, 100", 300, 2},    // not more than 300
		{"300, 200, 100", 300.5, 2},  // rounds to 300 (halves to even)
		{"300, 200, 100", 301.5, 1},  // rounds to 302
		{"300, 200, 100", 100, 3},    // more than none: the last rank
		{"300 200,100", 250, 2},      // blanks separate too
		{" 300 ,, 200 ", 250, 2},     // empty items are skipped
		{"", 250, 0},                 // no list: rank 0 (and AddHighScore refuses it)
		{"100", 5, 1},
		{"100", 1e300, 1},            // a huge total does not overflow
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(std::string(c.Ranks) + " / " + std::to_string(c.Years));
		EXPECT_EQ(GetRankFrom(c.Ranks, c.Years), c.Rank);
	}
}

TEST(Players, ResetKeepsSlotAndNameAndRestartsTheCampaign)
{
	const TPlayerConfig config;
	TPlayer player;
	EXPECT_TRUE(player.Empty);
	EXPECT_EQ(player.Level, 1);
	EXPECT_EQ(player.Lives, 3);
	player.Empty = false;
	player.Name = u"anna";
	player.Level = 5;
	player.SubLevel = 4;
	player.Lives = 1;
	player.Score = 99;
	player.LifePoints = 7;
	player.Pass = 2;
	player.Marked = true;
	player.EasterEgg = true;
	player.Trophies[3] = 2;
	player.Years[6][2] = 40;
	player.GetTips().SetTipsOff(true);
	// Reset runs after every kind of field was changed; the result must match a fresh profile that
	// carries only the slot and the name.
	player.Reset();
	EXPECT_FALSE(player.Empty);
	EXPECT_EQ(player.Name, u"anna");
	TPlayer fresh;
	fresh.Empty = false;
	fresh.Name = u"anna";
	EXPECT_TRUE(player.SameStoredData(fresh));
	// The tips choice and the unstored EasterEgg are checked separately from SameStoredData.
	EXPECT_FALSE(player.GetTips().GetTipsOff());
	EXPECT_FALSE(player.EasterEgg);
}

TEST(Players, AssignToCopiesTheWholeProfileWithTheTipsChoice)
{
	const TPlayerConfig config;
	TPlayerData data;
	FillSample(data);
	for (const int source : {1, 2, 4}) {
		SCOPED_TRACE(source);
		TPlayer dest;
		dest.GetTips().SetTipsOff(source != 1); // the opposite of the source where it matters
		// Only source 2 carries EasterEgg, so dest must pick it up from 2 and stay false for the
		// others, even though the flag is not stored.
		data.Player(source).EasterEgg = source == 2;
		data.Player(source).AssignTo(dest);
		EXPECT_TRUE(dest.SameStoredData(data.Player(source)));
		EXPECT_EQ(dest.GetTips().GetTipsOff(), data.Player(source).GetTips().GetTipsOff());
		EXPECT_EQ(dest.EasterEgg, source == 2);
	}
}

TEST(Players, SetPlayerIdxRefusesTheGuestBesideAProfile)
{
	const TPlayerConfig config;
	TPlayerData data;
	// Slot 0 is accepted here, and so is the empty slot 3.
	data.SetPlayerIdx(0);
	data.SetPlayerIdx(3); // an empty slot may be chosen: the name entry fills it next
	data.Player(3).Empty = false;
	data.SetPlayerIdx(3);
	EXPECT_EQ(data.CurrentPlayerIdx, 3);
	// Once slot 3 is a profile, 0 is refused, and 8 and -2 are refused too; each throw leaves the
	// index at 3.
	for (const int bad : {0, 8, -2}) {
		SCOPED_TRACE(bad);
		EXPECT_THROW(data.SetPlayerIdx(bad), EGameError);
		EXPECT_EQ(data.CurrentPlayerIdx, 3);
	}
	// The throws above set the global flag; clearing it keeps the flag from leaking into later
	// tests.
	ErrorRaised = false;
}
