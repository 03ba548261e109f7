// The level flow under the real manager: the intro parchment, the start of play, the win, the loss,
// lives, the game over and the high scores.

#include "GameScreenTestKit.h"

#include "game/UHighScores.h"
#include "play/UBoardInput.h"
#include "play/UConstruction.h"
#include "scene/UGRollMenu.h"
#include "scene/UTip.h"
#include "scene/UTipQueue.h"

namespace vantero::gamescreentest {
namespace {

class GameScreenFlowTest : public GameScreenTest {};

TEST_F(GameScreenFlowTest, NewCampaignWaitsAtTheParchmentUntilClicked)
{
	MakeManager();
	TGameScreen &game = Campaign();
	ASSERT_TRUE(GameIsCurrent());
	EXPECT_EQ(game.EndState, esIntro);
	EXPECT_EQ(game.Shutter, shClosed);
	EXPECT_EQ(game.ParchFrame, 0);
	Frames(2);
	EXPECT_EQ(game.EndState, esIntro);
	EXPECT_EQ(game.GetBoard()->State, fsCreated);
	EXPECT_EQ(game.GetTimeBarObject().GetState(), tbEmpty);
	StartPlay();
	EXPECT_NE(game.GetBoard()->State, fsCreated);
	EXPECT_NE(game.GetTimeBarObject().GetState(), tbEmpty);
}

TEST_F(GameScreenFlowTest, DeveloperWinMovesToTheNextSublevelAndWritesTheRecord)
{
	MakeManager();
	Player().SubLevel = 3;
	TGameScreen &game = Campaign();
	StartPlay();
	Frames(1);
	Manager->WinSubLevel();
	EXPECT_EQ(game.EndState, esWon);
	ASSERT_TRUE(RunToIntro());
	EXPECT_EQ(game.SubLevel, 4);
	EXPECT_EQ(game.ParchFrame, 3);
	EXPECT_EQ(Player().SubLevel, 4);
	EXPECT_EQ(Player().Lives, 3);
}

} // namespace
} // namespace vantero::gamescreentest

