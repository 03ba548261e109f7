// The shipped game data in both layouts carries every key the time bar, the score counter, the lives
// and the particle bursts read, in a form their readers accept.

#include "SiteTestKit.h"

#include "tools/botkit/UBoardBot.h"
#include "play/ULives.h"
#include "play/UParticleExplosion.h"
#include "play/UScoreCounter.h"
#include "play/UTimeBar.h"

namespace vantero::sitetest {
namespace {

class ShippedSiteKeysTest : public SiteTest {};

TEST_F(ShippedSiteKeysTest, TimeBarLivesAndBurstsRunOnTheShippedDataOfBothLayouts)
{
	for (const char *layout : {"R800x600", "R1280x720"}) {
		SCOPED_TRACE(layout);
		for (const int level : {1, 7}) {
			UseShippedData(level, 7, layout);
			TBotManager manager;
			TTimeBar bar(Screen, manager);
			bar.Fill();
			for (int frame = 0; frame < 200; ++frame) {
				bar.Update();
				bar.Draw();
			}
			EXPECT_EQ(bar.GetState(), tbRunning);
			bar.SetAlmostEmpty();
			EXPECT_TRUE(bar.IsScary());
			Screen.Score = 0;
			bar.Drain(true);
			for (int frame = 0; frame < 100; ++frame) {
				bar.Update();
				bar.Draw();
			}
			EXPECT_EQ(bar.GetState(), tbEmpty);
			EXPECT_GT(Screen.Score, 0);

			TLives lives;
			lives.Lives = 3;
			TScoreCounter counter;
			counter.Score = 1e6;
			for (int frame = 0; frame < 300; ++frame)
				counter.CountScore(lives);
			EXPECT_GT(lives.Lives, 3);

			TParticleExplosion burst;
			burst.Firework(0xFF20FF20u, 100, 100);
			EXPECT_FALSE(burst.Particles().empty());
			burst.Burst(TSprite(), 0, 0);
			EXPECT_TRUE(burst.Particles().empty());
		}
	}
}

} // namespace
} // namespace vantero::sitetest
