// The mechanic: wandering inside his range, walking to a box and pushing it to the push bound.

#include "SiteTestKit.h"
#include "play/UMechanic.h"

namespace vantero::sitetest {
namespace {

class MechanicTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		LeftBound = 300;
		RightBound = 700;
		MechanicY = 470;
		UseDocument("LeftPuhBlockBound=\"420\"", "");
	}
};

TEST_F(MechanicTest, StartsFreeAtTheLeftBoundAndWandersInsideHisRange)
{
	TMechanic mechanic;
	EXPECT_EQ(mechanic.GetState(), msFree);
	EXPECT_DOUBLE_EQ(mechanic.LastKey().X, 300);
	EXPECT_DOUBLE_EQ(mechanic.LastKey().Y, 470);
	EXPECT_EQ(mechanic.LastKey().Align, 4);
	EXPECT_EQ(mechanic.LastKey().SpriteName, "characters/servicewalk");

	// Over ten minutes of errands he never leaves [LeftBound, RightBound] and is free between errands.
	int errands = 0;
	double minX = 1e9;
	double maxX = -1e9;
	for (int frame = 0; frame < 60000; ++frame) {
		if (mechanic.GetState() == msFree)
			++errands;
		mechanic.Render();
		minX = std::min(minX, mechanic.GetCurrent().X);
		maxX = std::max(maxX, mechanic.GetCurrent().X);
		ASSERT_EQ(mechanic.GetCurrent().Y, 470);
	}
	EXPECT_GT(errands, 20);
	EXPECT_GE(minX, 300 - 1e-6);
	EXPECT_LE(maxX, 700 + 1e-6);
	EXPECT_LT(minX, 320);
	EXPECT_GT(maxX, 650);
}

TEST_F(MechanicTest, GoesToABlockAndWaitsThereForTheConveyor)
{
	TMechanic mechanic;
	mechanic.Render();
	mechanic.GoTo(500);
	EXPECT_EQ(mechanic.GetState(), msGoingToBlock);
	// He stands half his picture (40 px) right of the block, facing left.
	EXPECT_DOUBLE_EQ(mechanic.LastKey().X, 520);
	EXPECT_FALSE(mechanic.LastKey().FaceRight);
	Run(60, {&mechanic});
	EXPECT_TRUE(mechanic.IsFinished());
	EXPECT_EQ(mechanic.GetState(), msGoingToBlock);
}

TEST_F(MechanicTest, PushesInStrokesOfTenPixelsUntilThePushBound)
{
	struct TCase {
		double StartX;
		int Strokes;
	};
	// Bound 420: from 520 ten strokes, from 425 one, from 420 or left of it none.
	for (const TCase &c : {TCase{520, 10}, TCase{425, 1}, TCase{420, 0}, TCase{380, 0}}) {
		SCOPED_TRACE(c.StartX);
		TMechanic mechanic;
		mechanic.LastKey().X = c.StartX;
		mechanic.State = msGoingToBlock;
		mechanic.Push();
		EXPECT_EQ(mechanic.GetState(), msPushing);
		EXPECT_DOUBLE_EQ(mechanic.LastKey().X, c.StartX - 10 * c.Strokes);
		EXPECT_EQ(mechanic.LastKey().SpriteName, "characters/servicepush");
		EXPECT_DOUBLE_EQ(mechanic.LastKey().Frame, 19);
		EXPECT_NEAR(mechanic.LastKey().Time, 0.4 * c.Strokes + 0.08, 1e-9);
		// The push ends and frees him for the next errand.
		Run(0.4 * c.Strokes + 0.1, {&mechanic});
		EXPECT_NE(mechanic.GetState(), msPushing);
	}
}

} // namespace
} // namespace vantero::sitetest
