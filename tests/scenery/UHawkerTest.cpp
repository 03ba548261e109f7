// The hawker: his walk in whole cycles, the orders at a stop and the wait until they are served,
// his hops along the site and his leaving.

#include "scenery/UHawker.h"

#include "SceneryTestKit.h"

#include <cmath>

namespace vantero::scenerytest {
namespace {

class HawkerTest : public SceneryTest {
protected:
	// Runs until he calls at his next stop (or leaves); true when he is calling.
	bool UntilNextStop(THawker &h)
	{
		RunUntil([&] { return h.GetState() != hsSelling; }, {&h}, 60);
		return RunUntil([&] { return h.GetState() == hsSelling || h.GetState() == hsAbsent; }, {&h}, 60)
			&& h.GetState() == hsSelling;
	}
};

TEST_F(HawkerTest, WalksInInWholeCyclesAndTakesThreeOrdersAtAStopThenWaitsUntilTheyAreServed)
{
	THawker h(Screen);
	EXPECT_EQ(h.GetState(), hsAbsent);
	EXPECT_TRUE(h.IsAbsent());
	EXPECT_FALSE(h.TakeOrder()); // nothing to sell while absent
	h.Arrive();
	EXPECT_EQ(h.GetState(), hsWalking);
	EXPECT_FALSE(h.IsAbsent());
	EXPECT_FALSE(h.TakeOrder()); // nor while walking
	ASSERT_TRUE(UntilNextStop(h));
	// From 860 in cycles of 20 pixels to the first stop at 560 or just left of it, facing left.
	const TKey &at = h.GetCurrent();
	EXPECT_LE(at.X, 560);
	EXPECT_GT(at.X, 540);
	EXPECT_NEAR(std::fmod(860 - at.X, 20), 0, 1e-6);
	EXPECT_EQ(at.Y, Line);
	EXPECT_FALSE(at.FaceRight);

	const bool expected[] = {true, true, true, false};
	for (const bool e : expected)
		EXPECT_EQ(h.TakeOrder(), e);
	EXPECT_EQ(h.GetPending(), 3);
	const double stop = at.X;
	// The calls end, but he stays until the last of the three is served.
	Run(30, {&h});
	EXPECT_EQ(h.GetState(), hsSelling);
	h.Sell();
	h.Sell();
	Run(30, {&h});
	EXPECT_EQ(h.GetState(), hsSelling);
	EXPECT_EQ(h.GetCurrent().X, stop);
	h.Sell();
	ASSERT_TRUE(UntilNextStop(h));
	// The next stop: a hop of 50 to 100 pixels, ending at or just left of its target; fresh orders.
	const double hop = stop - h.GetCurrent().X;
	EXPECT_GE(hop, 50);
	EXPECT_LT(hop, 120);
	EXPECT_TRUE(h.TakeOrder());
}

TEST_F(HawkerTest, HopsLeftUntilAHopWouldEndLeftOf400ThenWalksOffAndIsAbsent)
{
	for (const unsigned seed : {1u, 2u, 3u}) {
		SCOPED_TRACE(seed);
		SeedRandom(seed);
		THawker h(Screen);
		h.Arrive();
		std::vector<double> stops;
		while (UntilNextStop(h))
			stops.push_back(h.GetCurrent().X);
		ASSERT_FALSE(stops.empty());
		for (const double x : stops)
			EXPECT_GE(x, 400 - 20);
		EXPECT_LT(stops.back() - 100, 400); // the last stop: one more hop would end left of 400
		EXPECT_EQ(h.GetState(), hsAbsent);
		EXPECT_TRUE(h.IsAbsent());
		EXPECT_LE(h.GetCurrent().X, -120);
		EXPECT_FALSE(h.TakeOrder());
	}
}

TEST_F(HawkerTest, AStraySaleDoesNotLetHimLeaveAWorkerWhoOrderedLater)
{
	// A sale nobody ordered must not count against the next order: else he would walk off while
	// that worker is still on the way to him.
	THawker h(Screen);
	h.Arrive();
	ASSERT_TRUE(UntilNextStop(h));
	h.Sell();
	EXPECT_EQ(h.GetPending(), 0);
	ASSERT_TRUE(UntilNextStop(h));
	const double stop = h.GetCurrent().X;
	ASSERT_TRUE(h.TakeOrder());
	Run(30, {&h});
	EXPECT_EQ(h.GetState(), hsSelling);
	EXPECT_EQ(h.GetCurrent().X, stop);
}

TEST_F(HawkerTest, HisShadowLiesUnderHimOnlyWhileHeIsOnTheSite)
{
	THawker h(Screen);
	Run(0.5, {&h});
	EXPECT_TRUE(Draws("characters/shadow").empty()); // absent: no shadow in the corner
	h.Arrive();
	Run(0.5, {&h});
	const std::vector<animtest::TDrawCall> shadows = Draws("characters/shadow");
	ASSERT_FALSE(shadows.empty());
	// Centred at (X + 2, Y - 2) at half strength: its 32 x 10 picture's corner 16 and 5 from there.
	const TKey &at = h.GetCurrent();
	EXPECT_NEAR(shadows.back().X, at.X + 2 - 16, 1);
	EXPECT_NEAR(shadows.back().Y, at.Y - 2 - 5, 1);
	EXPECT_EQ(shadows.back().Alpha, 128);
}

} // namespace
} // namespace vantero::scenerytest
