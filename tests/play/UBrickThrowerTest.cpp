// AddBrick: which thrown bricks are useful for the busy workers, the counters it keeps for the worker
// management, bricks taken off the list while a worker may still hold one, and gone bricks freed.

#include "SiteTestKit.h"

#include "play/UBrickThrower.h"

namespace vantero::sitetest {
namespace {

// A worker that only answers its state.
class TStateWorker : public IWorker {
public:
	explicit TStateWorker(uint8_t State) : State(State) {}
	uint8_t GetLeaveFlag() override { return 0; }
	void SetLeaveFlag(uint8_t) override {}
	uint8_t GetState() override { return State; }
	bool IsTired() override { return false; }
	void Celebrate() override {}
	void WalkTo(bool, double, double) override {}
	void Recover() override {}
	void IdleNoBricks() override {}
	void Wander() override {}
	void GoEat() override {}
	void CarryBrick(IBrick &) override {}
	void Arrive() override {}
	void SendAway(bool, double) override {}
	bool IsGone() override { return State == 2; }
	void SetIdle() override {}

	uint8_t State;
};

class BrickThrowerTest : public SiteTest {
protected:
	void Use(int minBricks, const std::string &rate, int busy)
	{
		UseDocument("MinBricks=\"" + std::to_string(minBricks) + "\" BrickRate=\"" + rate
				+ "\" BrickMinLifeTime=\"20\" BrickMaxLifeTime=\"30\"",
			"");
		BrickAverageY = 500;
		Workers.clear();
		Screen.Workers.clear();
		// Waiting to arrive and gone: never busy.
		for (const uint8_t idle : {uint8_t(0), uint8_t(2)})
			Workers.push_back(std::make_unique<TStateWorker>(idle));
		for (int i = 0; i < busy; ++i)
			Workers.push_back(std::make_unique<TStateWorker>(static_cast<uint8_t>(i % 2 == 0 ? 3 : 7)));
		for (const std::unique_ptr<TStateWorker> &w : Workers)
			Screen.Workers.push_back(w.get());
	}
	// Throws bricks until the first useless one; the number of useful bricks before it.
	int UsefulRun(TBrickThrower &thrower)
	{
		for (int n = 0; n < 100; ++n)
			if (!thrower.AddBrick(300, 200).IsUseful())
				return n;
		return -1;
	}

	std::vector<std::unique_ptr<TStateWorker>> Workers;
	int BricksThrown = 0;
	double IdleTime = 0;
};

TEST_F(BrickThrowerTest, UsefulWhileFewerThanTheLimitWait)
{
	struct TCase {
		int MinBricks;
		const char *Rate;
		int Busy;
		int Useful;
	};
	const TCase cases[] = {
		{10, "2,5", 3, 10}, // 3 x 2.5 = 7.5 rounds to 8, below MinBricks
		{10, "2,5", 8, 20},
		{10, "2,5", 0, 10},
		{0, "2,5", 1, 2}, // 2.5 rounds to even: 2
		{0, "2,5", 3, 8}, // 7.5 rounds to even: 8
		{0, "1,4", 5, 7},
		{0, "1", 0, 0},
	};
	for (const TCase &c : cases) {
		Use(c.MinBricks, c.Rate, c.Busy);
		TBrickThrower thrower(Screen, BricksThrown, IdleTime);
		EXPECT_EQ(thrower.BusyWorkers(), c.Busy);
		EXPECT_EQ(UsefulRun(thrower), c.Useful) << c.MinBricks << " " << c.Rate << " " << c.Busy;
		EXPECT_EQ(thrower.WaitingBricks(), c.Useful);
	}
}

TEST_F(BrickThrowerTest, GoneBricksNoLongerWaitAndThrowsAreCounted)
{
	Use(3, "1", 1);
	TBrickThrower thrower(Screen, BricksThrown, IdleTime);
	IdleTime = 12;
	EXPECT_EQ(UsefulRun(thrower), 3);
	EXPECT_EQ(BricksThrown, 4);
	EXPECT_EQ(IdleTime, 0);
	EXPECT_EQ(thrower.BrickCount(), 4);
	EXPECT_FALSE(thrower.GetBrick(3)->IsUseful());

	// A worker takes the first brick: the next one thrown is useful again.
	TBrick &first = *static_cast<TBrick *>(thrower.GetBrick(0));
	ASSERT_TRUE(RunUntil([&] { return first.GetState() == bsLying; }, {&first}));
	first.AssignToWorker();
	EXPECT_EQ(thrower.WaitingBricks(), 3); // reserved still waits
	first.Remove();
	EXPECT_EQ(thrower.WaitingBricks(), 2);
	EXPECT_TRUE(thrower.AddBrick(300, 200).IsUseful());
	EXPECT_FALSE(thrower.AddBrick(300, 200).IsUseful());
	EXPECT_EQ(BricksThrown, 6);
}

TEST_F(BrickThrowerTest, BricksTakenOffTheListStayAliveForTheirWorker)
{
	Use(5, "1", 1);
	TBrickThrower thrower(Screen, BricksThrown, IdleTime);
	TBrick &held = thrower.AddBrick(300, 200);
	ASSERT_TRUE(RunUntil([&] { return held.GetState() == bsLying; }, {&held}));
	held.AssignToWorker();
	thrower.ClearList();
	EXPECT_EQ(thrower.BrickCount(), 0);
	EXPECT_EQ(thrower.WaitingBricks(), 0);
	// The worker still reaches its brick and takes it.
	held.Remove();
	EXPECT_EQ(held.GetState(), bsGone);
	EXPECT_TRUE(thrower.AddBrick(300, 200).IsUseful());
	thrower.FreeAll();
	EXPECT_EQ(thrower.BrickCount(), 0);
}

TEST_F(BrickThrowerTest, GoneBricksAreFreedUnlessTheirWorkerMayStillHoldThem)
{
	Use(4, "1", 1);
	TBrickThrower thrower(Screen, BricksThrown, IdleTime);
	TBrick &taken = thrower.AddBrick(300, 200);
	TBrick &first = thrower.AddBrick(300, 200);
	TBrick &reserved = thrower.AddBrick(300, 200);
	TBrick &second = thrower.AddBrick(300, 200);
	TBrick &useless = thrower.AddBrick(300, 200);
	ASSERT_FALSE(useless.IsUseful());
	const std::vector<TAnimation *> all{&taken, &first, &reserved, &second, &useless};
	ASSERT_TRUE(RunUntil([&] { return second.GetState() == bsLying && useless.GetState() == bsGone; }, all));
	ASSERT_EQ(first.GetState(), bsLying);

	// Taken by its worker, and cracked at the end of the sublevel while a worker walks to it.
	taken.AssignToWorker();
	taken.Remove();
	reserved.AssignToWorker();
	reserved.Crack(0);
	ASSERT_TRUE(RunUntil([&] { return reserved.GetState() == bsGone; }, {&reserved}));
	EXPECT_TRUE(taken.IsReleased());
	EXPECT_FALSE(reserved.IsReleased());

	thrower.FreeGone();
	ASSERT_EQ(thrower.BrickCount(), 2);
	EXPECT_EQ(thrower.GetBrick(0), &first);
	EXPECT_EQ(thrower.GetBrick(1), &second);
	EXPECT_EQ(thrower.WaitingBricks(), 2);
	// The cracked brick's worker still reaches it (the sanitizer build sees a freed one).
	EXPECT_GE(reserved.GetVariant(), 1);
	reserved.Remove();
	EXPECT_EQ(reserved.GetState(), bsGone);
	thrower.FreeAll();
}

} // namespace
} // namespace vantero::sitetest
