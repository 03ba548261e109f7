// The greedy bot on the real game data: the sublevels of the first pass must be winnable within
// their TimeLimits by a player who clicks like a person (one run per sublevel with a fixed seed);
// the pace profiles; the greedy choice on a nearly cleared board.

#include "FieldTestKit.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "tools/botkit/UBoardBot.h"
#include "tools/botkit/UBotSite.h"
#include "render/USpritePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vantero {
namespace {

class BotTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		SavedPool = SpritePool;
		Temp = LoadGameDataCopy(std::string(VANTERO_SOURCE_DIR) + "/data", "R800x600", "L1033");
		AddBoardSequences(Pool, CellSize, 2);
		AddSiteSequences(Pool);
		SpritePool = &Pool;
	}
	void TearDown() override
	{
		SpritePool = SavedPool;
		FreeConfig();
		std::error_code ignored;
		std::filesystem::remove_all(Temp, ignored);
		ErrorRaised = false;
	}

	// The cells of a field text that no line of three can cover (too short a run both ways).
	static std::vector<std::string> CellsOutOfReach(const std::string &text)
	{
		std::string grid;
		for (const char ch : text)
			if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
				grid += ch;
		std::vector<std::string> cells;
		if (grid.size() != 100)
			return {"bad field"};
		const auto open = [&grid](int r, int c) { return r >= 0 && r < 10 && c >= 0 && c < 10 && grid[r * 10 + c] != '#'; };
		for (int r = 0; r < 10; ++r)
			for (int c = 0; c < 10; ++c) {
				if (!open(r, c))
					continue;
				int across = 1;
				for (int x = c - 1; open(r, x); --x)
					++across;
				for (int x = c + 1; open(r, x); ++x)
					++across;
				int down = 1;
				for (int y = r - 1; open(y, c); --y)
					++down;
				for (int y = r + 1; open(y, c); ++y)
					++down;
				if (across < 3 && down < 3)
					cells.push_back("(" + std::to_string(r) + "," + std::to_string(c) + ")");
			}
		return cells;
	}

	static std::string Name(int level, int sub) { return std::to_string(level) + ".0." + std::to_string(sub); }

	std::string Temp;
	TSpritePool Pool{true};
	TSpritePool *SavedPool = nullptr;
};

TEST_F(BotTest, FirstPassBoardsHaveNoCellOutOfReachOfLines)
{
	for (int l = 0; l < Config->Level().Count(); ++l) {
		TXMLPassType &pass = Config->Level().Item(l).Pass().Item(0);
		for (int s = 0; s < pass.Count(); ++s) {
			const std::vector<std::string> cells = CellsOutOfReach(pass.Item(s).Field().Text());
			std::string list;
			for (const std::string &cell : cells)
				list += cell + " ";
			EXPECT_TRUE(cells.empty()) << "sublevel " << Name(l + 1, s + 1)
				<< ": cells only a fireball or the super bonus can clear: " << list;
		}
	}
}

// On the real site (conveyor, mechanic, workers, bricks) the greedy bot wins every first-pass sublevel
// at seed 1 within its TimeLimit, and never loses one for its workers leaving while it keeps playing.
TEST_F(BotTest, GreedyBotWinsEveryFirstPassSublevelInTime)
{
	TBotOptions options;
	options.Policy = TBotPolicy::Greedy;
	options.Seed = 1;
	int played = 0;
	for (int l = 0; l < Config->Level().Count(); ++l) {
		TXMLLevelType &level = Config->Level().Item(l);
		TXMLPassType &pass = level.Pass().Item(0);
		for (int s = 0; s < pass.Count(); ++s) {
			TXMLSubLevelType &subLevel = pass.Item(s);
			// Boards with cells out of reach of lines are reported by the test above.
			if (!CellsOutOfReach(subLevel.Field().Text()).empty())
				continue;
			const TBotResult result = PlaySubLevel(&level, subLevel, l + 1, options);
			++played;
			EXPECT_TRUE(result.Won) << "sublevel " << Name(l + 1, s + 1) << " not won in " << result.TimeLimit
				<< " s: cleared " << 100 * result.ClearedFraction << "%, boxes out: " << result.AllBoxesOut;
			EXPECT_FALSE(result.WorkersGone) << "sublevel " << Name(l + 1, s + 1)
				<< ": every worker went home while the bot was playing";
			// The boxes went over the real conveyor: all of them, or all but those still in the bottom row.
			EXPECT_LE(result.BoxesDelivered, subLevel.Block().Count()) << Name(l + 1, s + 1);
		}
	}
	EXPECT_EQ(played, 49);
}

