// Bricks: the throw onto the ground line, settling and waiting for a worker, cracking, crumbling of
// useless bricks, reservation by a worker.

#include "SiteTestKit.h"

#include "play/UBrick.h"

#include <cmath>

namespace vantero::sitetest {
namespace {

class BrickTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		// Each brick in these tests reads its life time from these root keys, so a lying brick
		// waits between 2 and under 3 seconds before it cracks.
		UseDocument("BrickMinLifeTime=\"2\" BrickMaxLifeTime=\"3\"", "");
		// Set after the document loads; the throw test expects every landing Y within 492 to under
		// 508 around this line.
		BrickAverageY = 500;
	}
	// Renders only this brick, one fixed frame of 0.01 s at a time, and stops as soon as it
	// reaches the state; false if Seconds run out first (10 s is 1000 frames).
	bool RunTo(TBrick &brick, uint8_t state, double seconds = 10)
	{
		return RunUntil([&] { return brick.GetState() == state; }, {&brick}, seconds);
	}
};

TEST_F(BrickTest, ThrowArcsOntoTheGroundLineSpinningSlower)
{
	// Forty throws cover the spread of variant, direction and landing, and the seed fixed in SetUp
	// makes that spread the same on every run.
	for (int i = 0; i < 40; ++i) {
		TBrick brick(Screen, 400, 300, true);
		const TKeyCollection &keys = brick.Keys;
		ASSERT_GE(keys.Count(), 3);
		EXPECT_EQ(keys[0].X, 400);
		EXPECT_EQ(keys[0].Y, 300);
		EXPECT_EQ(keys[0].Align, 4);
		EXPECT_EQ(keys[0].SpriteName, "bricks/brickroll0" + std::to_string(brick.GetVariant()));
		const TKey &landing = keys[keys.Count() - 1];
		EXPECT_GE(landing.Y, 492);
		EXPECT_LT(landing.Y, 508);
		// The brick rises above the board position before it falls.
		EXPECT_LT(keys[2].Y, 300);
		const double vx = keys[2].X - keys[1].X;
		// The horizontal step per key is either rightwards, 2.2 to under 3, or leftwards, -2.4 to
		// -1.76; the 1e-9 slack keeps the exact bounds inside.
		EXPECT_TRUE((vx >= 2.2 && vx < 3) || (vx > -2.4 - 1e-9 && vx <= -1.76 + 1e-9)) << vx;
		// The frame advance per key starts at 2 and drops by 0.1 each key to a floor of 0.2: 2,
		// 1.9, 1.8 and so on, reaching 0.2 on the nineteenth step and staying there.
		double step = 2;
		for (int k = 2; k < keys.Count(); ++k) {
			EXPECT_NEAR(keys[k].Time - keys[k - 1].Time, 0.04, 1e-9);
			EXPECT_NEAR(keys[k].X - keys[k - 1].X, vx, 1e-9);
			EXPECT_NEAR(keys[k].Frame - keys[k - 1].Frame, step, 1e-9) << k;
			step = std::max(step - 0.1, 0.2);
		}
		// The shadow appears only where and when the brick lands.
		ASSERT_NE(brick.GetShadow(), nullptr);
		const TKey &shadow = brick.GetShadow()->LastKey();
		EXPECT_EQ(shadow.Time, landing.Time);
		EXPECT_EQ(shadow.X, landing.X);
		// The shadow sits one pixel below the landing point at half opacity.
		EXPECT_EQ(shadow.Y, landing.Y + 1);
		EXPECT_EQ(shadow.Alpha, 127);
		EXPECT_TRUE(brick.GetShadow()->GetCurrent().Hidden);
	}
}

TEST_F(BrickTest, UsefulBrickSettlesWaitsItsLifeTimeAndCracks)
{
	TBrick brick(Screen, 400, 300, true);
	EXPECT_EQ(brick.GetState(), bsRolling);
	ASSERT_TRUE(RunTo(brick, bsSettling));
	EXPECT_EQ(brick.LastKey().SpriteName, "bricks/brickfall" + TwoDigits(brick.GetVariant()));
	EXPECT_GE(brick.GetLifeTime(), 2);
	EXPECT_LT(brick.GetLifeTime(), 3);
	const double life = brick.GetLifeTime();
	EXPECT_FALSE(brick.GetShadow()->GetCurrent().Hidden);
	// 0.7 s leaves room for the six settling frames, which take 0.6 s.
	ASSERT_TRUE(RunTo(brick, bsLying, 0.7)); // six frames at 10 per second
	EXPECT_EQ(brick.GetCurrent().FrameIndex(), 5); // lies on the last frame
	// The 0.1 s margin absorbs frame rounding of the drawn life time.
	ASSERT_TRUE(RunTo(brick, bsCracking, life + 0.1));
	EXPECT_FALSE(brick.IsNotCracking());
	EXPECT_EQ(brick.LastKey().SpriteName, "bricks/brickcrack" + TwoDigits(brick.GetVariant()));
	// Eight cracking frames at 10 per second take 0.8 s.
	ASSERT_TRUE(RunTo(brick, bsGone, 0.9));
	// A few more frames after bsGone are needed before the hidden picture shows in the current
	// key.
	Run(0.05, {&brick});
	EXPECT_TRUE(brick.GetCurrent().Hidden);
	EXPECT_TRUE(brick.IsNotCracking());
}

