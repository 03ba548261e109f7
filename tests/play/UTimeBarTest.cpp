// The time bar: its exact timing, pause and freeze, the points for the rest after a win, the time
// tip, the scary rest, the bubbles and what it draws.

#include "SiteTestKit.h"

#include "tools/botkit/UBoardBot.h"
#include "play/UTimeBar.h"
#include "shell/UFormShared.h"

#include <cmath>

namespace vantero::sitetest {
namespace {

// A tip queue that counts every request of every frame.
class TCountingTips : public ITipQueue {
public:
	struct TRequest {
		int Index;
		uint8_t Flags;
		double CenterX, CenterY, ArrowX, ArrowY, Distance;
	};
	void ShowTip(int Index, uint8_t Flags, double CenterX, double CenterY, double ArrowX, double ArrowY,
		double Distance) override
	{
		Requests.push_back({Index, Flags, CenterX, CenterY, ArrowX, ArrowY, Distance});
	}
	std::vector<TRequest> Requests;
};

class TCountingPlayer : public TBotPlayer {
public:
	ITipQueue &GetTips() override { return Tips; }
	TCountingTips Tips;
};

class TTipManager : public TBotManager {
public:
	IPlayer &CurrentPlayer() override { return Player; }
	TCountingPlayer Player;
};

// A picture that records where and what it was asked to draw.
class TRecordingSprite : public TSprite {
public:
	struct TCall {
		TRect Source;
		int Alpha;
		double X, Y;
	};
	TRecordingSprite(int width, int height, std::vector<std::pair<std::string, TCall>> &log, std::string name)
		: Log(log), Name(std::move(name))
	{
		Width = width;
		Height = height;
	}
	void Draw(TRect source, int alpha, uint8_t, double, double x, double y) override { Log.push_back({Name, {source, alpha, x, y}}); }
	void DrawPieces(TRect, int, uint8_t, double, double, double) override {}
	std::vector<std::pair<std::string, TCall>> &Log;
	std::string Name;
};

class TimeBarTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		UseDocument("TimebarScaryRest=\"0,25\" PointsForTime=\"1000\" GameTimeTipX=\"249\" GameTimeTipY=\"300\" "
					"GameBubblesDX=\"248\" GameBubblesDY=\"130\"",
			"");
		Screen.SubLevel->SetTimeLimit(120);
		TimeLineX = 228;
		TimeLineY = 130;
		DevFlag2 = false;
		Bar = std::make_unique<TTimeBar>(Screen, Manager);
		Screen.TimeBar = Bar.get();
	}
	void TearDown() override
	{
		DevFlag2 = false;
		SiteTest::TearDown();
	}

	// One frame as the game screen runs it.
	void Frame()
	{
		Bar->Update();
		Bar->Draw();
	}
	// Frames for Seconds of play.
	void Play(double seconds)
	{
		const int frames = static_cast<int>(std::lround(seconds / FrameTime));
		for (int i = 0; i < frames; ++i)
			Frame();
	}
	// Fills the bar and plays until it runs.
	void FillUp()
	{
		Bar->Fill();
		for (int i = 0; i < 1000 && Bar->GetState() == tbFilling; ++i)
			Frame();
		ASSERT_EQ(Bar->GetState(), tbRunning);
	}

	TTipManager Manager;
	std::unique_ptr<TTimeBar> Bar;
};

TEST_F(TimeBarTest, FillsInTwoThirdsOfASecondThenRunsExactlyTheTimeLimitUnlessPausedOrFrozen)
{
	Bar->Fill();
	Play(0.66);
	EXPECT_EQ(Bar->GetState(), tbFilling);
	Frame();
	EXPECT_EQ(Bar->GetState(), tbRunning);
	EXPECT_DOUBLE_EQ(Bar->FillLevel, 1.0);

	// Ten seconds of pause and ten frozen seconds do not count.
	Play(30);
	Bar->SetPaused(true);
	EXPECT_TRUE(Bar->IsPaused());
	Play(10);
	Bar->SetPaused(false);
	Bar->Freeze();
	Play(10);
	EXPECT_NEAR(Bar->FillLevel, 0.75, 1e-9);
	Bar->Drain(false);
	Play(2);
	ASSERT_EQ(Bar->GetState(), tbEmpty);

	// The next sublevel reuses the bar: a drain ends the freeze, and the full bar lasts 120 seconds.
	FillUp();
	Play(119.9);
	EXPECT_EQ(Bar->GetState(), tbRunning);
	Play(0.2);
	EXPECT_EQ(Bar->GetState(), tbEmpty);
	EXPECT_EQ(Bar->FillLevel, 0.0);
}