namespace vantero::gamescreentest {
namespace {

class GameScreenEndTest : public GameScreenTest {};

TEST_F(GameScreenEndTest, LossCostsALifeAndTheLastLeadsThroughGameOverToTheHighScores)
{
	MakeManager();
	Player().Lives = 2;
	Player().Level = 2;
	Player().Score = 700;
	TGameScreen &game = Campaign();
	StartPlay();
	Manager->LoseSubLevel();
	EXPECT_EQ(game.EndState, esLost);
	ASSERT_TRUE(RunToIntro());
	// The record loses the life at once; the screen shows it only when play goes on.
	EXPECT_EQ(Player().Lives, 1);
	EXPECT_EQ(game.GetLives(), 2);
	EXPECT_TRUE(game.LostALife);
	StartPlay();
	EXPECT_EQ(game.GetLives(), 1);
	Manager->LoseSubLevel();
	EXPECT_EQ(game.EndState, esGameOver);
	ASSERT_TRUE(RunToIntro());
	EXPECT_TRUE(game.GameOver);
	EXPECT_EQ(game.ParchMode, 1);
	EXPECT_TRUE(game.GetPercents().LastKey().Hidden);
	ClickParch();
	ASSERT_TRUE(RunUntil([&] { return !GameIsCurrent(); }, 5));
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
	// The monument stays; the rest of the campaign starts again.
	EXPECT_EQ(Player().Level, 2);
	EXPECT_EQ(Player().SubLevel, ConfigInteger("InitialSubLevel"));
	EXPECT_EQ(Player().Score, 0);
	THighScoreRec best;
	Manager->GetHighScore(0, best);
	EXPECT_EQ(best.Name, u"tester");
	EXPECT_EQ(best.Score, 700);
}

TEST_F(GameScreenEndTest, SeventhSublevelShowsTheTrophyAndGoesOnToTheMapByItself)
{
	MakeManager();
	Player().Level = 3;
	Player().SubLevel = 7;
	TGameScreen &game = Campaign();
	StartPlay();
	Frames(2);
	Manager->WinSubLevel();
	EXPECT_FALSE(game.GetRollMenu().Enabled);
	EXPECT_FALSE(Manager->GetExitAllowed());
	ASSERT_TRUE(RunToIntro());
	EXPECT_TRUE(game.AllDone);
	EXPECT_EQ(game.ParchFrame, 7);
	EXPECT_EQ(game.GetTrophy().LastKey().SpriteName, "ui/mapscreen/trophy03");
	EXPECT_EQ(game.GetTrophy().LastKey().Scale, 1.0);
	// The trophy and its glow grow around the trophy point: their pictures are centred on it.
	for (TGWidget *figure : {&game.GetTrophy(), &game.GetTrophyGlow()}) {
		const TKey &key = figure->LastKey();
		EXPECT_EQ(key.X - key.AnchorOffsetX() + key.Width / 2.0, ConfigInteger("GameBigTrophyBigX")) << key.SpriteName;
		EXPECT_EQ(key.Y - key.AnchorOffsetY() + key.Height / 2.0, ConfigInteger("GameBigTrophyBigY")) << key.SpriteName;
	}
	// No click: after five seconds the screen fades out and the map follows.
	ASSERT_TRUE(RunUntil([&] { return !GameIsCurrent(); }, 8));
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MapWidget());
	EXPECT_EQ(Player().Level, 4);
	EXPECT_EQ(Player().SubLevel, 1);
	EXPECT_TRUE(Manager->GetExitAllowed());
}

// Leaving through the roll menu: the record stays as saved after the last finished attempt.
TEST_F(GameScreenEndTest, ExitThroughTheRollMenuKeepsTheSavedRecord)
{
	struct TCase {
		bool FreePlay;
		bool ToMap;
	};
	for (const TCase c : {TCase{false, false}, TCase{true, true}}) {
		SCOPED_TRACE(c.FreePlay);
		MakeManager();
		Player().Score = 500;
		if (c.FreePlay)
			Guarded([&] { Manager->StartFreePlay(2); });
		else
			Campaign();
		TGameScreen &game = Game();
		StartPlay();
		game.SetScore(900);
		Key(27);
		EXPECT_EQ(game.EndState, esPaused);
		Frames(1);
		TGRollMenu &menu = game.GetRollMenu();
		ASSERT_TRUE(RunUntil([&] { return menu.MenuState == MS_Open; }, 3));
		menu.ExitClick();
		menu.ExitYes();
		ASSERT_TRUE(RunUntil([&] { return !GameIsCurrent(); }, 5));
		EXPECT_EQ(Manager->GetCurrentWidget(), c.ToMap ? Manager->MapWidget() : Manager->MainMenuWidget());
		EXPECT_EQ(Player().Score, 500);
	}
}

class GameScreenPauseTest : public GameScreenTest {};

TEST_F(GameScreenPauseTest, LostFocusDropsTheParchmentAtOnceAndOpensTheMenu)
{
	MakeManager();
	TGameScreen &game = Campaign();
	StartPlay();
	Manager->PauseGame(true);
	EXPECT_EQ(game.EndState, esPaused);
	EXPECT_TRUE(game.GetBoard()->Paused);
	Frame();
	EXPECT_EQ(game.Shutter, shClosed);
	EXPECT_EQ(game.GetParch().CurrentKey.Y, ParchY);
	EXPECT_NE(game.GetRollMenu().MenuState, MS_Closed);
	// A click on the parchment resumes.
	ASSERT_TRUE(RunUntil([&] { return game.GetRollMenu().MenuState == MS_Open; }, 3));
	ClickParch();
	EXPECT_EQ(game.EndState, esPlaying);
	EXPECT_FALSE(game.GetBoard()->Paused);
	ASSERT_TRUE(RunUntil([&] { return game.Shutter == shOpen; }, 3));
}

TEST_F(GameScreenPauseTest, SpaceWhileTheParchmentFallsDoesNothing)
{
	MakeManager();
	TGameScreen &game = Campaign();
	StartPlay();
	Key(32);
	EXPECT_EQ(game.EndState, esPaused);
	EXPECT_EQ(game.Shutter, shClosing);
	Key(32);
	EXPECT_EQ(game.EndState, esPaused);
	ASSERT_TRUE(RunUntil([&] { return game.Shutter == shClosed; }, 3));
	Key(32);
	EXPECT_EQ(game.EndState, esPlaying);
	EXPECT_EQ(game.Shutter, shOpening);
}

// The time running out loses the sublevel, unless the cheat code is set.
TEST_F(GameScreenPauseTest, EmptyTimeBarLosesUnlessTheCheatIsActive)
{
	for (const bool cheat : {false, true}) {
		SCOPED_TRACE(cheat);
		pugi::xml_node root = Config->DomNode();
		const bool had = root.attribute("CheatCode");
		const std::string saved = ConfigText("CheatCode");
		pugi::xml_attribute code = had ? root.attribute("CheatCode") : root.append_attribute("CheatCode");
		code.set_value(cheat ? "zorbu" : "zorb");
		MakeManager();
		TGameScreen &game = Campaign();
		if (had)
			code.set_value(saved.c_str());
		else
			root.remove_attribute(code);
		EXPECT_EQ(game.CheatActive, cheat);
		StartPlay();
		ASSERT_TRUE(RunUntil([&] { return game.GetTimeBarObject().GetState() == tbRunning; }, 10));
		game.GetTimeBarObject().FillLevel = 0.0001;
		Frames(1);
		EXPECT_EQ(game.EndState, cheat ? esPlaying : esLost);
	}
}

} // namespace
} // namespace vantero::gamescreentest

