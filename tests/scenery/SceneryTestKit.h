#pragma once
// The ambient cast on the building site without its game screen: the site kit's fake screen and
// pictures, recorded shadow and message-roll pictures, the figures' keys and a walking line at 580.

#include "../play/SiteTestKit.h"

#include "play/UWorkers.h"

#include <string>
#include <vector>

namespace vantero::scenerytest {

using sitetest::TFakeBrick;

// The keys of the 800x600 layout that the figures and the workers read.
inline const std::string FigureKeys = "GameHawkerMaxX=\"860\" GameHawkerEndX=\"560\" GameHawkerMinX=\"-120\" "
									  "GameGirlEndX=\"470\" GameScreenOverRightX=\"880\" MinTireTime=\"40\" "
									  "MaxTireTime=\"70\" CollapseProb=\"0\" PointsForWorker=\"100\"";
inline const std::string LineAttributes = "WorkerInitialY=\"580\" WorkerMinY=\"562\" WorkerMaxY=\"596\"";
constexpr double Line = 580;

class SceneryTest : public sitetest::SiteTest {
protected:
	void SetUp() override
	{
		// Recorded before the site's blank pictures, so that these are the ones found.
		AddRecorded("characters/shadow", 1, 32, 10);
		AddRecorded("stuff/msgrollani", 8, 260, 120);
		for (const char *name : {"extra", "hurry", "moves", "time", "workers", "secret"})
			AddRecorded(std::string("stuff/msg") + name, 10, 240, 100);
		SiteTest::SetUp();
		UseDocument(FigureKeys, LineAttributes);
		animtest::DrawLog().clear();
	}
	void TearDown() override
	{
		DevCollapse = false;
		SiteTest::TearDown();
	}

	void AddRecorded(const std::string &name, int frames, int width, int height)
	{
		auto sequence = std::make_unique<TSequence>(name, true);
		for (int i = 0; i < frames; ++i)
			sequence->AddFrame(std::make_unique<animtest::TRecordingSprite>(name, i, width, height));
		Pool.AddSequence("scenery", std::move(sequence));
	}

	// The draws of a picture recorded since the log was last cleared.
	static std::vector<animtest::TDrawCall> Draws(const std::string &sequence)
	{
		std::vector<animtest::TDrawCall> found;
		for (const animtest::TDrawCall &call : animtest::DrawLog())
			if (call.Sequence == sequence)
				found.push_back(call);
		return found;
	}

	// A worker that has arrived and stands idle at X.
	TWorker &IdleWorker(double x)
	{
		Workers.push_back(std::make_unique<TWorker>(Screen));
		TWorker &w = *Workers.back();
		w.Arrive();
		EXPECT_TRUE(RunUntil([&] { return w.GetState() == wsIdle; }, {&w}, 5));
		w.LastKey().X = x;
		w.SetTireTime(1000);
		return w;
	}

	// A worker lying collapsed under a heavy stone it fetched near X (the developer's flag floors him).
	TWorker &CollapsedWorker(double x)
	{
		TWorker &w = IdleWorker(x);
		Bricks.push_back(std::make_unique<TFakeBrick>(x + 40, Line - 5, 4));
		DevCollapse = true;
		w.CarryBrick(*Bricks.back());
		EXPECT_TRUE(RunUntil([&] { return w.GetState() == wsCollapsed && w.IsFinished(); }, {&w}, 60));
		return w;
	}

	std::vector<std::unique_ptr<TWorker>> Workers;
	std::vector<std::unique_ptr<TFakeBrick>> Bricks;
};

} // namespace vantero::scenerytest
