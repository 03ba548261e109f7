// The crew of a sublevel: arrivals by bricks thrown, leaving after idle time one worker at a time,
// the lost sublevel when everybody has gone, tasks for idle workers, the bursts at the end.

#include "play/UWorkerManagement.h"

#include "SiteTestKit.h"
#include "play/UBoardInput.h"
#include "play/UBrickThrower.h"
#include "play/UParticleExplosion.h"

#include <map>

namespace vantero::sitetest {
namespace {

// Builds a sublevel from a document of worker entries through Start, which must come before Frame,
// then runs Frame, which copies one playing frame of the game screen: idle time grows, the crew is
// managed, idle workers are dispatched and every worker is rendered. The tests cover arrival by
// bricks thrown, leaving after idle time, the loss when every worker has gone, the task an idle
// worker picks, and the bursts when the sublevel ends. Fake bricks and hawkers are locals, so each
// test clears Screen.Bricks before they go out of scope.
const std::string Keys = "MinTireTime=\"40\" MaxTireTime=\"70\" CollapseProb=\"0\" PointsForWorker=\"100\" "
						 "GameScreenOverRightX=\"880\"";
const std::string LevelAttributes = "WorkerInitialY=\"580\" WorkerMinY=\"562\" WorkerMaxY=\"596\"";

class CrewTest : public SiteTest {
protected:
	// A sublevel whose workers have these (Bricks, LeavingTime) entries.
	void Start(const std::vector<std::pair<int, double>> &entries)
	{
		std::string children;
		for (const auto &[bricks, leaving] : entries)
			children += "<Worker Bricks=\"" + std::to_string(bricks) + "\" LeavingTime=\"" + Format("%g", leaving) + "\"/>";
		UseDocument(Keys, LevelAttributes, "", children);
		Crew.StartSubLevel();
	}

	// One frame of the game screen while playing: the flow's idle time, the crew, the figures drawn.
	void Frame(bool cheat = false)
	{
		// Idle time only grows while playing; in any end state the leaving timers stand still.
		if (Screen.EndState == esPlaying)
			Crew.IdleTime += FrameTime;
		Crew.ManageWorkers(cheat);
		Crew.DispatchWorkers();
		for (int i = 0; i < Crew.Count(); ++i)
			Crew.Worker(i).Render();
	}
	void Frames(double seconds, bool cheat = false)
	{
		// Adding 0.5 before truncating rounds the frame count to the nearest whole.
		const int n = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < n; ++i)
			Frame(cheat);
	}
	template <class P>
	bool FramesUntil(P predicate, double seconds, bool cheat = false)
	{
		const int n = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < n; ++i) {
			// The predicate is checked before each frame and once more after the last, so this
			// returns as soon as it holds and false if it never does within Seconds.
			if (predicate())
				return true;
			Frame(cheat);
		}
		return predicate();
	}
	// Keeps the workers busy so that only leaving is tested: one brick stays on the ground, never lying.
	void KeepBusy()
	{
		// A brick on the ground that is not lying gives idle workers nothing to fetch, so they
		// stroll rather than grumble.
		Screen.Bricks = {&Busy};
	}

	TWorkerCrew Crew{Screen};
	TFakeBrick Busy{300, 575, 1, bsRolling};
};

