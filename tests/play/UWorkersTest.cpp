// Workers: the fetch-and-carry trip, food, wandering and grumbling, the collapse under a heavy
// stone and the rescue, leaving, the burst with points at the end, the dances.

#include "play/UWorkers.h"

#include "SiteTestKit.h"
#include "shell/UVanteroForm.h"

#include <cmath>

namespace vantero::sitetest {
namespace {

// Tiredness is drawn from 40 to 70 s, CollapseProb 0 keeps heavy stones harmless unless Use says
// otherwise, an award is worth 100 points, and leaving workers go to X 880, beyond the 800-wide
// walking area.
const std::string Keys = "MinTireTime=\"40\" MaxTireTime=\"70\" CollapseProb=\"0\" PointsForWorker=\"100\" "
						 "GameScreenOverRightX=\"880\"";
// The wander test checks Y against these bounds: 562 or more, below 596; 580 is where a worker
// starts and where carried bricks end.
const std::string LevelAttributes = "WorkerInitialY=\"580\" WorkerMinY=\"562\" WorkerMaxY=\"596\"";

class WorkersTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		// Every test starts with CollapseProb 0; tests that need collapses call Use again.
		Use("0");
	}
	void TearDown() override
	{
		// The developer flags are globals, so they are cleared here so that a test that leaves one
		// set cannot floor or send home a worker in the next test.
		DevCollapse = false;
		DevFlag6 = false;
		SiteTest::TearDown();
	}
	void Use(const std::string &collapseProb)
	{
		std::string keys = Keys;
		// 16 is the length of CollapseProb="0" including both quotes, so only the value is
		// swapped; this depends on Keys holding exactly that text.
		keys.replace(keys.find("CollapseProb=\"0\""), 16, "CollapseProb=\"" + collapseProb + "\"");
		UseDocument(keys, LevelAttributes);
	}

	// A worker that has arrived and stands idle at X (tiredness far away).
	TWorker &IdleWorker(double x = 0)
	{
		// Workers live in the fixture's vector of unique_ptr, so the returned reference stays
		// valid as more workers are added, until teardown.
		Workers.push_back(std::make_unique<TWorker>(Screen));
		TWorker &w = *Workers.back();
		w.Arrive();
		// Arrival takes three to four seconds, so five is enough.
		EXPECT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 5));
		w.LastKey().X = x;
		// 1000 s of tire time keeps GoEat and wandering from cutting into the test.
		w.SetTireTime(1000);
		return w;
	}

	std::vector<std::unique_ptr<TWorker>> Workers;
};

TEST_F(WorkersTest, ArrivesAfterThreeToFourSecondsAtTheLeftEdgeAndIsThenIdle)
{
	TWorker w(Screen);
	EXPECT_EQ(w.GetState(), wsWaiting);
	EXPECT_TRUE(w.IsGone());
	EXPECT_EQ(w.LastKey().Y, 580);
	EXPECT_FALSE(w.IsTired());
	w.Arrive();
	EXPECT_EQ(w.GetState(), wsArriving);
	Run(2.99, {&w});
	EXPECT_EQ(w.GetState(), wsArriving);
	// Still arriving at 2.99 s and idle by 4.01 s brackets the arrival between 3 and about 4
	// seconds.
	EXPECT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 1.02));
	// The lower bound is 39.9, not 40, to leave room for rounding on the drawn MinTireTime.
	EXPECT_GE(w.GetTireTime(), 39.9);
	EXPECT_LT(w.GetTireTime(), 70);
	EXPECT_FALSE(w.IsGone());
	// Arrive is only for a waiting worker.
	EXPECT_THROW(w.Arrive(), EGameError);
}

