// The foreman: his place and shadow from the level, one gesture after another, weighted.

#include "play/USupervisor.h"

#include "SiteTestKit.h"

#include <map>

namespace vantero::sitetest {
namespace {

// Creates TSupervisor objects against a document that places the foreman at "116,5" and 498, the
// comma read as a decimal point as the expected 116.5 shows. The tests check his first key and
// shadow, that a new gesture follows whenever one finishes, how often each of five gestures is
// picked at creation, and that VideoMemoryLow restricts the pick to gesture 01.
class SupervisorTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		UseDocument("", "SupervisorX=\"116,5\" SupervisorY=\"498\"");
	}
};

TEST_F(SupervisorTest, StandsAtTheLevelsPlaceWithHisShadowAndGesturesWithoutPause)
{
	TSupervisor foreman(Screen);
	EXPECT_DOUBLE_EQ(foreman.LastKey().X, 116.5);
	EXPECT_DOUBLE_EQ(foreman.LastKey().Y, 498);
	EXPECT_DOUBLE_EQ(foreman.LastKey().FrameRate, 10);
	// rfind from position 0 returns 0 only when the name starts with the prefix.
	EXPECT_EQ(foreman.LastKey().SpriteName.str().rfind("characters/prorab0", 0), 0u);
	const TKey &shadow = foreman.GetShadow().LastKey();
	EXPECT_EQ(shadow.SpriteName, "characters/shadow");
	// The shadow sits 17 right and 51 below him: 116.5 + 17 = 133.5, 498 + 51 = 549.
	EXPECT_DOUBLE_EQ(shadow.X, 133.5);
	EXPECT_DOUBLE_EQ(shadow.Y, 549);
	EXPECT_DOUBLE_EQ(shadow.Alpha, 128);
	for (int i = 0; i < 3000; ++i) {
		foreman.Draw();
		// Fails when a finished gesture has not been followed by a new key within 0.02 s.
		ASSERT_FALSE(foreman.IsFinished() && foreman.LastKey().Time + 0.02 < foreman.Time) << "idle at frame " << i;
	}
}

TEST_F(SupervisorTest, GesturesFollowTheirWeightsAndOnlyTheFirstWithLowVideoMemory)
{
	std::map<std::string, int> counts;
	for (int i = 0; i < 4000; ++i) {
		TSupervisor foreman(Screen);
		++counts[foreman.LastKey().SpriteName];
	}
	// Weights 4, 2, 1, 1, 2 of 10.
	const int weights[] = {4, 2, 1, 1, 2};
	// 4000 draws over a total weight of 10 give 400 per weight unit, with a tolerance of 120.
	for (int g = 1; g <= 5; ++g)
		EXPECT_NEAR(counts["characters/prorab" + TwoDigits(g)], 400 * weights[g - 1], 120) << g;

	VideoMemoryLow = true;
	for (int i = 0; i < 50; ++i)
		EXPECT_EQ(TSupervisor(Screen).LastKey().SpriteName, "characters/prorab01");
}

} // namespace
} // namespace vantero::sitetest
