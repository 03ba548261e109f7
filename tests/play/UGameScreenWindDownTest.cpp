// The end of an attempt under the real manager: the wind-down behind the parchment (a figure that
// does not leave, a click while the parchment comes down), the win that waits for a box on its way
// down, and the tip that holds play still.

#include "GameScreenTestKit.h"

#include "play/UFieldElement.h"
#include "play/UTimeBar.h"
#include "scene/UGDialog.h"
#include "scene/UGRollMenu.h"
#include "scene/UTip.h"
#include "scene/UTipQueue.h"

namespace vantero::gamescreentest {
namespace {

// A visitor of the site that never leaves nor bursts (as a figure stuck on its way would).
class TStuckFigure : public IAmbientFigure {
public:
	void Arrive() override {}
	void ExplodeAfter(double) override {}
	bool IsDone() override { return false; }
};

class GameScreenWindDownTest : public GameScreenTest {};

// Whether a tip of the game screen is shown.
bool TipShown(TGameScreen &game)
{
	for (int i = 0; i < game.ChildCount(); ++i)
		if (auto *tip = dynamic_cast<TTip *>(&game.ChildAt(i)); tip != nullptr && tip->Visible)
			return true;
	return false;
}

// A won or lost attempt whose site keeps a figure: the parchment still comes down and the flow goes
// on. A click, Escape or Space while the attempt winds down is not kept: the next intro parchment
// waits for its own click.
TEST_F(GameScreenWindDownTest, InputDuringTheWindDownDoesNotSkipTheNextIntro)
{
	struct TCase {
		bool Win;
		int EarlyInput; // 0 none, else a key, or 1 for a click on the parchment
		int NextSubLevel;
		int NextLives;
	};
	for (const TCase c : {TCase{true, 1, 2, 3}, TCase{false, 1, 1, 2}, TCase{true, 0, 2, 3}, TCase{true, KeyEscape, 2, 3},
			 TCase{false, KeySpace, 1, 2}}) {
		SCOPED_TRACE(testing::Message() << "win " << c.Win << " input " << c.EarlyInput);
		AmbientCastMaker = [](IGameScreen &) {
			TAmbientCast cast;
			cast.Girl = std::make_unique<TStuckFigure>();
			return cast;
		};
		// Each case from a new player.
		FreshStore();
		TGameScreen &game = Campaign();
		PlayAndDecide(c.Win, 0.5);
		ASSERT_TRUE(RunUntil([&] { return game.Shutter == shClosed; }, 10));
		ASSERT_FALSE(game.AllFiguresGone());
		ASSERT_NE(game.EndState, esIntro);
		if (c.EarlyInput == 1)
			ClickParch();
		else if (c.EarlyInput != 0)
			Key(c.EarlyInput);
		// The figure that stays holds the game a few seconds at most.
		ASSERT_TRUE(RunUntil([&] { return game.EndState == esIntro || game.EndState == esPlaying; }, 8));
		EXPECT_EQ(game.SubLevel, c.NextSubLevel);
		Frames(3);
		EXPECT_EQ(game.EndState, esIntro) << "the next intro parchment waits for the player";
		StartPlay();
		EXPECT_EQ(game.GetLives(), c.NextLives);
	}
}

// All tiles cleared while the sublevel's box still stands higher up: no win until the box is in the
// bottom row (from where the board pushes it onto the conveyor).
TEST_F(GameScreenWindDownTest, WinWaitsForTheBoxOnItsWayDown)
{
	MakeManager();
	TGameScreen &game = Campaign();
	ASSERT_EQ(game.GetSubLevel().Block().Count(), 1);
	StartPlay();
	TField &board = *game.GetBoard();
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle && board.IsSettled(); }, 20));
	int bottom = -1;
	for (int r = 0; r < 10; ++r)
		for (int c = 0; c < 10; ++c)
			if (!board.Cell(r, c).Hole) {
				board.Cell(r, c).TileLevel = 0;
				bottom = r;
			}
	int column = -1;
	for (int c = 0; c < 10 && column < 0; ++c)
		if (!board.Cell(bottom, c).Hole && !board.Cell(bottom - 4, c).Hole)
			column = c;
	ASSERT_GE(column, 0);
	const int high = bottom - 4;
	Guarded([&] { board.Cell(high, column).Element = TElement::CreateBox(1, column, high); });
	ASSERT_TRUE(board.AllCleared());
	Frames(1);
	EXPECT_EQ(game.EndState, esPlaying);
	// The box lands in the bottom row.
	std::swap(board.Cell(high, column).Element, board.Cell(bottom, column).Element);
	ASSERT_EQ(board.BoxesInBottomRow(), 1);
	Frames(0.1);
	EXPECT_EQ(game.EndState, esWon);
}

// A tip shown during play holds every game object and the time bar until it is closed, also when the
// game loses the focus and play resumes with the tip still waiting.
TEST_F(GameScreenWindDownTest, TipHoldsPlayUntilClosedAcrossThePause)
{
	MakeManager(u"tester", false);
	TGameScreen &game = Campaign();
	StartPlay();
	ASSERT_TRUE(RunUntil([&] { return game.GetTimeBarObject().GetState() == tbRunning; }, 10));
	Player().GetTips().ShowTip(9, 0, 400, 300, 0, 0, 0);
	ASSERT_TRUE(TipShown(game));
	const auto stillFor = [&](double seconds) {
		const double before = game.GetTimeBarObject().FillLevel;
		Frames(seconds);
		return game.GetTimeBarObject().FillLevel == before && game.GetBoard()->Paused &&
			game.GetTimeBarObject().IsPaused();
	};
	EXPECT_TRUE(stillFor(1));
	// The focus lost, then play resumed through the parchment: the tip comes back and still holds play.
	Manager->PauseGame(true);
	ASSERT_EQ(game.EndState, esPaused);
	ASSERT_FALSE(TipShown(game));
	ASSERT_TRUE(RunUntil([&] { return game.GetRollMenu().MenuState == MS_Open && game.Shutter == shClosed; }, 3));
	ClickParch();
	ASSERT_EQ(game.EndState, esPlaying);
	ASSERT_TRUE(RunUntil([&] { return game.Shutter == shOpen; }, 3));
	ASSERT_TRUE(TipShown(game));
	EXPECT_TRUE(stillFor(1));
	// A press that no widget takes closes the tip and play goes on.
	Click(5, 5);
	EXPECT_FALSE(TipShown(game));
	EXPECT_FALSE(stillFor(1));
}

} // namespace
} // namespace vantero::gamescreentest