TEST_F(TimeBarTest, DrainingTurnsTheRestIntoPointsOnlyAfterAWin)
{
	struct TCase {
		bool Award;
		double Rest;
		double Points;
	};
	for (const TCase &c : {TCase{true, 0.5, 500}, TCase{false, 0.5, 0}, TCase{true, 0.1, 100}, TCase{true, 0.013, 13}}) {
		SCOPED_TRACE(c.Rest);
		Bar = std::make_unique<TTimeBar>(Screen, Manager);
		FillUp();
		Bar->FillLevel = c.Rest;
		Screen.Score = 700;
		Bar->Drain(c.Award);
		double seconds = 0;
		while (Bar->GetState() != tbEmpty && seconds < 5) {
			Frame();
			seconds += FrameTime;
		}
		// The liquid is worth its share of "PointsForTime", not a point more for the last step below empty.
		EXPECT_NEAR(Screen.Score, 700 + c.Points, 1e-6);
		EXPECT_NEAR(seconds, c.Rest / 0.7, 0.011);
	}
}

TEST_F(TimeBarTest, FillOnlyFromEmptyAndDrainOfAnEmptyBarDoesNothing)
{
	Bar->Drain(true);
	EXPECT_EQ(Bar->GetState(), tbEmpty);
	Bar->Fill();
	for (const bool running : {false, true}) {
		if (running)
			Play(1);
		EXPECT_THROW(Bar->Fill(), EGameError);
		try {
			Bar->Fill();
		} catch (const EGameError &e) {
			EXPECT_STREQ(e.what(), "TTimeBar.Fill failed");
		}
	}
}

TEST_F(TimeBarTest, TimeTipIsAskedForEveryRunningFrameBelowNineTenthsOrOnTheDeveloperKey)
{
	std::vector<TCountingTips::TRequest> &requests = Manager.Player.Tips.Requests;
	FillUp();
	Play(11.9); // 120 s for the bar: 0.9 is reached after 12 s
	EXPECT_TRUE(requests.empty());
	DevFlag2 = true;
	Frame();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_FALSE(DevFlag2);
	Play(0.5);
	const size_t frames = requests.size();
	EXPECT_GE(frames, 40u);
	Frame();
	EXPECT_EQ(requests.size(), frames + 1);
	const TCountingTips::TRequest &r = requests.back();
	EXPECT_EQ(r.Index, 5);
	EXPECT_EQ(r.Flags, 1);
	EXPECT_DOUBLE_EQ(r.CenterX, 640);
	EXPECT_DOUBLE_EQ(r.CenterY, 300);
	EXPECT_DOUBLE_EQ(r.ArrowX, 249);
	EXPECT_DOUBLE_EQ(r.ArrowY, 300);
	EXPECT_DOUBLE_EQ(r.Distance, 0);
	// Draining asks no more.
	Bar->Drain(false);
	Play(0.5);
	EXPECT_EQ(requests.size(), frames + 1);
}

TEST_F(TimeBarTest, ScaryOnlyWhileRunningBelowTheRest)
{
	struct TCase {
		uint8_t State;
		double Level;
		bool Scary;
	};
	for (const TCase &c : {TCase{tbRunning, 0.26, false}, TCase{tbRunning, 0.24, true}, TCase{tbFilling, 0.1, false},
			 TCase{tbDraining, 0.1, false}, TCase{tbEmpty, 0, false}}) {
		Bar->State = c.State;
		Bar->FillLevel = c.Level;
		EXPECT_EQ(Bar->IsScary(), c.Scary) << int(c.State) << " " << c.Level;
	}
}

