// The busiest site that the benchmark and the composite picture rely on really is busy: workers
// fetching and carrying, forty bricks on the ground, a box on the conveyor, ten bubbles.

#include "SiteTestKit.h"

#include "play/UBlockCarrying.h"
#include "tools/botkit/UBoardBot.h"
#include "tools/botkit/UBusySite.h"

namespace vantero::sitetest {
namespace {

class BusySiteTest : public SiteTest {};

TEST_F(BusySiteTest, StaysBusyFrameAfterFrame)
{
	for (const char *layout : {"R800x600", "R1280x720"}) {
		UseShippedData(1, 1, layout);
		TBotManager manager;
		TBusySite site(manager, 1, 1);
		site.WarmUp(12);
		int carrying = 0;
		for (int i = 0; i < 300; ++i) {
			site.Frame();
			carrying = std::max(carrying, site.CarryingWorkers());
			// Refilled at the start of each frame; a brick taken or cracked during the frame is missing till the next.
			EXPECT_GE(site.BricksOnGround(), 37) << layout;
			EXPECT_NE(site.GetBlockCarrying()->IsBusy(), bcFree) << layout;
		}
		EXPECT_GE(carrying, 4) << layout;
		EXPECT_EQ(site.ActiveBubbles(), 10) << layout;
		EXPECT_EQ(site.WorkerCount(), 8);
	}
}

} // namespace
} // namespace vantero::sitetest