namespace vantero::gamescreentest {
namespace {

class GameScreenTipTest : public GameScreenTest {};

// Whether any tip of the game screen is shown (and so takes clicks).
bool AnyTipVisible(TGameScreen &game)
{
	for (int i = 0; i < game.ChildCount(); ++i)
		if (auto *tip = dynamic_cast<TTip *>(&game.ChildAt(i)); tip != nullptr && tip->Visible)
			return true;
	return false;
}

// A player with tips on: tips asked for while a parchment is down (the first intro, the end of a
// won sublevel, the next intro) stay hidden, so the parchment takes the click; they show with play.
TEST_F(GameScreenTipTest, TipsWaitHiddenUnderTheParchmentAndShowWithPlay)
{
	MakeManager(u"mintaro", false);
	TGameScreen &game = Campaign();
	TTipQueue &tips = Player().GetTips();
	Frames(1);
	tips.ShowTip(9, 0, 400, 300, 0, 0, 0);
	EXPECT_FALSE(AnyTipVisible(game));
	StartPlay();
	ASSERT_TRUE(AnyTipVisible(game));
	tips.CloseAll();
	Manager->WinSubLevel();
	// The won board asks for its tips while it winds down; one closed, the next stays hidden.
	ASSERT_TRUE(RunUntil([&] { return game.Shutter == shClosed || AnyTipVisible(game); }, 30));
	if (AnyTipVisible(game))
		Click(5, 5);
	ASSERT_TRUE(RunToIntro());
	ASSERT_EQ(game.SubLevel, 2);
	tips.ShowTip(10, 0, 400, 300, 0, 0, 0);
	Frames(1);
	EXPECT_FALSE(AnyTipVisible(game));
	StartPlay();
	EXPECT_TRUE(AnyTipVisible(game));
}

// Without a controller the keyboard plays the board: the first arrow brings the cell buttons and
// focuses a cell, Enter selects, an arrow with Enter held drags the gem, and the mouse playing again
// takes the buttons away.
TEST_F(GameScreenPauseTest, TheKeyboardPlaysTheBoardUntilTheMousePlays)
{
	MakeManager();
	TGameScreen &game = Campaign();
	StartPlay();
	TField &board = *game.GetBoard();
	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }, 10));
	ASSERT_FALSE(board.GetCellButtonsShown());

	Key(KeyRight);
	ASSERT_TRUE(board.GetCellButtonsShown());
	ASSERT_NE(game.FocusedControl(), nullptr);
	EXPECT_EQ(game.FocusedControl()->Name, "btfield");
	Frames(0.5);
	EXPECT_TRUE(board.GetCellButtonsShown()) << "no controller, yet the keyboard's buttons stay";

	Key(KeyEnter);
	ASSERT_EQ(board.State, fsSelected);
	const TCellPos first = board.FirstCell;
	const int toward = first.Column < 9 ? KeyRight : KeyLeft;
	KeyHeldHandler = [](int key) { return key == KeyEnter; };
	Key(toward);
	KeyHeldHandler = nullptr;
	EXPECT_NE(board.State, fsSelected) << "the held Enter dragged the gem to its neighbour";
	EXPECT_FALSE(board.MousePressed);

	ASSERT_TRUE(RunUntil([&] { return board.State == fsIdle; }, 10));
	Click(static_cast<int>(FieldX) + 5, static_cast<int>(FieldY) + 5);
	EXPECT_FALSE(board.GetCellButtonsShown()) << "the mouse plays: the buttons go";
	Frames(0.2);
	EXPECT_FALSE(board.GetCellButtonsShown());
}

} // namespace
} // namespace vantero::gamescreentest