TEST_F(WorkersTest, FetchesABrickStandingItsVariantsDistanceRightOfItAndCarriesItToTheLeftEdge)
{
	// Stand-off per variant 1 to 4; e.g. variant 2 at brick X 400 sends the worker to X 417.
	const double distance[] = {19, 17, 17, 18};
	for (int variant = 1; variant <= 4; ++variant) {
		SCOPED_TRACE(variant);
		TWorker &w = IdleWorker(50);
		TFakeBrick brick(400, 575, variant);
		w.CarryBrick(brick);
		EXPECT_EQ(brick.State, bsAssigned);
		EXPECT_EQ(w.GetState(), wsGoingToBrick);
		EXPECT_NEAR(w.LastKey().X, 400 + distance[variant - 1], 1e-9);
		EXPECT_NEAR(w.LastKey().Y, 575, 1e-9);
		EXPECT_FALSE(w.LastKey().FaceRight);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() != wsGoingToBrick; }, {&w}, 40));
		EXPECT_EQ(w.GetState(), wsCarrying);
		EXPECT_EQ(brick.State, bsGone);
		EXPECT_EQ(w.LastKey().SpriteName, "characters/workercarry" + TwoDigits(variant));
		// Once the brick is picked up, the next key is the left edge at the initial Y of 580.
		EXPECT_NEAR(w.LastKey().X, 0, 1e-9);
		EXPECT_NEAR(w.LastKey().Y, 580, 1e-9);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 40));
		EXPECT_NEAR(w.GetCurrent().X, 0, 1e-9);
	}
	// A brick that is not lying cannot be fetched.
	TWorker &w = IdleWorker();
	TFakeBrick rolling(300, 575, 1, bsRolling);
	EXPECT_THROW(w.CarryBrick(rolling), EGameError);
}

TEST_F(WorkersTest, HeavyStoneFloorsItsCarrierByTheCollapseProbabilityAndTheMedicsAreCalledEveryFrame)
{
	struct TCase {
		const char *Prob;
		int Variant;
		double BrickX;
		bool Dev;
		// The expected state after pick-up, compared with GetState.
		uint8_t After;
	};
	const TCase cases[] = {
		{"0", 4, 500, false, wsCarrying},
		{"1", 4, 500, false, wsCollapsed},
		{"1", 3, 500, false, wsCarrying},  // only the heavy stone
		{"1", 4, 120, false, wsCarrying},  // picked up within 150 pixels of the edge
		{"0", 4, 500, true, wsCollapsed},  // the developer flag floors him anyway
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.Prob << " variant " << c.Variant << " at " << c.BrickX);
		Use(c.Prob);
		DevCollapse = c.Dev;
		// Standing 40 pixels right of the brick keeps the walk short enough for the 10 s limit.
		TWorker &w = IdleWorker(c.BrickX + 40);
		TFakeBrick brick(c.BrickX, 575, c.Variant);
		w.CarryBrick(brick);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() != wsGoingToBrick; }, {&w}, 10));
		EXPECT_EQ(w.GetState(), c.After);
		// The developer flag is used up by the collapse it forces, and it stays false where it was
		// never set.
		EXPECT_FALSE(DevCollapse);
		if (c.After != wsCollapsed)
			continue;
		// A floored carrier has stumbled on to at least X 150, matching the 150-pixel rule in the
		// cases.
		EXPECT_GE(w.LastKey().X, 150);
		EXPECT_EQ(w.LastKey().SpriteName, "characters/workertravmate");
		EXPECT_TRUE(w.LastKey().Mirror);
		// Nobody to call yet while he stumbles on; then the medics are asked every frame.
		TFakeAmbulance ambulance;
		Screen.Ambulance = &ambulance;
		ASSERT_TRUE(RunUntil([&] { return ambulance.Calls > 0; }, {&w}, 30));
		// 0.1 s after the first call, the count must reach at least 10, one call per frame.
		Run(0.1, {&w});
		EXPECT_GE(ambulance.Calls, 10);
		EXPECT_EQ(ambulance.Patient, &w);
		// Recovery puts him back at the start point (0, 580) idle, so a second Recover finds no
		// collapsed worker and throws.
		w.Recover();
		EXPECT_EQ(w.GetState(), wsIdle);
		EXPECT_EQ(w.LastKey().X, 0);
		EXPECT_EQ(w.LastKey().Y, 580);
		EXPECT_THROW(w.Recover(), EGameError);
		// The ambulance is a loop local, so the pointer is cleared before it is destroyed.
		Screen.Ambulance = nullptr;
	}
}