TEST_F(CrewTest, WorkersArriveWhenTheBoardHasThrownTheirBricks)
{
	// Bricks is how many throws a worker waits for: worker 0 needs none, worker 2 three, worker 1
	// forty.
	Start({{0, 1000}, {40, 1000}, {3, 1000}});
	ASSERT_EQ(Crew.Count(), 3);
	EXPECT_TRUE(Crew.WorkersArriving);
	KeepBusy();
	Frame();
	EXPECT_EQ(Crew.Worker(0).GetState(), wsArriving);
	EXPECT_EQ(Crew.Worker(1).GetState(), wsWaiting);
	EXPECT_EQ(Crew.Worker(2).GetState(), wsWaiting);
	for (int i = 0; i < 3; ++i)
		Crew.BrickThrown();
	Frame();
	EXPECT_EQ(Crew.Worker(2).GetState(), wsArriving);
	// 3 + 36 = 39 throws, one short of worker 1's forty, so five seconds later it still waits.
	for (int i = 0; i < 36; ++i)
		Crew.BrickThrown();
	Frames(5);
	EXPECT_EQ(Crew.Worker(1).GetState(), wsWaiting);
	EXPECT_TRUE(Crew.WorkersArriving);
	Crew.BrickThrown();
	EXPECT_EQ(Crew.BricksThrown, 40);
	Frame();
	EXPECT_EQ(Crew.Worker(1).GetState(), wsArriving);
	// Arrival stops being pending once the last waiting worker starts arriving.
	EXPECT_FALSE(Crew.WorkersArriving);
	// Arrival waits 3 to 4 seconds at the left edge.
	EXPECT_TRUE(FramesUntil([&] { return Crew.Worker(1).GetState() != wsArriving; }, 4.02));
	EXPECT_EQ(Crew.Worker(0).GetState(), wsWandering);  // a brick about, none lying: it strolls
}

TEST_F(CrewTest, IdleTimeSendsWorkersHomeOneAtATimeAndEveryBrickRestartsTheTimer)
{
	Start({{0, 30}, {0, 30}, {0, 1000}});
	KeepBusy();
	Frames(29.9);
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(Crew.Worker(i).GetLeaveFlag(), 0);
	// A thrown brick sets the idle time back to zero, so the first 29.9 s do not count.
	Crew.BrickThrown();
	EXPECT_EQ(Crew.IdleTime, 0);
	Frames(29.9);
	EXPECT_EQ(Crew.Worker(0).GetLeaveFlag(), 0);
	Frames(0.2);
	// Just past 30 s the worker is either marked to leave or already gone.
	EXPECT_TRUE(Crew.Worker(0).GetLeaveFlag() == 1 || Crew.Worker(0).GetState() == wsGone);
	// Sending one worker home restarts the idle time, so the next needs another 30 s.
	EXPECT_LT(Crew.IdleTime, 0.2);
	// The next one only after another 30 seconds without bricks.
	Frames(29.7);
	EXPECT_EQ(Crew.Worker(1).GetLeaveFlag(), 0);
	EXPECT_NE(Crew.Worker(1).GetState(), wsGone);
	ASSERT_TRUE(FramesUntil([&] { return Crew.Worker(1).GetState() == wsGone; }, 15));
	EXPECT_TRUE(FramesUntil([&] { return Crew.Worker(0).GetState() == wsGone; }, 15));
	// Worker 2 is still on site, so nothing is lost.
	EXPECT_EQ(Screen.Losses, 0);
}

TEST_F(CrewTest, SublevelIsLostWithMessageFourWhenEveryWorkerHasWalkedOff)
{
	// Losses: whether the sublevel is lost (the fake screen stays in its end state, so it may be asked again).
	struct TCase {
		bool Cheat;
		uint8_t EndState;
		int Losses;
	};
	// Playing without the cheat loses; the cheat prevents the loss, and so does a sublevel already
	// won.
	const TCase cases[] = {{false, esPlaying, 1}, {true, esPlaying, 0}, {false, esWon, 0}};
	for (const TCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "cheat " << c.Cheat << " end state " << int(c.EndState));
		Screen.Losses = 0;
		Screen.Messages.clear();
		Screen.EndState = esPlaying;
		Start({{0, 1}, {0, 1}});
		KeepBusy();
		ASSERT_TRUE(FramesUntil([&] { return Crew.Worker(1).GetState() == wsGone; }, 30, c.Cheat));
		Screen.EndState = c.EndState;
		// Still walking off: not lost yet.
		Frame(c.Cheat);
		EXPECT_EQ(Screen.Losses, 0);
		Frames(60, c.Cheat);
		// Compared as booleans because the fake screen stays in its end state and may count the
		// loss more than once.
		EXPECT_EQ(Screen.Losses > 0, c.Losses > 0);
		if (c.Losses > 0) {
			ASSERT_FALSE(Screen.Messages.empty());
			EXPECT_EQ(Screen.Messages[0].Number, 4);
			EXPECT_TRUE(Screen.Messages[0].Hold);
			EXPECT_FALSE(Screen.Messages[0].Exclusive);
		} else {
			EXPECT_TRUE(Screen.Messages.empty());
		}
	}
	Screen.EndState = esPlaying;
	Screen.Losses = 0;
	Screen.Messages.clear();
	// A sublevel without workers is lost as soon as play starts, unless the cheat is on.
	Start({});
	// The cheat frame loses nothing; the first frame without it loses at once with message 4.
	Frame(true);
	EXPECT_EQ(Screen.Losses, 0);
	Frame();
	EXPECT_EQ(Screen.Losses, 1);
	ASSERT_EQ(Screen.Messages.size(), 1u);
	EXPECT_EQ(Screen.Messages[0].Number, 4);
}