// The real board and the real conveyor together: a box is handed over only while the conveyor is free
// (after the previous stone has been dragged off), and every box handed over lands on the belt.
TEST_F(BotTest, TheBoardHandsTheConveyorOneBoxAtATime)
{
	// The first-pass sublevel with the most boxes.
	TXMLLevelType *level = nullptr;
	TXMLSubLevelType *subLevel = nullptr;
	int levelNo = 0;
	for (int l = 0; l < Config->Level().Count(); ++l)
		for (int s = 0; s < Config->Level().Item(l).Pass().Item(0).Count(); ++s) {
			TXMLSubLevelType &candidate = Config->Level().Item(l).Pass().Item(0).Item(s);
			if (subLevel == nullptr || candidate.Block().Count() > subLevel->Block().Count()) {
				level = &Config->Level().Item(l);
				subLevel = &candidate;
				levelNo = l + 1;
			}
		}
	ASSERT_NE(subLevel, nullptr);
	ASSERT_GE(subLevel->Block().Count(), 2);

	uint8_t previous = 0;
	int handedOver = 0;
	int handedWhileBusy = 0;
	double stoneX = 0;
	TBotOptions options;
	options.OnFrame = [&](TField &, TBotSite &site) {
		const uint8_t state = site.Conveyor.IsBusy();
		if (state == 5)
			stoneX = site.Conveyor.GetCurrent().X;
		if (state != previous && (state == 1 || (previous == 0 && state == 2))) {
			++handedOver;
			if (previous != 0)
				++handedWhileBusy;
			// The previous stone, if any, had left the screen.
			if (handedOver > 1) {
				EXPECT_LT(stoneX, -40) << "box " << handedOver;
			}
		}
		previous = state;
	};
	const TBotResult result = PlaySubLevel(level, *subLevel, levelNo, options);
	EXPECT_EQ(handedWhileBusy, 0);
	EXPECT_GE(handedOver, 2);
	EXPECT_EQ(result.BoxesDelivered, handedOver);
}

// The later campaigns replay the same boards harder: more blocks, never fewer gem kinds or double
// tiles, and still no cell out of reach of lines.
TEST_F(BotTest, LaterPassesAreNoEasierThanTheFirst)
{
	const auto doubles = [](const std::string &text) { return std::count(text.begin(), text.end(), '$'); };
	for (int l = 0; l < Config->Level().Count(); ++l) {
		TXMLLevelType &level = Config->Level().Item(l);
		ASSERT_EQ(level.Pass().Count(), 3);
		TXMLPassType &first = level.Pass().Item(0);
		for (int p = 1; p < 3; ++p) {
			TXMLPassType &pass = level.Pass().Item(p);
			TXMLPassType &before = level.Pass().Item(p - 1);
			ASSERT_EQ(pass.Count(), first.Count());
			for (int s = 0; s < pass.Count(); ++s) {
				TXMLSubLevelType &now = pass.Item(s);
				TXMLSubLevelType &was = before.Item(s);
				const std::string where = std::to_string(l + 1) + "." + std::to_string(p) + "." + std::to_string(s + 1);
				EXPECT_GE(now.Element().Count(), was.Element().Count()) << where;
				EXPECT_GT(now.Block().Count(), was.Block().Count()) << where;
				EXPECT_GE(doubles(now.Field().Text()), doubles(was.Field().Text())) << where;
				EXPECT_TRUE(CellsOutOfReach(now.Field().Text()).empty()) << where;
			}
		}
	}
}

