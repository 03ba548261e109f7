// The screen bot on the real game screen under the real manager: it clicks the parchment, plays the
// board through the manager's mouse operations, and records each attempt as the level flow ends it.

#include "GameScreenTestKit.h"

#include "tools/botkit/UScreenBot.h"

namespace vantero::gamescreentest {
namespace {

class ScreenBotTest : public GameScreenTest {
protected:
	// Sets a sublevel's TimeLimit for the test and gives the shipped value back afterwards.
	struct TLimitForTest {
		TLimitForTest(TXMLSubLevelType &SubLevel, int Seconds) : SubLevel(SubLevel), Saved(SubLevel.TimeLimit())
		{
			SubLevel.SetTimeLimit(Seconds);
		}
		~TLimitForTest() { SubLevel.SetTimeLimit(Saved); }
		TXMLSubLevelType &SubLevel;
		const int Saved;
	};
};

// An attempt lost on time costs a life and the same sublevel comes back behind the parchment; the
// retry is won by the bot's clicks, and the next sublevel's parchment follows. The bar's record of
// each attempt: all of a short limit for the loss, part of the shipped one for the win.
TEST_F(ScreenBotTest, LosesOnTimeThenWinsTheRetryAndReachesTheNextParchment)
{
	MakeManager();
	TGameScreen &game = Campaign();
	ASSERT_EQ(game.Level, 1);
	ASSERT_EQ(game.SubLevel, 1);
	const int lives = Player().Lives;
	TXMLSubLevelType &subLevel = Config->Level().Item(0).Pass().Item(0).Item(0);
	const int shipped = subLevel.TimeLimit();
	TScreenBot bot(*Manager, BotProfile("fast"), TBotPolicy::Greedy, 5, Step);
	bot.Guard = [this](const std::function<void()> &action) { Guarded(action); };
	{
		const TLimitForTest shortLimit(subLevel, 4);
		ASSERT_TRUE(bot.PlayOneAttempt(60));
		ASSERT_EQ(bot.Attempts.size(), 1u);
		const TScreenAttempt &lost = bot.Attempts[0];
		EXPECT_FALSE(lost.Won);
		EXPECT_FALSE(lost.WorkersGone);
		EXPECT_FALSE(lost.GameOver);
		EXPECT_EQ(lost.TimeLimit, 4);
		EXPECT_NEAR(lost.BarSeconds, 4, 1e-6);
		EXPECT_EQ(bot.ParchClicks, 1);
		// Back behind the parchment before the limit is given back.
		ASSERT_TRUE(bot.RunUntil([&] { return game.EndState == esIntro && game.Shutter == shClosed; }, 60));
	}
	EXPECT_EQ(Player().Lives, lives - 1);
	ASSERT_TRUE(bot.PlayOneAttempt(shipped + 30));
	ASSERT_EQ(bot.Attempts.size(), 2u);
	const TScreenAttempt &won = bot.Attempts[1];
	EXPECT_TRUE(won.Won);
	EXPECT_EQ(won.Level, 1);
	EXPECT_EQ(won.Pass, 0);
	EXPECT_EQ(won.SubLevel, 1);
	EXPECT_GT(won.BarSeconds, 10);
	EXPECT_LT(won.BarSeconds, shipped);
	EXPECT_GT(won.Moves, 5);
	EXPECT_DOUBLE_EQ(won.ClearedFraction, 1);
	EXPECT_EQ(bot.ParchClicks, 2);
	ASSERT_TRUE(bot.RunUntil([&] { return game.EndState == esIntro && game.Shutter == shClosed; }, 60));
	EXPECT_EQ(game.SubLevel, 2);
	EXPECT_EQ(Player().SubLevel, 2);
}

} // namespace
} // namespace vantero::gamescreentest