TEST_F(BrickTest, PausedLyingBrickKeepsItsLifeTime)
{
	TBrick brick(Screen, 400, 300, true);
	ASSERT_TRUE(RunTo(brick, bsLying));
	const double life = brick.GetLifeTime();
	brick.SetPaused(true);
	EXPECT_TRUE(brick.GetShadow()->GetPaused());
	// Five seconds is longer than the largest life time of 3, so only the pause keeps the brick
	// lying.
	Run(5, {&brick});
	EXPECT_EQ(brick.GetState(), bsLying);
	EXPECT_EQ(brick.GetLifeTime(), life);
}

TEST_F(BrickTest, UselessBrickCrumblesWhereItLandsWithoutShadow)
{
	TBrick brick(Screen, 400, 300, false);
	EXPECT_FALSE(brick.IsUseful());
	EXPECT_EQ(brick.GetShadow(), nullptr);
	const double landingX = brick.LastKey().X;
	ASSERT_TRUE(RunTo(brick, bsCrumbling));
	EXPECT_EQ(brick.LastKey().SpriteName, "bricks/brickcrack" + TwoDigits(brick.GetVariant()));
	EXPECT_TRUE(brick.IsNotCracking());
	ASSERT_TRUE(RunTo(brick, bsGone, 0.9));
	// A crumbling brick breaks up in place: its X never leaves the landing point.
	EXPECT_EQ(brick.GetCurrent().X, landingX);
}

TEST_F(BrickTest, OnlyALyingBrickCanBeReservedAndOnlyOnce)
{
	struct TCase {
		const char *Name;
		uint8_t State;
		bool Cracked;
		bool Succeeds;
	};
	// The cracking case first runs to bsLying and is then cracked, so the reservation meets
	// bsCracking.
	const TCase cases[] = {
		{"rolling", bsRolling, false, false},
		{"settling", bsSettling, false, false},
		{"lying", bsLying, false, true},
		{"cracking", bsLying, true, false},
	};
	for (const TCase &c : cases) {
		TBrick brick(Screen, 400, 300, true);
		ASSERT_TRUE(RunTo(brick, c.State)) << c.Name;
		if (c.Cracked)
			brick.Crack(0);
		if (!c.Succeeds) {
			EXPECT_THROW(brick.AssignToWorker(), EGameError) << c.Name;
			continue;
		}
		brick.AssignToWorker();
		EXPECT_EQ(brick.GetState(), bsAssigned);
		try {
			brick.AssignToWorker();
			ADD_FAILURE() << "second reservation accepted";
		} catch (const EGameError &error) {
			EXPECT_STREQ(error.what(), "AssignToWorker failed");
		}
		// A reserved brick does not run out of time; the worker takes it.
		Run(4, {&brick});
		EXPECT_EQ(brick.GetState(), bsAssigned);
		brick.Remove();
		EXPECT_EQ(brick.GetState(), bsGone);
		brick.Crack(0); // nothing once gone
		EXPECT_EQ(brick.GetState(), bsGone);
	}
}

TEST_F(BrickTest, CrackKeepsTheShadowForTheDelayThenFadesIt)
{
	TBrick brick(Screen, 400, 300, true);
	ASSERT_TRUE(RunTo(brick, bsLying));
	brick.Crack(0.5);
	TAnimation &shadow = *brick.GetShadow();
	// At 0.45 s the 0.5 s delay has not passed, so the shadow is still at 127; by 0.65 s it is
	// fading.
	Run(0.45, {&brick});
	EXPECT_EQ(shadow.GetCurrent().Alpha, 127);
	Run(0.2, {&brick});
	EXPECT_GT(shadow.GetCurrent().Alpha, 0);
	EXPECT_LT(shadow.GetCurrent().Alpha, 127);
	// A brick cracked while still in the air cracks once it has landed.
	TBrick flying(Screen, 400, 300, true);
	const double landing = flying.LastKey().Time;
	// The state changes at once, but the rolling picture stays until the landing time.
	flying.Crack(0);
	EXPECT_EQ(flying.GetState(), bsCracking);
	Run(landing - 0.05, {&flying});
	EXPECT_EQ(flying.GetState(), bsCracking);
	EXPECT_EQ(flying.GetCurrent().SpriteName, "bricks/brickroll0" + std::to_string(flying.GetVariant()));
	ASSERT_TRUE(RunTo(flying, bsGone, 1));
}

TEST_F(BrickTest, CrackingAgainDoesNotReplayTheBreakUp)
{
	// The end of a sublevel cracks every brick, also those already breaking up: their picture plays once.
	for (const bool useful : {true, false}) {
		TBrick brick(Screen, 400, 300, useful);
		// Useless bricks reach bsCrumbling on their own; useful ones are cracked here, so the
		// Crack(1) below hits a brick that is already breaking up.
		ASSERT_TRUE(RunTo(brick, useful ? bsLying : bsCrumbling)) << useful;
		if (useful)
			brick.Crack(0);
		brick.Crack(1);
		EXPECT_EQ(brick.GetState(), bsCracking) << useful;
		EXPECT_FALSE(brick.IsNotCracking());
		// Eight frames at 10 per second.
		EXPECT_TRUE(RunTo(brick, bsGone, 0.85)) << useful;
	}
}

TEST_F(BrickTest, MissingPicturesDoNotBreakTheBrick)
{
	// With the pool empty, every sequence lookup finds no picture, yet the states must still
	// advance by time alone.
	Pool.Clear();
	TBrick useful(Screen, 400, 300, true);
	TBrick useless(Screen, 400, 300, false);
	EXPECT_TRUE(RunTo(useful, bsLying));
	EXPECT_TRUE(RunTo(useless, bsGone));
	useful.Crack(0);
	EXPECT_TRUE(RunTo(useful, bsGone));
}

} // namespace
} // namespace vantero::sitetest