TEST_F(CrewTest, IdleWorkersGetTheirTaskFromTheBricksTheirTirednessAndTheHawker)
{
	struct TCase {
		const char *What;
		std::vector<uint8_t> Bricks;
		bool Tired;
		uint8_t HawkerState;  // 255: no hawker
		int Food;
		bool LowMemory;
		double X;
		uint8_t Task;
	};
	// A lying brick wins over wandering; with no brick at all a worker grumbles at x 300 but
	// wanders at x 50. A tired worker goes to the hawker only when it is in state 1, has food and
	// video memory is not low; otherwise it fetches nothing and wanders, or grumbles when there
	// are no bricks.
	const TCase cases[] = {
		{"lying brick", {bsRolling, bsLying}, false, 1, 3, false, 300, wsGoingToBrick},
		{"no lying brick", {bsRolling, bsGone}, false, 1, 3, false, 300, wsWandering},
		{"no brick, middle", {}, false, 1, 3, false, 300, wsGrumbling},
		{"all gone, at the edge", {bsGone}, false, 1, 3, false, 50, wsWandering},
		{"tired, hawker selling", {bsLying}, true, 1, 3, false, 300, wsGoingToHawker},
		{"tired, hawker sold out", {bsLying}, true, 1, 0, false, 300, wsWandering},
		{"tired, hawker walking", {bsLying}, true, 0, 3, false, 300, wsWandering},
		{"tired, no hawker", {bsLying}, true, 255, 3, false, 300, wsWandering},
		{"tired, low video memory", {bsLying}, true, 1, 3, true, 300, wsWandering},
		{"tired, no brick", {}, true, 1, 3, false, 300, wsGrumbling},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		Start({{0, 1000}});
		std::vector<std::unique_ptr<TFakeBrick>> bricks;
		Screen.Bricks.clear();
		for (const uint8_t s : c.Bricks) {
			bricks.push_back(std::make_unique<TFakeBrick>(500, 575, 2, s));
			Screen.Bricks.push_back(bricks.back().get());
		}
		TFakeHawker hawker(450, 585);
		hawker.State = c.HawkerState;
		hawker.Food = c.Food;
		Screen.Hawker = c.HawkerState == 255 ? nullptr : &hawker;
		VideoMemoryLow = c.LowMemory;
		TWorker &w = Crew.Worker(0);
		w.SetIdle();
		w.LastKey().X = c.X;
		// A tire time of -1 makes the worker tired at once; 100 keeps it fresh.
		w.SetTireTime(c.Tired ? -1 : 100);
		Crew.DispatchWorkers();
		EXPECT_EQ(w.GetState(), c.Task);
		if (c.Task == wsGoingToBrick) {
			// The lying brick is the second one, and taking it marks it as assigned.
			EXPECT_EQ(w.GetBrick(), bricks[1].get());
			EXPECT_EQ(bricks[1]->State, bsAssigned);
		}
		// The hawker and bricks are loop locals, so the screen must not keep pointers to them.
		Screen.Hawker = nullptr;
		Screen.Bricks.clear();
		VideoMemoryLow = false;
	}
}