TEST_F(TimeBarTest, BubblesStayInTheLiquidAtMostTenAndStartHalfASecondApartAtLeast)
{
	FillUp();
	std::array<bool, 10> wasActive{};
	for (size_t i = 0; i < 10; ++i)
		wasActive[i] = Bar->Bubbles[i].Active;
	double lastStart = -1;
	int starts = 0;
	// All ten were rising at some frame since the last start: the next one may start as soon as a place is free.
	bool fullSinceStart = false;
	for (int frame = 0; frame < 12000; ++frame) {
		// Low liquid for a while: bubbles must end at its surface.
		if (frame == 3000)
			Bar->SetAlmostEmpty();
		if (frame == 3000)
			Bar->Freeze();
		Frame();
		int active = 0;
		for (size_t i = 0; i < 10; ++i) {
			const TTimeBarBubble &b = Bar->Bubbles[i];
			if (b.Active) {
				++active;
				EXPECT_LE(b.Height, Bar->FillLevel);
				EXPECT_GE(b.Size, 1);
				EXPECT_LE(b.Size, 3);
				if (!wasActive[i]) {
					const double now = frame * FrameTime;
					if (lastStart >= 0 && !fullSinceStart) {
						EXPECT_GE(now - lastStart, 0.5 - 1e-9) << frame;
					}
					lastStart = now;
					fullSinceStart = false;
					++starts;
				}
			}
			wasActive[i] = b.Active;
		}
		EXPECT_LE(active, 10);
		fullSinceStart = fullSinceStart || active == 10;
	}
	EXPECT_GT(starts, 20);
}

TEST_F(TimeBarTest, DrawsTheFilledLowerPartOfLiquidThenBubblesThenLeaves)
{
	std::vector<std::pair<std::string, TRecordingSprite::TCall>> log;
	TSpritePool pool(true);
	for (const char *name : {"levels/02/timeline", "levels/02/timeline_leafs", "stuff/bubble01", "stuff/bubble02",
			 "stuff/bubble03"}) {
		auto sequence = std::make_unique<TSequence>(name, true);
		sequence->AddFrame(std::make_unique<TRecordingSprite>(43, 329, log, name));
		pool.AddSequence("test", std::move(sequence));
	}
	SpritePool = &pool;
	Screen.Level = 2;
	FillUp();
	Bar->FillLevel = 0.5;
	Bar->Bubbles = {};
	Bar->Bubbles[3] = TTimeBarBubble{true, 0.25, 0, 2.0, 0, 2};
	log.clear();
	Bar->Draw();
	ASSERT_EQ(log.size(), 3u);
	// round(0.5 x 329) = 164 (half to even).
	EXPECT_EQ(log[0].first, "levels/02/timeline");
	EXPECT_EQ(log[0].second.Source, (TRect{0, 164, 43, 329}));
	EXPECT_EQ(log[0].second.Alpha, 255);
	EXPECT_DOUBLE_EQ(log[0].second.X, 228);
	EXPECT_DOUBLE_EQ(log[0].second.Y, 130 + 164);
	EXPECT_EQ(log[1].first, "stuff/bubble02");
	EXPECT_DOUBLE_EQ(log[1].second.X, 250);       // 248 + 2 + 4 sin 0
	EXPECT_DOUBLE_EQ(log[1].second.Y, 247 + 130); // round(0.75 x 329) = 247
	EXPECT_EQ(log[2].first, "levels/02/timeline_leafs");
	EXPECT_EQ(log[2].second.Source, log[0].second.Source);

	// Another level's pictures once the level folder changes (this pool has none: only the bubble is drawn).
	Screen.Level = 3;
	log.clear();
	Bar->Draw();
	ASSERT_EQ(log.size(), 1u);
	EXPECT_EQ(log[0].first, "stuff/bubble02");
}

} // namespace
} // namespace vantero::sitetest
