// The girl and the crazy man on their errands, and what every figure of the cast shares: the burst
// at the end of a sublevel, the bare figures made with little video memory, the walking line.

#include "scenery/UAmbientCast.h"
#include "scenery/UAmbulance.h"
#include "scenery/UCrazyMan.h"
#include "scenery/UGirl.h"
#include "scenery/UHawker.h"

#include "SceneryTestKit.h"

#include <algorithm>
#include <functional>

namespace vantero::scenerytest {
namespace {

class FiguresTest : public SceneryTest {
protected:
	// The figure's current place each frame until it is done (at most Seconds).
	struct TTrack {
		std::vector<double> X;
		std::vector<double> Y;
		bool Done = false;
	};
	TTrack Follow(TAnimation &figure, const std::function<bool()> &done, double seconds = 120)
	{
		TTrack track;
		const int frames = static_cast<int>(seconds / FrameTime);
		for (int i = 0; i < frames && !(track.Done = done()); ++i) {
			figure.Render();
			const TKey &at = figure.GetCurrent();
			track.X.push_back(at.X);
			track.Y.push_back(at.Y);
		}
		return track;
	}
	// Seconds the figure stood at X (within a pixel).
	static double SecondsAt(const TTrack &track, double x)
	{
		return static_cast<double>(std::count_if(track.X.begin(), track.X.end(), [x](double v) {
			return std::abs(v - x) < 1;
		})) * FrameTime;
	}
};

TEST_F(FiguresTest, TheGirlAndTheCrazyManComeByStopToGestureOnTheWalkingLineAndLeaveBeyondTheRightEdge)
{
	struct TCase {
		const char *Name;
		std::function<std::unique_ptr<IAmbientFigure>()> Make;
		double From;
		double Stop;
		double MinStand; // seconds at the stop: the gestures and their pauses
	};
	const TCase cases[] = {
		{"girl", [this] { return std::make_unique<TGirl>(Screen); }, 880, 470, 1 + 2 * 24 / 18.0 - 0.1},
		{"crazy man", [this] { return std::make_unique<TCrazyMan>(Screen); }, 0, 200, 4 + 3 * 30 / 15.0 - 0.1},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.Name);
		std::unique_ptr<IAmbientFigure> figure = c.Make();
		EXPECT_TRUE(figure->IsDone()); // not on the site yet
		figure->Arrive();
		EXPECT_FALSE(figure->IsDone());
		const TTrack track = Follow(*figure, [&] { return figure->IsDone(); });
		ASSERT_TRUE(track.Done);
		EXPECT_NEAR(track.X.front(), c.From, 2);
		EXPECT_GE(SecondsAt(track, c.Stop), c.MinStand);
		EXPECT_NEAR(track.X.back(), 880, 1);
		// Never off the walking line (up into the board) and never beyond the two edges' outsides.
		for (const double y : track.Y)
			ASSERT_EQ(y, Line);
		EXPECT_GE(*std::min_element(track.X.begin(), track.X.end()), std::min(c.From, c.Stop) - 1);
		EXPECT_LE(*std::max_element(track.X.begin(), track.X.end()), 880 + 1);
		EXPECT_TRUE(Screen.Exploded.empty());
		// Sent again, the figure comes again.
		figure->Arrive();
		EXPECT_FALSE(figure->IsDone());
	}
}

// One figure of the cast, seen the way the game screen sees it at the end of a sublevel.
struct TCastMember {
	const char *Name;
	std::unique_ptr<TAnimation> Owned;
	TAnimation *Drawn = nullptr;
	std::function<void()> Arrive;
	std::function<void(double)> ExplodeAfter;
	std::function<bool()> Gone; // IsAbsent for the hawker, IsDone for the others
};

class CastTest : public FiguresTest {
protected:
	// The four figures, each sent onto the site (the medics to a worker lying at 500) unless Bare.
	std::vector<TCastMember> Cast(bool send)
	{
		std::vector<TCastMember> cast;
		auto hawker = std::make_unique<THawker>(Screen);
		THawker *h = hawker.get();
		cast.push_back({"hawker", std::move(hawker), h, [h] { h->Arrive(); }, [h](double d) { h->ExplodeAfter(d); },
			[h] { return h->IsAbsent(); }});
		for (const bool girl : {true, false}) {
			std::unique_ptr<IAmbientFigure> f;
			if (girl)
				f = std::make_unique<TGirl>(Screen);
			else
				f = std::make_unique<TCrazyMan>(Screen);
			IAmbientFigure *p = f.get();
			cast.push_back({girl ? "girl" : "crazy man", std::move(f), p, [p] { p->Arrive(); },
				[p](double d) { p->ExplodeAfter(d); }, [p] { return p->IsDone(); }});
		}
		Medics = std::make_unique<TAmbulance>(Screen);
		TAmbulance *m = Medics.get();
		cast.push_back({"medics", nullptr, &m->Medics(), [this, m] { m->Rescue(CollapsedWorker(500)); },
			[m](double d) { dynamic_cast<IAmbientFigure &>(*m).ExplodeAfter(d); },
			[m] { return dynamic_cast<IAmbientFigure &>(*m).IsDone(); }});
		if (send)
			for (TCastMember &member : cast)
				member.Arrive();
		return cast;
	}