TEST_F(WorkersTest, TiredWorkerBuysFoodAndWalksAwayEatingFarFromTheHawker)
{
	TFakeHawker hawker(420, 585);
	Screen.Hawker = &hawker;
	TWorker &w = IdleWorker(200);
	w.GoEat();
	EXPECT_EQ(w.GetState(), wsGoingToHawker);
	// The order is placed as soon as he sets off; the sale is counted only on arrival.
	EXPECT_EQ(hawker.Orders, 1);
	ASSERT_TRUE(RunUntil([&] { return w.GetState() != wsGoingToHawker; }, {&w}, 30));
	EXPECT_EQ(hawker.Sold, 1);
	EXPECT_EQ(w.GetState(), wsEating);
	EXPECT_GT(std::abs(w.LastKey().X - 420), 100);
	EXPECT_EQ(w.LastKey().SpriteName, "characters/workereat");
	ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 40));

	// No food left: nothing happens.
	hawker.Food = 0;
	w.GoEat();
	EXPECT_EQ(w.GetState(), wsIdle);
}

TEST_F(WorkersTest, WanderingAndGrumblingEndIdleWithTirednessRenewedAndStayInsideTheSite)
{
	// 20 is below the 100-pixel grumbling threshold checked below; 750 is near the right bound of
	// 800.
	for (const double x : {20.0, 150.0, 400.0, 750.0}) {
		SCOPED_TRACE(x);
		TWorker &w = IdleWorker(x);
		// A negative tire time makes him tired, so the IsTired check after the walk shows it was
		// renewed.
		w.SetTireTime(-1);
		w.Wander();
		EXPECT_EQ(w.GetState(), wsWandering);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 40));
		EXPECT_FALSE(w.IsTired());
		const TKey &at = w.GetCurrent();
		EXPECT_GE(at.X, 0);
		EXPECT_LE(at.X, 800);
		EXPECT_GE(at.Y, 562);
		EXPECT_LT(at.Y, 596);

		w.IdleNoBricks();
		// With no bricks, a worker at X 100 or more grumbles; closer to the left edge he wanders
		// instead.
		EXPECT_EQ(w.GetState(), at.X >= 100 ? wsGrumbling : wsWandering);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 40));
	}
	// These are orders for an idle worker only.
	TWorker &busy = IdleWorker(300);
	// Once he is wandering he is no longer idle, so every idle-only order below must throw.
	busy.Wander();
	EXPECT_THROW(busy.Wander(), EGameError);
	EXPECT_THROW(busy.IdleNoBricks(), EGameError);
	EXPECT_THROW(busy.GoEat(), EGameError);
}

