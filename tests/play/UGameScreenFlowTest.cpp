// The level flow under the real manager: the intro parchment, the start of play, the win, the loss,
// lives, the game over and the high scores.

#include "GameScreenTestKit.h"

#include "play/UConstruction.h"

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
