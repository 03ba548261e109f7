// One whole monument through the real manager and game screen, as a person's clicks reach them:
// the parchment click, sublevels played by the bot whose moves become the manager's mouse presses
// on the cells, the win, the parchment, the next sublevel, the trophy and the map.

#include "GameScreenTestKit.h"

#include "play/UFieldElement.h"

namespace vantero::gamescreentest {
namespace {

class GameScreenMonumentTest : public GameScreenTest {
protected:
	// A person's click on a cell of the board.
	void ClickCellOf(const TCellPos &cell)
	{
		double x = 0;
		double y = 0;
		CellToPixel(cell.Column, cell.Row, x, y);
		Click(static_cast<int>(x) + CellSize / 2, static_cast<int>(y) + CellSize / 2);
	}

	// Plays the running sublevel with the bot's moves until it is won or lost (at most Seconds).
	bool PlayUntilEnd(double seconds)
	{
		TGameScreen &game = Game();
		double idle = 0;
		TCellPos first;
		TCellPos second;
		bool secondPending = false;
		double gap = 0;
		return RunUntil(
			[&] {
				if (game.EndState != esPlaying)
					return true;
				TField &board = *game.GetBoard();
				if (board.State == fsIdle && !secondPending) {
					idle += Step;
					if (idle >= 0.3 && PickBotMove(board, TBotPolicy::Greedy, first, second)) {
						ClickCellOf(first);
						secondPending = board.State == fsSelected;
						gap = 0.1;
						idle = 0;
					}
				} else if (board.State == fsSelected && secondPending) {
					gap -= Step;
					if (gap <= 0) {
						ClickCellOf(second);
						secondPending = false;
					}
				} else {
					idle = 0;
					secondPending = false;
				}
				return false;
			},
			seconds);
	}
};

// Sublevels 1 to 5 are played by the bot; 6 and 7 end with the developer win (the greedy bot does not
// always clear the harder last sublevels in time). No cheat: the bar runs and the workers are real.
TEST_F(GameScreenMonumentTest, OneMonumentFromTheFirstParchmentToTheMap)
{
	MakeManager();
	TGameScreen &game = Campaign();
	for (int sub = 1; sub <= 7; ++sub) {
		SCOPED_TRACE(sub);
		ASSERT_EQ(game.EndState, esIntro);
		ASSERT_EQ(game.SubLevel, sub);
		EXPECT_EQ(game.ParchFrame, sub - 1);
		StartPlay();
		if (sub <= 5) {
			ASSERT_TRUE(PlayUntilEnd(400));
			ASSERT_EQ(game.EndState, esWon) << "the bot lost sublevel " << sub;
			EXPECT_TRUE(game.GetBoard()->AllCleared());
		} else {
			Frames(1);
			Manager->WinSubLevel();
		}
		ASSERT_TRUE(RunToIntro());
		// The record moves on when the sublevel is won; a completed monument's to the next monument.
		EXPECT_EQ(Player().Level, sub < 7 ? 1 : 2);
		EXPECT_EQ(Player().SubLevel, sub < 7 ? sub + 1 : 1);
	}
	EXPECT_TRUE(game.AllDone);
	EXPECT_EQ(game.GetTrophy().LastKey().SpriteName, "ui/mapscreen/trophy01");
	ClickParch();
	ASSERT_TRUE(RunUntil([&] { return !GameIsCurrent(); }, 3));
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MapWidget());
	EXPECT_EQ(Player().Level, 2);
	EXPECT_EQ(Player().SubLevel, 1);
	EXPECT_GT(Player().Years[0][0], 0);
	EXPECT_GT(Player().Score, 0);
}

} // namespace
} // namespace vantero::gamescreentest