TEST_F(WorkersTest, LeaveRequestSendsAnIdleWorkerOffTheRightEdgeAndTheDeveloperFlagSendsOneHome)
{
	TWorker &w = IdleWorker(300);
	TWorker &other = IdleWorker(300);
	w.SetLeaveFlag(1);
	// One 0.02 s step is enough: the flag is read, cleared and the worker is moved to X 880.
	Run(0.02, {&w, &other});
	EXPECT_EQ(w.GetState(), wsGone);
	EXPECT_EQ(w.GetLeaveFlag(), 0);
	EXPECT_TRUE(w.IsGone());
	EXPECT_NEAR(w.LastKey().X, 880, 1e-9);
	EXPECT_TRUE(RunUntil([&] { return w.IsFinished(); }, {&w}, 120));
	EXPECT_EQ(other.GetState(), wsIdle);

	// The developer's order goes to a worker free to leave: not to one waiting to arrive, nor to one
	// lying under a stone (the medics' Recover would then fail).
	TWorker waiting(Screen);
	// CollapseProb 1 makes sure the stone floors the carrier.
	Use("1");
	TWorker &floored = IdleWorker(400);
	TFakeBrick stone(300, 575, 4);
	floored.CarryBrick(stone);
	ASSERT_TRUE(RunUntil([&] { return floored.GetState() == wsCollapsed && floored.IsFinished(); }, {&floored}, 40));
	DevFlag6 = true;
	// Neither the waiting nor the floored worker may take the order, so DevFlag6 must still be set
	// afterwards.
	Run(0.02, {&waiting, &floored});
	EXPECT_TRUE(DevFlag6);
	EXPECT_EQ(waiting.GetState(), wsWaiting);
	EXPECT_EQ(floored.GetState(), wsCollapsed);
	// The idle worker takes the order in his next step and clears the flag.
	Run(0.02, {&other});
	EXPECT_EQ(other.GetState(), wsGone);
	EXPECT_FALSE(DevFlag6);
	// Recover succeeds only because the developer's order left him collapsed.
	floored.Recover();
}

TEST_F(WorkersTest, SendAwayBurstsAfterTheDelayAndAnAwardShowsThePointsWhereTheWorkerStood)
{
	TWorker &w = IdleWorker(300);
	TWorker &plain = IdleWorker(500);
	Screen.Score = 1000;
	// The leave flag is 2 for a send-away with an award; the burst comes after the 0.5 s delay.
	w.SendAway(true, 0.5);
	plain.SendAway(false, 0.5);
	EXPECT_EQ(w.GetLeaveFlag(), 2);
	Run(0.49, {&w, &plain});
	EXPECT_TRUE(Screen.Exploded.empty());
	// 0.49 s shows nothing and 0.52 s shows both bursts, so the delay is kept to within about 0.03
	// s.
	Run(0.03, {&w, &plain});
	ASSERT_EQ(Screen.Exploded.size(), 2u);
	EXPECT_EQ(Screen.Exploded[0], &w);
	EXPECT_EQ(w.GetState(), wsExploded);
	EXPECT_TRUE(w.IsGone());
	// Only the award worker adds PointsForWorker: 1000 + 100 = 1100.
	EXPECT_DOUBLE_EQ(Screen.Score, 1100);
	const TKey &score = w.GetCurrent();
	EXPECT_EQ(score.SpriteName, "scores/100");
	EXPECT_NEAR(score.X, 300, 1e-6);
	// The award sprite rises above the worker's height, at least 29 pixels over Y 580.
	EXPECT_LT(score.Y, 580 - 29);
	EXPECT_FALSE(score.Hidden);
	EXPECT_TRUE(plain.GetCurrent().Hidden);
	EXPECT_TRUE(w.GetShadow().LastKey().Hidden);
	// Within a further 1.05 s the award fades to alpha 0 and the animation finishes; no new burst
	// is recorded.
	Run(1.05, {&w, &plain});
	EXPECT_TRUE(w.IsFinished());
	EXPECT_NEAR(w.GetCurrent().Alpha, 0, 1e-9);
	EXPECT_EQ(Screen.Exploded.size(), 2u);
}

