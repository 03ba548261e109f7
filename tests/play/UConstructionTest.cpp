// The monument: which frame a sublevel's progress shows, the cross-fade between stages and the
// little figures on each stage.

#include "SiteTestKit.h"

#include "play/UConstruction.h"

namespace vantero::sitetest {
namespace {

// One case: a sublevel, its progress fraction and the monument frame expected for them.
struct TFrameCase {
	int SubLevel;
	double Fraction;
	int Frame;
};

TEST(StageFrameFor, MapsProgressToTheSublevelsFrames)
{
	// Full progress (1) is the sublevel's last frame and anything above it stays there; 0.99 stays
	// one frame short (3 for sublevel 1, 7 for sublevel 2). Sublevel 1 spans frames 0 to 4, and
	// sublevel 7 spans 22 to 24.
	const TFrameCase cases[] = {
		{1, 0, 0}, {1, 0.5, 2}, {1, 0.99, 3}, {1, 1, 4}, {1, 1.5, 4},
		// 0.625 x 4 = 2.5 rounds to even; 0.375 x 4 = 1.5 rounds to 2 as well.
		{1, 0.625, 2}, {1, 0.375, 2},
		{2, 0, 5}, {2, 0.99, 7}, {2, 1, 8}, {3, 1, 12}, {4, 0.5, 14}, {7, 0, 22}, {7, 0.99, 23}, {7, 1, 24},
		// A fraction below 0 stays on the sublevel's first frame.
		{2, -0.5, 5},
	};
	for (const TFrameCase &c : cases)
		EXPECT_EQ(StageFrameFor(c.SubLevel, c.Fraction), c.Frame) << c.SubLevel << " " << c.Fraction;
	// Sublevels outside 1 to 7 throw instead of giving a frame.
	for (const int bad : {0, 8, -1})
		EXPECT_THROW(StageFrameFor(bad, 0.5), EGameError) << bad;
}

class ConstructionTest : public SiteTest {
protected:
	void UseLevel(const std::string &smallWorkers)
	{
		// ConstructionX/Y place the monument; the tests check for 40 and 60 on the stage pictures.
		UseDocument("", "ConstructionX=\"40\" ConstructionY=\"60\"", "", "");
		// The figures belong to the Level element.
		Document->child("Vantero").child("Level").append_buffer(smallWorkers.c_str(), smallWorkers.size());
		// TConstruction reads its SmallWorker figures through this node, so it must point at the
		// Level element that was just appended to.
		Screen.LevelNode = &Root->Level().Item(0);
	}
	double Alpha(TAnimation &a) { return a.GetCurrent().Alpha; }
	void RunMonument(TConstruction &monument, double seconds)
	{
		// Adding 0.5 before truncating rounds the time to the nearest whole number of frames; each
		// Draw advances the monument by one frame.
		const int frames = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < frames; ++i)
			monument.Draw();
	}
};

TEST_F(ConstructionTest, SameFrameCreatesNothingAndAChangeCrossFades)
{
	UseLevel("");
	TConstruction monument(Screen);
	// No stage exists until the first SetProgress.
	EXPECT_EQ(monument.GetCurrent(), nullptr);
	monument.SetProgress(1, 0);
	TConstructionPhase *first = monument.GetCurrent();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->GetFrameNo(), 0);
	EXPECT_EQ(first->GetCurrent().SpriteName, "levels/01/vantero");
	EXPECT_EQ(first->GetCurrent().X, 40);
	EXPECT_EQ(first->GetCurrent().Y, 60);
	// The first stage appears fully opaque, with no fade-in.
	EXPECT_EQ(Alpha(*first), 255);

	monument.SetProgress(1, 0.1); // still frame 0
	EXPECT_EQ(monument.GetCurrent(), first);
	EXPECT_EQ(monument.GetPrevious(), nullptr);

	monument.SetProgress(1, 0.5);
	TConstructionPhase *second = monument.GetCurrent();
	ASSERT_NE(second, first);
	EXPECT_EQ(monument.GetPrevious(), first);
	EXPECT_EQ(second->GetFrameNo(), 2);
	EXPECT_EQ(second->GetCurrent().FrameIndex(), 2);
	EXPECT_EQ(Alpha(*second), 0);
	// The fade-in takes about 1 s and the fade-out about 2 s. After 0.5 s the new stage is near
	// 255 x 0.5 = 127.5 and the old one near 255 x 0.75 ≈ 191.
	RunMonument(monument, 0.5);
	EXPECT_NEAR(Alpha(*second), 127.5, 3);
	EXPECT_NEAR(Alpha(*first), 191, 3);
	EXPECT_EQ(first->GetCurrent().FrameIndex(), 0);
	RunMonument(monument, 0.6);
	EXPECT_EQ(Alpha(*second), 255);
	RunMonument(monument, 1);
	EXPECT_EQ(Alpha(*first), 0);

	// A third stage: the first goes at once, the second fades beneath the third.
	monument.SetProgress(1, 1);
	// The newest two stages stay linked: the earlier `first` is dropped, and `second` becomes the
	// previous stage.
	EXPECT_EQ(monument.GetPrevious(), second);
	EXPECT_EQ(monument.GetCurrent()->GetFrameNo(), 4);
}