	std::unique_ptr<TAmbulance> Medics;
};

TEST_F(CastTest, EachFigureOnTheSiteBurstsOnceAtItsTimeAndIsThenGoneForGood)
{
	std::vector<TCastMember> cast = Cast(true);
	for (TCastMember &member : cast) {
		SCOPED_TRACE(member.Name);
		Run(2, {member.Drawn});
		ASSERT_FALSE(member.Gone());
		ASSERT_GT(member.Drawn->GetCurrent().X, 0);
		member.ExplodeAfter(0.5);
		Run(0.45, {member.Drawn});
		EXPECT_TRUE(Screen.Exploded.empty());
		Run(3, {member.Drawn});
		ASSERT_EQ(Screen.Exploded.size(), 1u);
		EXPECT_EQ(Screen.Exploded[0], member.Drawn);
		EXPECT_TRUE(member.Gone());
		EXPECT_TRUE(member.Drawn->GetCurrent().Hidden);
		// Gone for good: sent again, it does not come back.
		member.Arrive();
		Run(1, {member.Drawn});
		EXPECT_TRUE(member.Gone());
		EXPECT_TRUE(member.Drawn->GetCurrent().Hidden);
		Screen.Exploded.clear();
	}
}

TEST_F(CastTest, AFigureNotOnTheSiteLeavesNoBurstBehindAndIsNotWaitedFor)
{
	std::vector<TCastMember> cast = Cast(false);
	animtest::DrawLog().clear();
	for (TCastMember &member : cast) {
		SCOPED_TRACE(member.Name);
		member.ExplodeAfter(0);
		Run(0.5, {member.Drawn});
		EXPECT_TRUE(member.Gone());
	}
	EXPECT_TRUE(Screen.Exploded.empty());
	EXPECT_TRUE(Draws("characters/shadow").empty());
}

TEST_F(CastTest, WithLowVideoMemoryTheFiguresAreInertNeverComeNeverBurstAndAreNeverWaitedFor)
{
	VideoMemoryLow = true;
	std::vector<TCastMember> cast = Cast(false);
	VideoMemoryLow = false; // the worker that lies for the medics is an ordinary one
	THawker &hawker = static_cast<THawker &>(*cast[0].Drawn);
	EXPECT_TRUE(hawker.IsBare());
	for (TCastMember &member : cast) {
		SCOPED_TRACE(member.Name);
		member.Arrive();
		animtest::DrawLog().clear();
		EXPECT_EQ(member.Drawn->Keys.Count(), 1);
		member.ExplodeAfter(0);
		Run(2, {member.Drawn});
		EXPECT_TRUE(member.Gone());
		EXPECT_EQ(member.Drawn->Keys.Count(), 1);
		EXPECT_TRUE(animtest::DrawLog().empty()); // not even a shadow
	}
	EXPECT_EQ(hawker.GetState(), hsAbsent);
	EXPECT_FALSE(hawker.TakeOrder());
	EXPECT_EQ(Medics->GetState(), asIdle);
	EXPECT_TRUE(Screen.Exploded.empty());
}

TEST_F(CastTest, TheMakersGiveTheScreenItsFourFiguresAndItsRoll)
{
	const auto savedCast = AmbientCastMaker;
	const auto savedRoll = MessageRollMaker;
	InstallScenery();
	ASSERT_TRUE(AmbientCastMaker);
	ASSERT_TRUE(MessageRollMaker);
	TAmbientCast cast = AmbientCastMaker(Screen);
	EXPECT_NE(dynamic_cast<THawker *>(cast.Hawker.get()), nullptr);
	EXPECT_NE(dynamic_cast<TGirl *>(cast.Girl.get()), nullptr);
	EXPECT_NE(dynamic_cast<TCrazyMan *>(cast.CrazyMan.get()), nullptr);
	// The medics burst and are waited for like the others.
	EXPECT_NE(dynamic_cast<IAmbientFigure *>(cast.Ambulance.get()), nullptr);
	EXPECT_NE(MessageRollMaker(Screen), nullptr);
	AmbientCastMaker = savedCast;
	MessageRollMaker = savedRoll;
}

} // namespace
} // namespace vantero::scenerytest