TEST_F(WorkersTest, CelebrationDanceFollowsTheStateAndTheCarriedBrickAndLoopsForever)
{
	// The dance of a carrier by the brick's variant.
	const int dance[] = {4, 6, 6, 5};
	for (int variant = 1; variant <= 4; ++variant) {
		TWorker &w = IdleWorker(400);
		TFakeBrick brick(200, 575, variant);
		w.CarryBrick(brick);
		ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsCarrying; }, {&w}, 30));
		// A carrier's dance follows the brick's variant: 1 gives happy04, 2 and 3 give happy06, 4
		// gives happy05.
		w.Celebrate();
		EXPECT_EQ(w.GetState(), wsCelebrating);
		EXPECT_EQ(w.LastKey().SpriteName, "characters/workerhappy" + TwoDigits(dance[variant - 1]));
		// 30 s later he is not finished and still shows the same dance, so it loops.
		Run(30, {&w});
		EXPECT_FALSE(w.IsFinished());
		EXPECT_EQ(w.GetCurrent().SpriteName, "characters/workerhappy" + TwoDigits(dance[variant - 1]));
	}
	// Idle workers dance one of the first three, and so does one who went home; a worker not arrived
	// does not dance.
	TWorker &idle = IdleWorker(300);
	idle.Wander();
	// He is wandering here, not idle, and still gets one of the first three dances.
	idle.Celebrate();
	const std::string name = idle.LastKey().SpriteName;
	EXPECT_TRUE(name == "characters/workerhappy01" || name == "characters/workerhappy02" || name == "characters/workerhappy03")
		<< name;
	TWorker waiting(Screen);
	waiting.Celebrate();
	EXPECT_EQ(waiting.GetState(), wsWaiting);
	TWorker &gone = IdleWorker(300);
	gone.SetLeaveFlag(1);
	Run(0.02, {&gone});
	ASSERT_EQ(gone.GetState(), wsGone);
	gone.Celebrate();
	EXPECT_EQ(gone.GetState(), wsCelebrating);
}

// Workers standing together and sent away one after another (0.4 s apart, as the end of a
// sublevel does) show their awards at different heights, not one over the other.
TEST_F(WorkersTest, AwardsOfWorkersSentAwayInTurnDoNotCoverEachOther)
{
	std::vector<TWorker *> crew;
	// The same workers as TAnimation pointers, so each RunUntil advances the whole crew and not
	// only the worker being waited for.
	std::vector<TAnimation *> all;
	for (int i = 0; i < 3; ++i) {
		crew.push_back(&IdleWorker(300));
		all.push_back(crew.back());
		// Delays 0.5, 0.9 and 1.3 s, 0.4 s apart.
		crew.back()->SendAway(true, 0.5 + 0.4 * i);
	}
	std::vector<double> heights;
	for (TWorker *w : crew) {
		ASSERT_TRUE(RunUntil([&] { return w->GetState() == wsExploded; }, all, 5));
		heights.push_back(w->LastKey().Y);
	}
	for (size_t i = 1; i < heights.size(); ++i)
		EXPECT_GE(std::abs(heights[i] - heights[i - 1]), 25) << "awards " << i - 1 << " and " << i;
}

TEST_F(WorkersTest, OrderedWalkEndsInArrivedOnOrder)
{
	TWorker &w = IdleWorker(0);
	w.WalkTo(false, 250, 590);
	EXPECT_EQ(w.GetState(), wsWalkingOnOrder);
	ASSERT_TRUE(RunUntil([&] { return w.GetState() == wsArrivedOnOrder; }, {&w}, 30));
	EXPECT_NEAR(w.GetCurrent().X, 250, 1e-9);
	EXPECT_FALSE(w.GetCurrent().FaceRight);
}

TEST_F(WorkersTest, ReadsTheLevelFromTheShippedData)
{
	UseShippedData(1, 1);
	TWorker w(Screen);
	const int initial = AttributeInteger(*Screen.LevelNode, "WorkerInitialY");
	EXPECT_EQ(w.GetInitialY(), initial);
	EXPECT_LE(w.GetMinY(), w.GetMaxY());
	// The carry bounds are the walk bounds times 0.875: 28 × 0.875 = 24.5 and 52 × 0.875 = 45.5.
	EXPECT_GE(w.WalkSpeed(), 28);
	EXPECT_LT(w.WalkSpeed(), 52);
	EXPECT_GE(w.CarrySpeed(), 24.5);
	EXPECT_LT(w.CarrySpeed(), 45.5);
}

} // namespace
} // namespace vantero::sitetest