TEST_F(CrewTest, TwoIdleWorkersFetchTwoDifferentBricks)
{
	Start({{0, 1000}, {0, 1000}});
	TFakeBrick a(400, 575, 1), b(500, 575, 3);
	Screen.Bricks = {&a, &b};
	for (int i = 0; i < 2; ++i) {
		Crew.Worker(i).SetIdle();
		Crew.Worker(i).SetTireTime(100);
	}
	// Each brick goes to only one worker: the second worker takes the other one.
	Crew.DispatchWorkers();
	EXPECT_EQ(Crew.Worker(0).GetBrick(), &a);
	EXPECT_EQ(Crew.Worker(1).GetBrick(), &b);
	Screen.Bricks.clear();
}

TEST_F(CrewTest, WonSublevelBurstsTheWorkersHalfASecondThenFourTenthsApartEachAddingItsPoints)
{
	// The fifth worker needs 50 bricks, never thrown here, so it never arrives.
	Start({{0, 1000}, {0, 1000}, {0, 1000}, {0, 1000}, {50, 1000}});
	KeepBusy();
	// 4.1 s lets the others finish their 3 to 4 seconds of arrival.
	Frames(4.1);
	Screen.EndState = esWon;
	Screen.Score = 0;
	for (int i = 0; i < 4; ++i)
		Crew.Worker(i).Celebrate();
	Crew.SendAllAway(true);
	EXPECT_EQ(Crew.Worker(4).GetLeaveFlag(), 0);  // never arrived: no burst
	std::vector<double> times;
	for (double t = 0; t < 2.5; t += FrameTime) {
		const size_t before = Screen.Exploded.size();
		Frame();
		if (Screen.Exploded.size() > before)
			times.push_back(t);
	}
	ASSERT_EQ(times.size(), 4u);
	// First burst after 0.5 s, then one every 0.4 s; the tolerance of 0.015 allows about a frame.
	const double expected[] = {0.5, 0.9, 1.3, 1.7};
	for (int i = 0; i < 4; ++i) {
		EXPECT_NEAR(times[static_cast<size_t>(i)], expected[i], 0.015);
		EXPECT_EQ(Screen.Exploded[static_cast<size_t>(i)], &Crew.Worker(i));
	}
	// Four bursts at PointsForWorker 100 give 400.
	EXPECT_DOUBLE_EQ(Screen.Score, 400);
	Screen.Bricks.clear();
}

TEST_F(CrewTest, WorkerExplodeBurstsOnlyFiguresInsideTheScreenAndAlwaysStopsTheVibration)
{
	UseShippedData(1, 1);
	std::vector<std::pair<uint16_t, double>> vibrations;
	VibrateHandler = [&](uint16_t speed, double seconds) { vibrations.push_back({speed, seconds}); };
	struct TCase {
		double X;
		bool Burst;
	};
	// Only figures strictly between 0 and 800 burst: 0.5 and 799.5 do, 0 and 800 do not.
	const TCase cases[] = {{300, true}, {0.5, true}, {0, false}, {-40, false}, {799.5, true}, {800, false}, {1000, false}};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.X);
		TAnimation figure;
		figure.LastKey().SetSprite("characters/workerwalk");
		figure.LastKey().X = c.X;
		std::vector<std::unique_ptr<TParticleExplosion>> explosions;
		Sound->Played.clear();
		vibrations.clear();
		WorkerExplode(figure, explosions);
		EXPECT_EQ(explosions.size(), c.Burst ? 1u : 0u);
		EXPECT_EQ(Sound->Count("fx/worker explode"), c.Burst ? 1 : 0);
		// The vibration handler is called exactly once with speed 0, whether or not the figure
		// burst.
		ASSERT_EQ(vibrations.size(), 1u);
		EXPECT_EQ(vibrations[0].first, 0);
	}
	VibrateHandler = nullptr;
}

