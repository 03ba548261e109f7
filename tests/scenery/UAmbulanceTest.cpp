// The medics: one collapsed worker at a time is run to, picked up once and carried off; a worker
// who is no longer lying there is not lifted.

#include "scenery/UAmbulance.h"

#include "SceneryTestKit.h"

namespace vantero::scenerytest {
namespace {

class AmbulanceTest : public SceneryTest {
protected:
	void SetUp() override
	{
		SceneryTest::SetUp();
		MedicsOwned = std::make_unique<TAmbulance>(Screen);
		Screen.Ambulance = MedicsOwned.get();
	}

	// Renders the medics and the workers (the workers call for them every frame while they lie).
	std::vector<TAnimation *> All()
	{
		std::vector<TAnimation *> all{&M().Medics()};
		for (const std::unique_ptr<TWorker> &w : Workers)
			all.push_back(w.get());
		return all;
	}

	// The medics, made once the level is there.
	TAmbulance &M() { return *MedicsOwned; }
	std::unique_ptr<TAmbulance> MedicsOwned;
};

TEST_F(AmbulanceTest, FetchOneCollapsedWorkerAtATimeAndPickEachUpOnce)
{
	TWorker &first = CollapsedWorker(500);
	TWorker &second = CollapsedWorker(300);
	const double lyingAt = first.GetCurrent().X;
	// The first to call is fetched; the second's calls are ignored while the medics are busy.
	M().Rescue(first);
	EXPECT_EQ(M().GetState(), asRunning);
	EXPECT_EQ(M().GetPatient(), &first);
	Run(0.05, All());
	EXPECT_EQ(M().GetPatient(), &first);
	// They run in from the left edge, on the walking line, to where he lies.
	ASSERT_TRUE(RunUntil([&] { return M().GetState() == asCarrying; }, All(), 60));
	EXPECT_NEAR(M().Medics().GetCurrent().X, lyingAt, 1);
	EXPECT_NEAR(M().Medics().GetCurrent().Y, Line, 1e-6);
	EXPECT_EQ(first.GetState(), wsIdle); // back on his feet at the building site
	EXPECT_EQ(first.LastKey().X, 0);
	EXPECT_EQ(second.GetState(), wsCollapsed);
	// Carried off beyond the right edge; then free for the second, who has been calling all along.
	ASSERT_TRUE(RunUntil([&] { return M().GetPatient() == &second; }, All(), 60));
	EXPECT_GE(M().Medics().Keys[0].X, 880 - 1); // they came back from where they left
	ASSERT_TRUE(RunUntil([&] { return second.GetState() == wsIdle; }, All(), 60));
	ASSERT_TRUE(RunUntil([&] { return M().IsDone(); }, All(), 60));
	EXPECT_EQ(M().GetState(), asIdle);
	EXPECT_EQ(M().GetPatient(), nullptr);
	EXPECT_NEAR(M().Medics().GetCurrent().X, 880, 1);
	EXPECT_FALSE(ErrorRaised);
}

TEST_F(AmbulanceTest, AWorkerNoLongerLyingThereIsNotLiftedAndTheyLeaveEmptyHanded)
{
	TWorker &w = CollapsedWorker(500);
	M().Rescue(w);
	Run(1, {&M().Medics()});
	w.SetIdle(); // up again before they arrive (he must not be made to recover twice)
	ASSERT_NO_THROW(RunUntil([&] { return M().IsDone(); }, {&M().Medics()}, 60));
	EXPECT_FALSE(ErrorRaised);
	EXPECT_EQ(M().GetState(), asIdle);
	EXPECT_EQ(M().GetPatient(), nullptr);
	EXPECT_NEAR(M().Medics().GetCurrent().X, 880, 1);
}

TEST_F(AmbulanceTest, TwoShadowsUnderTheMedicsOnlyWhileTheyAreOnTheSite)
{
	Run(0.5, {&M().Medics()});
	EXPECT_TRUE(Draws("characters/shadow").empty()); // idle before any call: none at the corner
	TWorker &w = CollapsedWorker(500);
	M().Rescue(w);
	animtest::DrawLog().clear();
	Run(1, {&M().Medics()});
	const std::vector<animtest::TDrawCall> shadows = Draws("characters/shadow");
	ASSERT_GE(shadows.size(), 2u);
	const TKey &at = M().Medics().GetCurrent();
	const double left = shadows[shadows.size() - 2].X + 16;
	const double right = shadows.back().X + 16;
	EXPECT_NEAR(left, at.X - 27, 1.5);
	EXPECT_NEAR(right, at.X + 27, 1.5);
	EXPECT_NEAR(shadows.back().Y + 5, at.Y - 3, 1.5);
}

} // namespace
} // namespace vantero::scenerytest
