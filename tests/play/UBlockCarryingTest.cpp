// The conveyor: a box's trip from the board to the left edge with the real mechanic and carriers.

#include "SiteTestKit.h"
#include "play/UBlockCarrying.h"
#include "play/UMechanic.h"
#include "play/UWorkers.h"
#include "scene/UAnimationSorter.h"

namespace vantero::sitetest {
namespace {

class BlockCarryingTest : public SiteTest {
protected:
	// Small data: the belt at 460, the ground at 540, fall bounds 400 and 380, push bound 420.
	void UseSmallDocument()
	{
		ConveyerY = 460;
		GroundY = 540;
		LeftBound = 300;
		RightBound = 700;
		MechanicY = 470;
		UseDocument("LeftBlockFallBound1=\"400\" LeftBlockFallBound2=\"380\" LeftPuhBlockBound=\"420\" "
					"GameWorkersPosForBlockCarringX=\"100\" GDX=\"4\" MinTireTime=\"20\" MaxTireTime=\"30\" "
					"CollapseProb=\"0\" PointsForWorker=\"100\" GameScreenOverRightX=\"900\"",
			"WorkerInitialY=\"560\" WorkerMinY=\"520\" WorkerMaxY=\"580\"");
	}

	void MakeSite()
	{
		Mechanic = std::make_unique<TMechanic>();
		Conveyor = std::make_unique<TBlockCarrying>(Screen);
		Screen.Mechanic = Mechanic.get();
		Screen.BlockCarrying = Conveyor.get();
	}

	// One frame of the site as the game screen draws it: the mechanic, then the conveyor's sorter.
	void Frame()
	{
		Mechanic->Render();
		Sorter.Clear();
		Conveyor->UpdateAndSort(Sorter);
		Sorter.SortByY();
		Sorter.RenderAll();
		Clock += FrameTime;
	}

	template <class P>
	bool FrameUntil(P predicate, double seconds)
	{
		for (double t = 0; t < seconds; t += FrameTime) {
			if (predicate())
				return true;
			Frame();
		}
		return predicate();
	}

	std::unique_ptr<TMechanic> Mechanic;
	std::unique_ptr<TBlockCarrying> Conveyor;
	TAnimationSorter Sorter;
	double Clock = 0;
};

TEST_F(BlockCarryingTest, TheBoxFallsAtFourHundredPixelsPerSecondAndCountsWhenItLands)
{
	UseSmallDocument();
	struct TCase {
		double BoardY;
		double FallSeconds;
	};
	// A box level with or below the belt lands at once instead of failing.
	for (const TCase &c : {TCase{260, 0.5}, TCase{420, 0.1}, TCase{460, 0}, TCase{470, 0}}) {
		SCOPED_TRACE(c.BoardY);
		MakeSite();
		Conveyor->Reset();
		Conveyor->PushBlock(2, 500, c.BoardY);
		EXPECT_EQ(Conveyor->IsBusy(), bcFalling);
		EXPECT_EQ(Conveyor->LastKey().SpriteName, "elements/box02dropped");
		EXPECT_DOUBLE_EQ(Conveyor->LastKey().X, 525);
		EXPECT_DOUBLE_EQ(Conveyor->LastKey().Y, 460);
		EXPECT_NEAR(Conveyor->LastKey().Time, c.FallSeconds, 1e-9);
		ASSERT_TRUE(FrameUntil([&] { return Conveyor->DeliveredCount() == 1; }, 2));
		EXPECT_NEAR(Clock, c.FallSeconds, 0.025);
		// The landing sound plays once, on one of the next frames.
		for (int i = 0; i < 5; ++i)
			Frame();
		EXPECT_EQ(Sound->Count("fx/cube fall on conveyer"), 1);
		Sound->Played.clear();
		Clock = 0;
	}
}

TEST_F(BlockCarryingTest, ABoxAtSixHundredSlidesEightSecondsToABoundOfFourHundred)
{
	UseSmallDocument();
	MakeSite();
	// The box lands with its foot at x = 575 + 25 = 600.
	Conveyor->PushBlock(1, 575, 410);
	ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcSliding; }, 60));
	const double pushed = Clock;
	EXPECT_EQ(Mechanic->GetState(), msPushing);
	// The mechanic walked to the box: 10 px right of it for sprite 1, plus half his width.
	EXPECT_NEAR(Mechanic->GetCurrent().X, 630, 1e-6);
	ASSERT_TRUE(FrameUntil([&] { return Conveyor->GetCurrent().SpriteName == "elements/box01rotate"; }, 20));
	EXPECT_NEAR(Clock - pushed, 8.0, 0.025);
	EXPECT_NEAR(Conveyor->GetCurrent().X, 400, 1e-6);
	// It tips over 40 px further left onto the ground.
	ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcCarriersComing; }, 2));
	EXPECT_NEAR(Conveyor->GetCurrent().X, 360, 1e-6);
	EXPECT_NEAR(Conveyor->GetCurrent().Y, 540, 1e-6);
	EXPECT_EQ(Sound->Count("fx/cube fall"), 1);
}

