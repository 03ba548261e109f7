// The bot's site: the real workers, bricks, mechanic and conveyor run by the site's frame on the
// shipped data; the idle time of the flow sends workers home and the last one leaving loses the sublevel.

#include "SiteTestKit.h"
#include "tools/botkit/UBotSite.h"

namespace vantero::sitetest {
namespace {

class BotSiteTest : public SiteTest {
protected:
	// Runs the site frame by frame until the predicate holds (at most Seconds); true when it held.
	template <class P>
	bool FrameUntil(TBotSite &site, P predicate, double seconds)
	{
		for (double t = 0; t < seconds; t += FrameTime) {
			if (predicate())
				return true;
			site.Frame();
			Clock += FrameTime;
		}
		return predicate();
	}

	double Clock = 0;
};

TEST_F(BotSiteTest, WithoutBricksTheWorkersLeaveOneByOneAndTheLastLosesTheSublevel)
{
	UseShippedData(1, 1);
	TBotSite site(*Screen.LevelNode, *Screen.SubLevel, 1);
	const int workers = Screen.SubLevel->Worker().Count();
	ASSERT_GE(workers, 2);
	int bricksNeeded = 0;
	for (int i = 0; i < workers; ++i)
		bricksNeeded = std::max(bricksNeeded, Screen.SubLevel->Worker().Item(i).Bricks());
	// The board throws enough bricks for everybody to come, then nothing more.
	for (int i = 0; i < bricksNeeded; ++i)
		site.AddBrick(FieldX + (i % 10) * CellSize, FieldY + 9 * CellSize);
	EXPECT_EQ(site.Crew.BricksThrown, bricksNeeded);
	ASSERT_TRUE(FrameUntil(site, [&] { return !site.Crew.WorkersArriving; }, 10));

	// When each worker is asked to leave (the idle time counts from the last brick, then from the last request).
	std::vector<double> askedAt(static_cast<size_t>(workers), -1);
	ASSERT_TRUE(FrameUntil(
		site,
		[&] {
			for (int i = 0; i < workers; ++i)
				if (askedAt[static_cast<size_t>(i)] < 0 && site.Crew.Worker(i).GetLeaveFlag() == 1)
					askedAt[static_cast<size_t>(i)] = Clock;
			return site.EndState == esLost;
		},
		120.0 * workers));
	EXPECT_EQ(site.WorkersLeft, workers);
	double previous = 0;
	for (int i = 0; i < workers; ++i) {
		const double leaving = AttributeReal(Screen.SubLevel->Worker().Item(i), "LeavingTime");
		EXPECT_NEAR(askedAt[static_cast<size_t>(i)] - previous, leaving, 0.025) << i;
		previous = askedAt[static_cast<size_t>(i)];
	}
	ASSERT_FALSE(site.Messages.empty());
	EXPECT_EQ(site.Messages.back(), 4);
}

TEST_F(BotSiteTest, ABoxTravelsTheRealConveyorWhileTheWorkersCarryBricks)
{
	UseShippedData(2, 3);
	TBotSite site(*Screen.LevelNode, *Screen.SubLevel, 2);
	for (int i = 0; i < 30; ++i)
		site.AddBrick(FieldX + (i % 10) * CellSize, FieldY + 9 * CellSize);
	site.Conveyor.PushBlock(1, FieldX + 5 * CellSize, FieldY + 9 * CellSize);
	bool carried = false;
	int frames = 0;
	ASSERT_TRUE(FrameUntil(
		site,
		[&] {
			// The board goes on throwing a brick now and then.
			if (++frames % 500 == 0)
				site.AddBrick(FieldX + 4 * CellSize, FieldY + 9 * CellSize);
			for (int i = 0; i < site.Crew.Count(); ++i)
				carried = carried || site.Crew.Worker(i).GetState() == wsCarrying;
			return site.Conveyor.DeliveredCount() == 1 && site.Conveyor.IsBusy() == bcFree;
		},
		120));
	EXPECT_TRUE(carried);
	EXPECT_EQ(site.EndState, esPlaying);
	EXPECT_EQ(site.WorkersLeft, 0);
}

} // namespace
} // namespace vantero::sitetest
