// The shown score follows the score at 100, 500 or 5000 points a second; counted points earn lives up
// to the maximum; the life indicator's pictures and timing; the developer life change.

#include "SiteTestKit.h"

#include "play/ULives.h"
#include "play/UScoreCounter.h"

#include <cmath>

namespace vantero::sitetest {
namespace {

// Drives TScoreCounter and TLives frame by frame through Count, which turns seconds into a rounded
// number of CountScore calls, then checks the shown score, the life points, the lives and the
// "fx/life up" sounds. The fixture's document grants a life per 5000 points up to five lives and
// places the life indicator at 228, 476. Counter and Lives persist across the cases of a loop, so
// each case resets the fields it depends on first.
class ScoreCounterTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		UseDocument("PointsForLife=\"5000\" MaxLifeCount=\"5\"", "");
		LifeX = 228;
		LifeY = 476;
	}

	// Counts frame by frame for Seconds.
	void Count(double seconds)
	{
		// Rounding to the nearest frame rather than truncating keeps a quotient that lands a hair
		// below a whole number from losing a frame.
		const int frames = static_cast<int>(std::lround(seconds / FrameTime));
		for (int i = 0; i < frames; ++i)
			Counter.CountScore(Lives);
	}

	TScoreCounter Counter;
	TLives Lives;
};

TEST_F(ScoreCounterTest, AJumpOf2000IsCountedFastThenSlowerAndTheLastHundredTakesASecond)
{
	Lives.Lives = 3;
	Counter.Score = 2000;
	// At 5000/s while 500 or more are left (1550 in 0.31 s), at 500/s while 100 or more are left
	// (1905 after 0.71 s more), the rest at 100/s (0.95 s).
	struct TCase {
		double At;
		double Shown;
	};
	double elapsed = 0;
	for (const TCase &c : {TCase{0.1, 500}, TCase{0.31, 1550}, TCase{0.71, 1750}, TCase{1.02, 1905},
			 TCase{1.52, 1955}, TCase{1.96, 1999}, TCase{1.97, 2000}}) {
		// Each case counts only the time since the previous case, so case times are cumulative:
		// the 1.02 case runs 0.31 s after the 0.71 one.
		Count(c.At - elapsed);
		elapsed = c.At;
		EXPECT_NEAR(Counter.DisplayedScore, c.Shown, 1e-6) << "at " << c.At;
	}
	EXPECT_DOUBLE_EQ(Counter.DisplayedScore, 2000);
	// Life points grow by exactly the points counted, the same 2000 the display reached.
	EXPECT_NEAR(Counter.LifePoints, 2000, 1e-6);

	// Down as well, and never past the score.
	Counter.Score = 1990;
	Count(0.05);
	EXPECT_NEAR(Counter.DisplayedScore, 1995, 1e-6);
	Count(1);
	EXPECT_DOUBLE_EQ(Counter.DisplayedScore, 1990);
}

TEST_F(ScoreCounterTest, CountedPointsEarnLivesUpToTheMaximumAndThenAreSpent)
{
	struct TCase {
		int LivesBefore;
		double Points;
		int LivesAfter;
		int LifeUps;
		double LifePointsAfter;
	};
	// Traced: 3 lives and 12000 points earn two lives (10000 spent) to reach the maximum of 5,
	// leaving 2000; at 5 lives the same points earn none yet still leave 2000; exactly 5000 earns
	// nothing, while 5001 earns one life and leaves 1.
	for (const TCase &c : {TCase{3, 12000, 5, 2, 2000}, TCase{5, 12000, 5, 0, 2000}, TCase{1, 5000, 1, 0, 5000},
			 TCase{1, 5001, 2, 1, 1}}) {
		SCOPED_TRACE(c.Points);
		// Reset so the previous case's life points do not carry over.
		Counter = {};
		Lives.Lives = c.LivesBefore;
		Lives.ShownLives = c.LivesBefore;
		Sound->Played.clear();
		Counter.Score = c.Points;
		Count(5);
		EXPECT_EQ(Lives.Lives, c.LivesAfter);
		EXPECT_EQ(Sound->Count("fx/life up"), c.LifeUps);
		EXPECT_NEAR(Counter.LifePoints, c.LifePointsAfter, 1e-6);
		EXPECT_EQ(Lives.ShownLives, c.LivesAfter);
	}
}

TEST_F(ScoreCounterTest, LifeNumberTurnsFromTheOldPictureToTheNewOneAndStays)
{
	Lives.Lives = 2;
	// Without animation the number is a still picture at frame 17 of the appear sprite, at the
	// fixture's LifeX and LifeY.
	Lives.ShowLives(false);
	TKey &still = Lives.Number->GetCurrent();
	EXPECT_EQ(still.SpriteName, "stuff/life01Appear");
	EXPECT_DOUBLE_EQ(still.Frame, 17);
	EXPECT_EQ(still.X, 228);
	EXPECT_EQ(still.Y, 476);

	Lives.Lives = 3;
	Lives.ShowLives(true);
	EXPECT_EQ(Lives.ShownLives, 3);
	struct TCase {
		double At;
		const char *Number;
		double NumberFrame;
		double IconFrame;
	};
	double elapsed = 0;
	for (const TCase &c : {TCase{0.18, "stuff/life01Disappear", 8.5, 8.75}, TCase{0.54, "stuff/life02Appear", 8.5, 26.25},
			 TCase{1.0, "stuff/life02Appear", 17, 0}}) {
		// One Draw per FrameTime until the cumulative time reaches the case; the 1e-9 margin stops
		// accumulated rounding from adding an extra frame.
		for (; elapsed < c.At - 1e-9; elapsed += FrameTime)
			Lives.Draw();
		SCOPED_TRACE(c.At);
		const TKey &number = Lives.Number->GetCurrent();
		EXPECT_EQ(number.SpriteName, c.Number);
		EXPECT_NEAR(number.Frame, c.NumberFrame, 1e-6);
		const TKey &icon = Lives.Icon->GetCurrent();
		EXPECT_EQ(icon.SpriteName, "stuff/life");
		EXPECT_NEAR(icon.Frame, c.IconFrame, 1e-6);
	}
}

TEST_F(ScoreCounterTest, DeveloperLifeChangeStaysBetweenOneAndSix)
{
	struct TCase {
		int Before;
		bool More;
		int After;
		int LifeUps;
	};
	// The developer change reaches six, one more than the document's MaxLifeCount of 5, plays the
	// life-up sound only when a life is really added, and never goes below one.
	for (const TCase &c : {TCase{5, true, 6, 1}, TCase{6, true, 6, 0}, TCase{2, false, 1, 0}, TCase{1, false, 1, 0}}) {
		Sound->Played.clear();
		Lives.Lives = c.Before;
		Lives.ShownLives = c.Before;
		Lives.AddOrRemoveLife(c.More);
		EXPECT_EQ(Lives.Lives, c.After) << c.Before << " " << c.More;
		EXPECT_EQ(Sound->Count("fx/life up"), c.LifeUps);
	}
}

} // namespace
} // namespace vantero::sitetest
