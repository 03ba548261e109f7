// The message roll: its phases and timing, held messages, exclusive messages, a message replacing
// another, hiding and pausing.

#include "scenery/UMessageRoll.h"

#include "SceneryTestKit.h"

namespace vantero::scenerytest {
namespace {

class MessageRollTest : public SceneryTest {
protected:
	// Updates the roll once per frame for Seconds.
	void Frames(double seconds)
	{
		const int frames = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < frames; ++i)
			Roll.Update();
	}
	// Updates until the roll is back in phase 0; the seconds it took (-1 when it did not within Limit).
	double UntilIdle(double limit = 30)
	{
		for (int i = 0; i * FrameTime < limit; ++i) {
			if (Roll.GetPhase() == rpIdle)
				return i * FrameTime;
			Roll.Update();
		}
		return -1;
	}

	TMessageRoll Roll;
};

TEST_F(MessageRollTest, SlidesInUnrollsShowsTheMessageTwoAndAHalfSecondsRollsUpAndSlidesOut)
{
	Roll.Update();
	EXPECT_TRUE(animtest::DrawLog().empty()); // idle: nothing drawn
	Roll.Show(1, false, false);
	EXPECT_EQ(Roll.GetPhase(), rpUnrolling);
	Frames(0.31);
	// Slid in from beyond the left edge to x 10, still rolled up (frame 0).
	std::vector<animtest::TDrawCall> roll = Draws("stuff/msgrollani");
	ASSERT_FALSE(roll.empty());
	EXPECT_NEAR(roll.front().X, -260, 10);
	EXPECT_NEAR(roll.back().X, 10, 1);
	EXPECT_EQ(roll.back().Y, 200);
	EXPECT_EQ(roll.back().Frame, 0);
	EXPECT_TRUE(Draws("stuff/msghurry").empty());
	Frames(0.31);
	EXPECT_EQ(Roll.GetPhase(), rpShowing);
	EXPECT_EQ(Draws("stuff/msgrollani").back().Frame, 7); // unrolled
	Frames(1);
	const std::vector<animtest::TDrawCall> message = Draws("stuff/msghurry");
	ASSERT_FALSE(message.empty());
	EXPECT_EQ(message.back().X, 10);
	EXPECT_EQ(message.back().Y, 200);
	EXPECT_GT(message.back().Frame, 0); // it animates
	Frames(1.45);
	EXPECT_EQ(Roll.GetPhase(), rpShowing);
	Frames(0.1);
	EXPECT_EQ(Roll.GetPhase(), rpRollingUp);
	const double out = UntilIdle();
	EXPECT_GT(out, 0.55);
	EXPECT_LT(out, 0.7);
	animtest::DrawLog().clear();
	Frames(0.5);
	EXPECT_TRUE(animtest::DrawLog().empty());
}

TEST_F(MessageRollTest, AHeldMessageStaysUntilHiddenAndAnExclusiveOneIsNotReplaced)
{
	struct TCase {
		const char *Name;
		bool Hold;
		bool Exclusive;
		bool Replaced; // a later Show takes its place
		bool Stays;	   // still showing after 20 seconds
	};
	const TCase cases[] = {
		{"plain", false, false, true, false},
		{"held", true, false, true, true},
		{"exclusive", false, true, false, false},
		{"held exclusive", true, true, false, true},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		Roll.Hide();
		Roll.Show(5, c.Hold, c.Exclusive);
		Frames(1);
		Roll.Show(2, false, false);
		EXPECT_EQ(Roll.GetNumber(), c.Replaced ? 2 : 5);
		if (c.Replaced)
			continue;
		Frames(20);
		EXPECT_EQ(Roll.GetPhase(), c.Stays ? rpShowing : rpIdle);
		if (c.Stays) {
			animtest::DrawLog().clear();
			Frames(0.1);
			EXPECT_FALSE(Draws("stuff/msgsecret").empty());
		}
	}
	// Held, not exclusive: stays (animating) until hidden.
	Roll.Hide();
	Roll.Show(3, true, false);
	Frames(20);
	EXPECT_EQ(Roll.GetPhase(), rpShowing);
	Roll.Hide();
	EXPECT_EQ(Roll.GetPhase(), rpIdle);
	animtest::DrawLog().clear();
	Frames(0.5);
	EXPECT_TRUE(animtest::DrawLog().empty());
	// Once the exclusive message is gone, the next one shows.
	Roll.Show(5, false, true);
	EXPECT_GT(UntilIdle(), 0);
	Roll.Show(1, false, false);
	EXPECT_EQ(Roll.GetNumber(), 1);
}

TEST_F(MessageRollTest, AMessageThatReplacesAHeldOneRollsAwayInItsTurn)
{
	// The held message loops; the one that takes its place must not inherit that loop.
	Roll.Show(3, true, false);
	Frames(2);
	ASSERT_EQ(Roll.GetPhase(), rpShowing);
	Roll.Show(2, false, false);
	EXPECT_EQ(Roll.GetPhase(), rpUnrolling);
	const double gone = UntilIdle();
	EXPECT_GT(gone, 3);
	EXPECT_LT(gone, 4);
}

TEST_F(MessageRollTest, APausedRollStandsStill)
{
	Roll.Show(0, false, false);
	Frames(1);
	Roll.SetPaused(true);
	Frames(10);
	EXPECT_EQ(Roll.GetPhase(), rpShowing);
	Roll.SetPaused(false);
	EXPECT_GT(UntilIdle(), 1.5);
}

} // namespace
} // namespace vantero::scenerytest