// The hand of each profile on a real board and site (the third pass: long enough for twenty moves): the look before every move stays in
// the profile's range (drawn anew per move for the casual player), and only the casual player now and
// then makes a move other than the best one it sees.
TEST_F(BotTest, ProfilesLookInTheirRangeAndOnlyTheCasualPlayerStrays)
{
	struct TCase {
		const char *Profile;
		double LookMin;
		double LookMax;
		bool Strays;
	};
	for (const TCase &c : {TCase{"fast", 0.5, 0.5, false}, TCase{"casual", 1.5, 3.0, true}}) {
		SCOPED_TRACE(c.Profile);
		TXMLLevelType &level = Config->Level().Item(0);
		TXMLSubLevelType &subLevel = level.Pass().Item(2).Item(0);
		SeedRandom(3);
		FrameTime = 0.01;
		TBotSite site(level, subLevel, 1);
		TBotManager manager;
		TField field(site, 0, manager);
		field.Start();
		TBotHand hand(BotProfile(c.Profile), TBotPolicy::Greedy, 3);
		std::vector<double> looks;
		int strays = 0;
		double idle = 0;
		TBotMove best;
		bool firstClicked = false;
		TCellPos first;
		const auto click = [&](const TCellPos &cell) {
			if (!firstClicked) {
				looks.push_back(idle);
				best = RankBotMoves(field).front();
				first = cell;
				firstClicked = true;
				return ClickCell(field, cell);
			}
			firstClicked = false;
			const bool same = (first == best.First && cell == best.Second) || (first == best.Second && cell == best.First);
			strays += same ? 0 : 1;
			ClickCell(field, cell);
		};
		for (int frame = 0; frame < 30000 && hand.Moves < 20 && !field.AllCleared(); ++frame) {
			field.Update();
			site.Frame();
			idle = field.State == fsIdle ? idle + FrameTime : 0;
			hand.Frame(field, FrameTime, click);
		}
		ASSERT_GE(hand.Moves, 20);
		const auto [low, high] = std::minmax_element(looks.begin(), looks.end());
		EXPECT_GE(*low, c.LookMin - 1e-9);
		EXPECT_LE(*high, c.LookMax + FrameTime + 1e-9);
		if (c.LookMax > c.LookMin) {
			EXPECT_GT(*high - *low, 0.5 * (c.LookMax - c.LookMin)) << "the look is drawn per move";
		}
		EXPECT_EQ(strays, hand.OffBestMoves);
		if (c.Strays) {
			EXPECT_GE(strays, 1);
			EXPECT_LE(strays, hand.Moves / 2);
		} else {
			EXPECT_EQ(strays, 0);
		}
		FrameTime = 0;
	}
}

using BotMoveTest = fieldtest::FieldTest;

// One tile left to wear down and a bonus standing in cleared ground: the greedy move wears the tile
// down; a bonus that clears nothing must not outrank it (the bot stalled at 99 % firing such bonuses).
TEST_F(BotMoveTest, GreedyMoveWearsDownTheLastTileRatherThanFiringABonusIntoClearedGround)
{
	TField &board = Load(fieldtest::Put(fieldtest::PairsBackground(), {{0, 0, 'a'}}));
	board.Start();
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }));
	for (int r = 0; r < 10; ++r)
		for (int col = 0; col < 10; ++col)
			board.Cell(r, col).TileLevel = r == 9 && col == 5 ? 1 : 0;
	TCellPos first;
	TCellPos second;
	ASSERT_TRUE(PickBotMove(board, TBotPolicy::Greedy, first, second));
	Click(first.Row, first.Column);
	Click(second.Row, second.Column);
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }));
	EXPECT_TRUE(board.AllCleared()) << "move (" << first.Row << "," << first.Column << ")-(" << second.Row << ","
									<< second.Column << ")";
	ASSERT_NE(board.ElementAt(0, 0), nullptr);
	EXPECT_EQ(board.ElementAt(0, 0)->Kind, ekBonus) << "the bonus was fired into cleared ground";
}

} // namespace
} // namespace vantero