TEST_F(BlockCarryingTest, AWholeTripOnTheShippedSiteBothLayouts)
{
	struct TCase {
		const char *Layout;
		int SpriteNo;
		int DragSounds;
	};
	for (const TCase &c : {TCase{"R800x600", 1, 1}, TCase{"R1280x720", 2, 4}}) {
		SCOPED_TRACE(c.Layout);
		UseShippedData(1, 1, c.Layout);
		MakeSite();
		Sound->Played.clear();
		Clock = 0;
		Conveyor->PushBlock(c.SpriteNo, FieldX + 4 * CellSize, FieldY + 9 * CellSize);
		const int base = ConfigInteger("GameWorkersPosForBlockCarringX");

		ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcCarriersComing; }, 120));
		for (int i = 0; i < 3; ++i)
			ASSERT_NE(Conveyor->Carrier(i), nullptr);
		ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() != bcCarriersComing; }, 60));
		EXPECT_EQ(Conveyor->IsBusy(), bcDragging);
		for (int i = 0; i < 3; ++i)
			EXPECT_EQ(Conveyor->Carrier(i), nullptr);
		EXPECT_EQ(Conveyor->GetCurrent().SpriteName, "characters/stone" + TwoDigits(c.SpriteNo));
		const double x0 = base - 20 + (c.SpriteNo == 2 ? -6 : ConfigInteger("GDX"));
		EXPECT_DOUBLE_EQ(Conveyor->GetCurrent().X, x0);

		ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcFree; }, 120));
		EXPECT_LT(Conveyor->LastKey().X, -50);
		EXPECT_EQ(Conveyor->DeliveredCount(), 1);
		EXPECT_EQ(Sound->Count("fx/cube fall on conveyer"), 1);
		EXPECT_EQ(Sound->Count("fx/cube fall"), 1);
		EXPECT_EQ(Sound->Count("fx/dragging the block"), c.DragSounds);
		// A free conveyor is not drawn and the next box may come.
		Sorter.Clear();
		Conveyor->UpdateAndSort(Sorter);
		EXPECT_TRUE(Sorter.Items.empty());
		Conveyor->Reset();
		EXPECT_EQ(Conveyor->DeliveredCount(), 0);
	}
}

TEST_F(BlockCarryingTest, CarriersArriveAndStandAtTheirPlacesForEachSprite)
{
	UseSmallDocument();
	struct TCase {
		int SpriteNo;
		double X[3];
	};
	// GameWorkersPosForBlockCarringX 100, minus 18; a sprite number other than 2 is box 1.
	for (const TCase &c : {TCase{1, {92, 119, 195}}, TCase{2, {89, 118, 195}}, TCase{3, {92, 119, 195}}}) {
		SCOPED_TRACE(c.SpriteNo);
		MakeSite();
		Conveyor->PushBlock(c.SpriteNo, 450, 410);
		EXPECT_EQ(Conveyor->LastKey().SpriteName, c.SpriteNo == 2 ? "elements/box02dropped" : "elements/box01dropped");
		ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcCarriersComing; }, 60));
		for (int i = 0; i < 3; ++i) {
			TWorker &carrier = *Conveyor->Carrier(i);
			EXPECT_EQ(carrier.GetState(), wsWalkingOnOrder);
			EXPECT_NEAR(carrier.LastKey().X, c.X[i], 1e-6);
			EXPECT_DOUBLE_EQ(carrier.LastKey().Y, 540);
			EXPECT_EQ(carrier.LastKey().FaceRight, i < 2);
		}
	}
}

TEST_F(BlockCarryingTest, PausingHoldsABusyConveyorAndItsCarriersButNotAFreeOne)
{
	UseSmallDocument();
	MakeSite();
	Conveyor->SetPaused(true);
	EXPECT_FALSE(Conveyor->GetPaused());
	Conveyor->SetPaused(false);

	Conveyor->PushBlock(1, 450, 410);
	ASSERT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcCarriersComing; }, 60));
	Conveyor->SetPaused(true);
	EXPECT_TRUE(Conveyor->GetPaused());
	for (int i = 0; i < 3; ++i)
		EXPECT_TRUE(Conveyor->Carrier(i)->GetPaused());
	const double before = Conveyor->Carrier(0)->GetCurrent().X;
	for (int i = 0; i < 300; ++i)
		Frame();
	EXPECT_EQ(Conveyor->IsBusy(), bcCarriersComing);
	EXPECT_DOUBLE_EQ(Conveyor->Carrier(0)->GetCurrent().X, before);
	Conveyor->SetPaused(false);
	EXPECT_TRUE(FrameUntil([&] { return Conveyor->IsBusy() == bcFree; }, 120));
}

} // namespace
} // namespace vantero::sitetest