TEST_F(ConstructionTest, FiguresStandOnTheirStageAndFadeWithIt)
{
	UseLevel("<SmallWorker Phase=\"1\" X=\"5\" Y=\"6\"/><SmallWorker Phase=\"1\" X=\"50\" Y=\"60\"/>"
		"<SmallWorker Phase=\"3\" X=\"7\" Y=\"8\"/>");
	TConstruction monument(Screen);
	monument.SetProgress(1, 0);
	TConstructionPhase &first = *monument.GetCurrent();
	// Phase 1 figures belong to frame 0 and the Phase 3 figure to frame 2; the Phase value is the
	// frame number plus one.
	ASSERT_EQ(first.GetSmallFigures().size(), 2u);
	TAnimation &figure = *first.GetSmallFigures()[0];
	EXPECT_EQ(figure.Parent, &first);
	EXPECT_EQ(figure.GetCurrent().X, 5);
	EXPECT_EQ(figure.GetCurrent().Y, 6);
	// rfind at position 0 tests for a prefix, so any numbered small figure sprite passes.
	EXPECT_EQ(figure.GetCurrent().SpriteName.str().rfind("characters/small0", 0), 0u);
	EXPECT_FALSE(figure.IsFinished()); // looping

	monument.SetProgress(1, 0.25); // frame 1: no figure
	EXPECT_TRUE(monument.GetCurrent()->GetSmallFigures().empty());
	monument.SetProgress(1, 0.5); // frame 2: Phase 3
	TConstructionPhase &third = *monument.GetCurrent();
	ASSERT_EQ(third.GetSmallFigures().size(), 1u);
	TAnimation &late = *third.GetSmallFigures()[0];
	// A figure starts at its new stage's alpha, 0 here.
	EXPECT_EQ(late.GetCurrent().Alpha, 0);

	// Figures fade out with their stage and in with theirs.
	TConstruction other(Screen);
	other.SetProgress(1, 0);
	// Index 1 is the second Phase 1 figure, on the stage that is about to fade out.
	TAnimation &leaving = *other.GetCurrent()->GetSmallFigures()[1];
	other.SetProgress(1, 0.5);
	TAnimation &arriving = *other.GetCurrent()->GetSmallFigures()[0];
	RunMonument(other, 1.05);
	EXPECT_EQ(arriving.GetCurrent().Alpha, 255);
	// Fading with its stage over 2 s: 255 x (1 - 1.05/2) ≈ 121.
	EXPECT_NEAR(leaving.GetCurrent().Alpha, 255 * (1 - 1.05 / 2), 3);
	EXPECT_FALSE(arriving.IsFinished()); // keeps looping after the fade
	RunMonument(other, 1);
	EXPECT_EQ(leaving.GetCurrent().Alpha, 0);
	// The figures kept stepping through their pictures while fading.
	const double frameBefore = arriving.GetCurrent().Frame;
	RunMonument(other, 0.15);
	EXPECT_NE(arriving.GetCurrent().Frame, frameBefore);
}

TEST_F(ConstructionTest, PauseFreezesStagesAndFigures)
{
	UseLevel("<SmallWorker Phase=\"1\" X=\"5\" Y=\"6\"/><SmallWorker Phase=\"3\" X=\"5\" Y=\"6\"/>");
	TConstruction monument(Screen);
	monument.SetProgress(1, 0);
	monument.SetProgress(1, 0.5);
	// Pausing after the change freezes both the fading new stage and the old one.
	monument.SetPaused(true);
	TConstructionPhase &current = *monument.GetCurrent();
	TAnimation &figure = *current.GetSmallFigures()[0];
	RunMonument(monument, 0.5);
	EXPECT_EQ(Alpha(current), 0);
	// A paused figure's time does not advance at all.
	EXPECT_EQ(figure.Time, 0);
	EXPECT_TRUE(monument.GetPrevious()->GetPaused());
	monument.SetPaused(false);
	RunMonument(monument, 1.05);
	EXPECT_EQ(Alpha(current), 255);
	EXPECT_GT(figure.Time, 1);
}

TEST_F(ConstructionTest, LevelWithoutMonumentPictureStillWorks)
{
	UseLevel("<SmallWorker Phase=\"1\" X=\"5\" Y=\"6\"/>");
	// Level 9 ships no monument picture, so the stages get no sequence while frames and figures
	// still behave as usual.
	Screen.Level = 9;
	TConstruction monument(Screen);
	monument.SetProgress(1, 0);
	monument.SetProgress(1, 1);
	RunMonument(monument, 2.5);
	EXPECT_EQ(monument.GetCurrent()->GetCurrent().Sequence, nullptr);
	EXPECT_EQ(monument.GetCurrent()->GetFrameNo(), 4);
	// The figure built on the first stage remains on it while that stage is the previous one.
	EXPECT_EQ(monument.GetPrevious()->GetSmallFigures().size(), 1u);
}

TEST_F(ConstructionTest, ShippedLevelsPlaceTheirFiguresOnFramesThatExist)
{
	for (int level = 1; level <= 7; ++level) {
		UseShippedData(level, 1);
		for (const TXMLSmallWorkerType &small : Screen.LevelNode->SmallWorker()) {
			EXPECT_GE(small.Phase(), 1) << level;
			// 25 possible Phase values match the frames 0 to 24 that StageFrameFor can return.
			EXPECT_LE(small.Phase(), 25) << level;
		}
	}
}

} // namespace
} // namespace vantero::sitetest