TEST_F(CrewTest, WorkersFetchRealThrownBricksStandingBesideThemAndCarryThemOff)
{
	UseShippedData(1, 1);
	Crew.StartSubLevel();
	ASSERT_GT(Crew.Count(), 0);
	// The thrower is given the crew's counters; BricksThrown reaching 2 at the end shows its
	// throws reach the crew.
	TBrickThrower thrower(Screen, Crew.BricksThrown, Crew.IdleTime);
	// The first two workers of the level arrive at once and each reserves a brick before it cracks.
	for (int i = 0; i < 2; ++i)
		thrower.AddBrick(FieldX + 10, FieldY + 300);
	// Where a worker stands beside a brick, per variant 1 to 4, looked up by GetVariant() - 1.
	const double distance[] = {19, 17, 17, 18};
	std::map<TWorker *, IBrick *> fetching;
	int carried = 0;
	for (int frame = 0; frame < 6000 && carried < 2; ++frame) {
		// The list is rebuilt every frame because bricks leave the thrower once picked up.
		Screen.Bricks.clear();
		for (int i = 0; i < thrower.BrickCount(); ++i)
			Screen.Bricks.push_back(thrower.GetBrick(i));
		Frame();
		for (int i = 0; i < thrower.BrickCount(); ++i)
			thrower.GetBrick(i)->Render();
		for (int i = 0; i < Crew.Count(); ++i) {
			TWorker &w = Crew.Worker(i);
			// Checked only on the first frame a worker heads for its brick.
			if (w.GetState() == wsGoingToBrick && fetching.count(&w) == 0) {
				IBrick &b = *w.GetBrick();
				fetching[&w] = &b;
				EXPECT_NEAR(w.LastKey().X, b.GetCurrent().X + distance[b.GetVariant() - 1], 1e-6);
			}
			// Picked up: carried off, or floored by a heavy stone.
			if ((w.GetState() == wsCarrying || w.GetState() == wsCollapsed) && fetching.count(&w) != 0) {
				EXPECT_EQ(fetching[&w]->GetState(), bsGone);
				EXPECT_EQ(w.GetBrick(), nullptr);
				fetching.erase(&w);
				++carried;
			}
		}
	}
	EXPECT_EQ(carried, 2);
	EXPECT_EQ(Crew.BricksThrown, 2);
	Screen.Bricks.clear();
}

TEST_F(CrewTest, LostSublevelIdlesEveryWorkerAndBurstsThemWithoutPointsUntilAllAreGone)
{
	Start({{0, 1000}, {0, 1000}, {99, 1000}});
	KeepBusy();
	Frames(4.1);
	EXPECT_FALSE(Crew.AllGone());
	// Paused workers do not tire.
	const double tire = Crew.Worker(0).GetTireTime();
	Crew.SetPaused(true);
	Frames(1);
	EXPECT_DOUBLE_EQ(Crew.Worker(0).GetTireTime(), tire);
	Crew.SetPaused(false);

	Screen.EndState = esLost;
	Screen.Score = 500;
	// Leave flag 1 sends worker 1 home while the sublevel is lost.
	Crew.Worker(1).SetLeaveFlag(1);
	ASSERT_TRUE(FramesUntil([&] { return Crew.Worker(1).GetState() == wsGone; }, 60));
	Crew.SetIdleAll();
	EXPECT_EQ(Crew.Worker(0).GetState(), wsIdle);
	// Neither the one walking home nor the one that never came turns up again.
	EXPECT_EQ(Crew.Worker(1).GetState(), wsGone);
	EXPECT_EQ(Crew.Worker(2).GetState(), wsWaiting);
	Crew.SendAllAway(false);
	Frames(1.0);
	// Only worker 0 bursts: worker 1 has gone and worker 2 never came.
	EXPECT_EQ(Screen.Exploded.size(), 1u);
	EXPECT_TRUE(Crew.AllGone());
	// A lost sublevel pays nothing for bursts, so the score stays at 500.
	EXPECT_DOUBLE_EQ(Screen.Score, 500);
	EXPECT_TRUE(Crew.Worker(0).GetCurrent().Hidden);
	Screen.Bricks.clear();
}

} // namespace
} // namespace vantero::sitetest
