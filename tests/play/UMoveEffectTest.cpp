// The walking motion: whole cycles that end exactly at the target, turns only where the facing
// changes, and no endless walk for a motion without speed.

#include "play/UMoveEffect.h"

#include "SiteTestKit.h"

#include <cmath>

namespace vantero::sitetest {
namespace {

class MoveEffectTest : public SiteTest {
protected:
	// A figure standing at (X, Y) on the worker's walk sprite at 9 frames per second.
	void Place(double x, double y, bool faceRight)
	{
		TKey &k = Figure.LastKey();
		k.SetSprite("characters/workerwalk");
		k.FrameRate = 9;
		k.X = x;
		k.Y = y;
		k.FaceRight = faceRight;
		Effect.WalkSprite = "characters/workerwalk";
		Effect.TurnSprite = "characters/workerturn";
		Effect.Speed = 36;
		Effect.StartFrames = 3;
		Effect.CycleFrames = 10;
		Effect.EndFrames = 3;
	}

	int CountTurns() const
	{
		int turns = 0;
		for (const TKey &k : Figure.Keys)
			turns += k.SpriteName == "characters/workerturn" && k.Frame == 0 ? 1 : 0;
		return turns;
	}

	TAnimation Figure;
	TMoveEffect Effect{Figure};
};

TEST_F(MoveEffectTest, WalkToPointEndsAtTheTargetWithTheAskedFacingAndTurnsOnlyWhenNeeded)
{
	struct TCase {
		double FromX;
		bool FaceRight;
		double ToX;
		double ToY;
		bool EndFacingRight;
		int Turns;
	};
	const TCase cases[] = {
		{100, true, 300, 520, true, 0},   // on its way already
		{100, true, 300, 520, false, 1},  // turns round at the end
		{100, false, 300, 480, true, 1},  // turns first
		{300, true, 100, 500, false, 1},  // walking left from facing right
		{300, false, 100, 500, true, 1},  // turns at the end only
		{300, true, 300, 500, true, 2},   // no distance: still turns to face left and back (X <= x walks left)
		{300, true, 123.4, 501.5, false, 1},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.FromX << " -> " << c.ToX);
		Figure.ClearKeys();
		Place(c.FromX, 500, c.FaceRight);
		Effect.Moved = false;
		Effect.WalkToPoint(c.EndFacingRight, c.ToX, c.ToY);
		const TKey &last = Figure.LastKey();
		EXPECT_TRUE(Effect.Moved);
		EXPECT_EQ(last.FaceRight, c.EndFacingRight);
		EXPECT_EQ(CountTurns(), c.Turns);
		if (std::abs(c.ToX - c.FromX) >= 0.01) {
			EXPECT_NEAR(last.X, c.ToX, 1e-9);
			EXPECT_NEAR(last.Y, c.ToY, 1e-9);
		}
	}
}

TEST_F(MoveEffectTest, WalkIsMadeOfWholeCyclesAndTheLastIsStretchedOrShortened)
{
	// One cycle is 10 frames at 9 fps at 36 px/s: 40 pixels.
	struct TCase {
		double Distance;
		int Cycles;
		double LastCycle;
	};
	const TCase cases[] = {
		{100, 3, 20},  // 40 + 40 + 20
		{90, 2, 50},   // 40 + 50: a last cycle under 1.5 lengths is stretched
		{110, 3, 30},
		{40, 1, 40},
		{59.9, 1, 59.9},
		{60, 2, 20},
		{5, 1, 5},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Distance);
		Figure.ClearKeys();
		Place(0, 500, true);
		Effect.Walk(c.Distance, 30);
		std::vector<double> steps;
		const int count = Figure.Keys.Count();
		for (int i = 1; i < count; ++i) {
			const TKey &a = Figure.Keys[i - 1];
			const TKey &b = Figure.Keys[i];
			if (b.X != a.X) {
				steps.push_back(b.X - a.X);
				// Each cycle plays the cycle frames once, from the first frame after the start frames.
				EXPECT_DOUBLE_EQ(a.Frame, 3);
				EXPECT_NEAR(b.Frame, 13, 1e-3);
				EXPECT_NEAR(b.Time - a.Time, 10.0 / 9, 1e-4);
			}
		}
		ASSERT_EQ(static_cast<int>(steps.size()), c.Cycles);
		EXPECT_NEAR(steps.back(), c.LastCycle, 1e-9);
		EXPECT_NEAR(Figure.LastKey().X, c.Distance, 1e-9);
		EXPECT_NEAR(Figure.LastKey().Y, 530, 1e-9);
		// Start frames, the cycles and the end frames.
		EXPECT_NEAR(Figure.LastKey().Time, (3 + 10.0 * c.Cycles + 3) / 9, 1e-3);
	}
}

TEST_F(MoveEffectTest, NoWalkBelowOneHundredthOfAPixelAndNoEndlessWalkWithoutSpeed)
{
	Place(200, 500, true);
	const int before = Figure.Keys.Count();
	Effect.Walk(0.005, 10);
	EXPECT_EQ(Figure.Keys.Count(), before);

	Effect.Speed = 0;
	Effect.Walk(80, 0);
	EXPECT_NEAR(Figure.LastKey().X, 280, 1e-9);
	Effect.CycleFrames = 0;
	Effect.Walk(20, 0);
	EXPECT_NEAR(Figure.LastKey().X, 300, 1e-9);
}

TEST_F(MoveEffectTest, TurnPlaysTheTurnSpriteOnceMirroredWhenAskedThenFlipsTheFacing)
{
	Place(200, 500, true);
	Effect.TurnMirror = true;
	Effect.Turn();
	const int count = Figure.Keys.Count();
	const TKey &start = Figure.Keys[count - 3];
	const TKey &end = Figure.Keys[count - 2];
	EXPECT_EQ(start.SpriteName, "characters/workerturn");
	EXPECT_TRUE(start.Mirror);
	EXPECT_TRUE(start.FaceRight);
	EXPECT_NEAR(end.Time - start.Time, 8.0 / 9, 1e-4);
	EXPECT_FALSE(Figure.LastKey().FaceRight);

	// Without a turn sprite (the medics) the facing just flips.
	Effect.TurnSprite.clear();
	Effect.Turn();
	EXPECT_TRUE(Figure.LastKey().FaceRight);
	EXPECT_NEAR(Figure.LastKey().Time, end.Time, 1e-9);
}

} // namespace
} // namespace vantero::sitetest
