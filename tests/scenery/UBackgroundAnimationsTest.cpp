// The background animations: the kind each engine name makes, looping against periodic objects, the
// seeded period clock and pausing, every choreography's length and end, the flower that stays open,
// seagulls that enter and leave the picture whole, the drawing order with the props, and the
// shipped levels of both layouts.

#include "../play/GameScreenTestKit.h"

#include "render/UGraphicsFile.h"
#include "scenery/UBackgroundAnimations.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <typeinfo>

namespace vantero {
namespace {

using namespace sitetest;
using animtest::DrawLog;
using animtest::TRecordingSprite;

// Seconds per frame for the whole fixture: SetUp makes it FrameTime, so each Render advances an
// animation by 0.01 s, and the helpers turn seconds into frame counts with it.
constexpr double Step = 0.01;

// What the object showed after one frame.
struct TSample {
	// The animation's own clock after the frame, not the sample's index.
	double Time = 0;
	// True only when the current key is not hidden and has a sequence to draw.
	bool Shown = false;
	double X = 0;
	double Y = 0;
	int Frame = 0;
	// Set from Mirror == FaceRight on the current key, so it is true whenever the two flags agree.
	bool Mirrored = false;
};

// Fixture for the background animations: SetUp registers recording pictures under level 1's
// folder, and UseLevel and Make build a one-level document for CreateBgAnimations to read.
class BgAnimationTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		// Set after the base setup so that every Render here advances by exactly one Step.
		FrameTime = Step;
		struct TPicture {
			const char *Name;
			int Frames, Width, Height;
		};
		// Each picture is registered as levels/01/<name>, and its frame count matters to the
		// tests. For example, anim's 10 frames at FPS 10 make a one-second pass, and the seagull's
		// 70-pixel width is the one the edge checks assume.
		for (const TPicture &p : std::initializer_list<TPicture>{{"anim", 10, 40, 30}, {"flags", 60, 100, 80},
				 {"flower", 16, 30, 40}, {"ship", 13, 80, 60}, {"wave", 1, 200, 40}, {"gik", 70, 50, 40},
				 {"bug", 42, 30, 30}, {"seagull", 106, 70, 40}, {"butterfly", 33, 30, 30}, {"stone", 1, 80, 50},
				 {"leftbillet", 1, 30, 80}, {"rightbillet", 1, 30, 80}, {"back_life", 1, 70, 70},
				 {"back_time", 1, 63, 349}})
			AddRecording(std::string("levels/01/") + p.Name, p.Frames, p.Width, p.Height);
		// Each test starts with an empty draw log and sees only its own draws.
		DrawLog().clear();
	}

	// Every frame is a TRecordingSprite that carries its sequence name and index, so draws can be
	// told apart in DrawLog.
	void AddRecording(const std::string &name, int frames, int width, int height)
	{
		auto sequence = std::make_unique<TSequence>(name, true);
		for (int i = 0; i < frames; ++i)
			sequence->AddFrame(std::make_unique<TRecordingSprite>(name, i, width, height));
		Pool.AddSequence("bg", std::move(sequence));
	}

	// A document of one level (monument 1) holding the elements; Keys are attributes of the root.
	void UseLevel(const std::string &elements, const std::string &keys = "")
	{
		// Keys become attributes of the root, and the elements come before a Pass holding one
		// SubLevel. The order of elements in the string is the order in which CreateBgAnimations
		// meets them.
		const std::string xml = "<Vantero " + keys + "><Level>" + elements
			+ "<Pass><SubLevel TimeLimit=\"100\"/></Pass></Level></Vantero>";
		Document = std::make_unique<pugi::xml_document>();
		// A failed ASSERT in this void helper returns only from the helper, and the calling test
		// then goes on.
		ASSERT_TRUE(Document->load_string(xml.c_str()));
		Root = GetVantero(*Document);
		// Config points into Root so that ConfigInteger reads the keys. Screen.LevelNode also
		// points into Root, so both are valid only until the next UseLevel replaces the document.
		Config = Root.get();
		Screen.Level = 1;
		Screen.LevelNode = &Root->Level().Item(0);
	}

	// The object of one element with these attributes.
	std::unique_ptr<TSimpleBgAnimation> Make(const std::string &attributes)
	{
		UseLevel("<BackgroundAnimation " + attributes + "/>");
		// Built as level 1, which gives the levels/01/ folder prefix; Make returns nullptr when
		// nothing was made.
		std::vector<std::unique_ptr<TSimpleBgAnimation>> made = CreateBgAnimations(1, *Screen.LevelNode);
		return made.empty() ? nullptr : std::move(made.front());
	}

	// Renders the object for Seconds and notes what it showed after each frame.
	static std::vector<TSample> Watch(TAnimation &a, double seconds)
	{
		std::vector<TSample> samples;
		// Adding 0.5 rounds to the nearest frame count. Without it, 2.5 / 0.01 could land just
		// under 250 and lose a frame.
		const int frames = static_cast<int>(seconds / Step + 0.5);
		for (int i = 0; i < frames; ++i) {
			a.Render();
			const TKey &k = a.CurrentKey;
			// Sampled after Render, so each sample shows the state at the end of its frame.
			samples.push_back({a.Time, !k.Hidden && k.Sequence != nullptr, k.X, k.Y, k.FrameIndex(), k.Mirror == k.FaceRight});
		}
		return samples;
	}

	// Whether the object was shown in the frame that ended nearest to Time.
	static bool ShownAt(const std::vector<TSample> &samples, double time)
	{
		// The first sample whose clock reaches time minus half a step is the frame that ended
		// nearest to that time. The function returns false if watching stopped before that time.
		for (const TSample &s : samples)
			if (s.Time >= time - Step / 2)
				return s.Shown;
		return false;
	}
};

// --- Creation ---

TEST_F(BgAnimationTest, EngineNamesChooseTheKindExactly)
{
	struct TCase {
		const char *Engine;
		const std::type_info &Kind;
	};
	// Carries every value that any kind requires (periods, DX/DY, YForSwooping), so that each
	// engine can be built.
	const std::string common = "Src=\"anim\" X=\"10\" Y=\"20\" Alpha=\"255\" MinPeriod=\"5\" MaxPeriod=\"9\" DX=\"4\" DY=\"4\" YForSwooping=\"30\"";
	// The nullptr case leaves the Engine attribute out entirely; like "Simple", it must give the
	// plain kind.
	for (const TCase &c : std::initializer_list<TCase>{{nullptr, typeid(TSimpleBgAnimation)},
			 {"Simple", typeid(TSimpleBgAnimation)}, {"Lightning", typeid(TLightningBgAnimation)},
			 {"Meteor", typeid(TMeteorBgAnimation)}, {"Seagull800X600", typeid(TSeagullBgAnimation)},
			 {"Seagull1280X720", typeid(TSeagullBgAnimation1280X720)}, {"Bug800X600", typeid(TBugBgAnimation)},
			 {"Bug1280X720", typeid(TBugBgAnimation1280X720)}, {"Flag", typeid(TFlagBgAnimation)},
			 {"Ship", typeid(TShipBgAnimation)}, {"Wave", typeid(TWavesBgAnimation)},
			 {"Flower", typeid(TFlowerBgAnimation)}, {"Gik", typeid(TGikBgAnimation)},
			 {"Gik1280X720", typeid(TGikBgAnimation1280X720)}}) {
		const std::string engine = c.Engine ? std::string("Engine=\"") + c.Engine + "\" " : "";
		std::unique_ptr<TSimpleBgAnimation> a = Make(engine + common);
		ASSERT_NE(a, nullptr);
		// typeid on the dereferenced pointer gives the dynamic type, so the match is exact and a
		// subclass does not pass for its base.
		EXPECT_EQ(typeid(*a), c.Kind) << (c.Engine ? c.Engine : "(no Engine)");
		EXPECT_EQ(a->SourceName, "anim");
		// The sprite name gains the level folder prefix, while SourceName keeps Src as written.
		EXPECT_EQ(a->LastKey().SpriteName, "levels/01/anim");
	}
	// Engine names must match exactly: lowercase, a missing size suffix, the wrong suffix, a
	// leading space and an empty value are all refused, with the name echoed in the error.
	for (const char *wrong : {"simple", "Seagull", "Bug", "Gik800X600", " Flag", ""}) {
		UseLevel("<BackgroundAnimation Engine=\"" + std::string(wrong) + "\" " + common + "/>");
		animtest::ExpectGameError([&] { CreateBgAnimations(1, *Screen.LevelNode); },
			"Unknown background animation engine: " + std::string(wrong));
	}
}

TEST_F(BgAnimationTest, ElementsThatCannotRunAreRefused)
{
	struct TCase {
		const char *Attributes;
		const char *MessagePart;
	};
	// Each case omits or zeroes one required value, or names an absent picture. The error must
	// mention that attribute, or the full sprite path.
	for (const TCase &c : std::initializer_list<TCase>{
			 {"Src=\"anim\" Y=\"1\" Alpha=\"255\"", "X"},
			 {"Src=\"anim\" X=\"1\" Y=\"1\"", "Alpha"},
			 {"Src=\"anim\" X=\"1\" Y=\"1\" Alpha=\"255\" MinPeriod=\"3\"", "MaxPeriod"},
			 {"Engine=\"Meteor\" Src=\"anim\" X=\"1\" Y=\"1\" Alpha=\"255\" MinPeriod=\"3\" MaxPeriod=\"4\" DX=\"5\"", "DY"},
			 {"Engine=\"Seagull800X600\" Src=\"seagull\" X=\"1\" Y=\"1\" Alpha=\"255\" MinPeriod=\"3\" MaxPeriod=\"4\" DY=\"5\"", "YForSwooping"},
			 {"Src=\"nothing\" X=\"1\" Y=\"1\" Alpha=\"255\"", "levels/01/nothing"},
			 // A rate of 0 or a period of 0 would never end a frame, or start a choreography every frame.
			 {"Src=\"anim\" X=\"1\" Y=\"1\" Alpha=\"255\" FPS=\"0\"", "FPS"},
			 {"Src=\"anim\" X=\"1\" Y=\"1\" Alpha=\"255\" MinPeriod=\"0\" MaxPeriod=\"0\"", "MaxPeriod"}}) {
		// Only EGameError is caught; any other exception escapes and fails the test, and a normal
		// return is recorded as a failure.
		try {
			Make(c.Attributes);
			ADD_FAILURE() << "accepted " << c.Attributes;
		} catch (const EGameError &e) {
			EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
		}
	}
}

// --- Looping, periodic, the period clock ---

TEST_F(BgAnimationTest, LoopingShowsAtOnceForEverAndPeriodicWaitsForItsInterval)
{
	// Without MinPeriod and MaxPeriod the animation loops from the first frame. Mask 1 must show
	// up as DrawMode 2, and Alpha passes through unchanged.
	std::unique_ptr<TSimpleBgAnimation> looping = Make("Src=\"anim\" X=\"10\" Y=\"20\" Alpha=\"200\" Mask=\"1\" FPS=\"10\"");
	const std::vector<TSample> seen = Watch(*looping, 30);
	EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const TSample &s) { return s.Shown && s.X == 10 && s.Y == 20; }));
	// Its frames run on: at 10 frames a second every frame of the ten comes round.
	std::set<int> frames;
	for (const TSample &s : seen)
		frames.insert(s.Frame);
	// Across 3000 frames at 10 frames a second, all ten frame indices appear.
	EXPECT_EQ(frames.size(), 10u);
	// A period clock of -1 marks an animation that has no interval.
	EXPECT_EQ(looping->PeriodClock, -1);
	EXPECT_EQ(looping->CurrentKey.DrawMode, 2);
	EXPECT_EQ(looping->CurrentKey.Alpha, 200);

	// With MinPeriod and MaxPeriod both 2, it stays hidden until its clock reaches 2 s: hidden at
	// 0.01 and 1.98, shown at 2.05.
	std::unique_ptr<TSimpleBgAnimation> periodic = Make("Src=\"anim\" X=\"10\" Y=\"20\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"2\" MaxPeriod=\"2\"");
	const std::vector<TSample> waited = Watch(*periodic, 2.5);
	EXPECT_FALSE(ShownAt(waited, 0.01));
	EXPECT_FALSE(ShownAt(waited, 1.98));
	EXPECT_TRUE(ShownAt(waited, 2.05));
	// Without Mask the draw mode stays 0.
	EXPECT_EQ(periodic->CurrentKey.DrawMode, 0);
}

TEST_F(BgAnimationTest, SimpleShowsOncePerIntervalAndDelayCyclesOn)
{
	struct TCase {
		const char *Delay;
		std::vector<double> Shown, Hidden;
	};
	// Interval 3 s, one pass of ten frames at 10 a second; Delay 1 keeps it cycling a second more.
	for (const TCase &c : std::initializer_list<TCase>{{"", {3.5, 6.5, 9.9}, {2.9, 4.2, 5.9, 7.2}},
			 {"Delay=\"1\"", {3.5, 4.5, 6.5, 7.5}, {2.9, 5.2, 5.9, 8.2}}}) {
		// Traced without Delay: shown over 3 to 4, 6 to 7 and 9 to 10, and hidden at 4.2 and 5.9.
		// With Delay 1 each showing runs to 5 and 8, yet the next one still starts at 6. The
		// interval therefore counts from each trigger, not from the end of the showing.
		std::unique_ptr<TSimpleBgAnimation> a = Make(std::string("Src=\"anim\" X=\"0\" Y=\"0\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"3\" MaxPeriod=\"3\" ") + c.Delay);
		const std::vector<TSample> seen = Watch(*a, 10);
		for (double t : c.Shown)
			EXPECT_TRUE(ShownAt(seen, t)) << c.Delay << " at " << t;
		for (double t : c.Hidden)
			EXPECT_FALSE(ShownAt(seen, t)) << c.Delay << " at " << t;
	}
}

// Notes the clock of every trigger.
class TCountingBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	// Records the clock before the base trigger runs, so Triggers holds the time at which each
	// choreography starts.
	void Trigger() override
	{
		Triggers.push_back(Time);
		TSimpleBgAnimation::Trigger();
	}
	std::vector<double> Triggers;
};

TEST_F(BgAnimationTest, TriggersComeAtRandomIntervalsThatTheSeedRepeats)
{
	// Reseeds and rebuilds from the same element, so the trigger times depend only on the seed.
	const auto run = [&](uint32_t seed) {
		SeedRandom(seed);
		UseLevel("<BackgroundAnimation Src=\"anim\" X=\"0\" Y=\"0\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"4\" MaxPeriod=\"9\"/>");
		// Built directly from the element with the folder prefix rather than through
		// CreateBgAnimations, so that the counting subclass is the one that runs.
		TCountingBgAnimation a("levels/01/", Root->Level().Item(0).BackgroundAnimation().Item(0));
		// With intervals of at most 9 s, 300 s gives at least 33 triggers, which covers the check
		// of at least 30 that follows.
		Watch(a, 300);
		return a.Triggers;
	};
	const std::vector<double> first = run(5);
	ASSERT_GE(first.size(), 30u);
	// The first gap is measured from time zero, so the first interval is checked too.
	double previous = 0;
	double shortest = 100, longest = 0;
	for (double t : first) {
		shortest = std::min(shortest, t - previous);
		longest = std::max(longest, t - previous);
		previous = t;
	}
	// Triggers land on frame boundaries, hence one step of slack below 4 s and two above 9 s.
	EXPECT_GE(shortest, 4 - Step);
	EXPECT_LE(longest, 9 + 2 * Step);
	// Spread over the range, not stuck at one end.
	EXPECT_LT(shortest, 5);
	EXPECT_GT(longest, 8);
	// The same seed must repeat the times exactly, and another seed must change them.
	EXPECT_EQ(run(5), first);
	EXPECT_NE(run(6), first);
}

TEST_F(BgAnimationTest, PausingFreezesThePeriodClockAndTheTimeline)
{
	// The panel keys are given as root attributes because the set draws the life and time panels
	// at those positions.
	UseLevel("<BackgroundAnimation Src=\"anim\" X=\"0\" Y=\"0\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"2\" MaxPeriod=\"2\"/>"
			 "<BackgroundAnimation Src=\"butterfly\" X=\"0\" Y=\"0\" Alpha=\"255\" FPS=\"10\"/>",
		"GameScreenLifeX=\"0\" GameScreenLifeY=\"0\" GameScreenTimeX=\"0\" GameScreenTimeY=\"0\"");
	// Items keeps the element order: the periodic anim comes first and the looping butterfly
	// second.
	TBgAnimations set(Screen);
	TSimpleBgAnimation &periodic = *set.Items()[0];
	TSimpleBgAnimation &butterfly = *set.Items()[1];
	// Each frame makes both drawing calls, in the order the game screen uses.
	const auto frames = [&](double seconds) {
		for (int i = 0; i < static_cast<int>(seconds / Step + 0.5); ++i) {
			set.DrawBehindTimeBar();
			set.DrawInFrontOfTimeBar();
		}
	};
	// After 1 s the 2-second period has not run out, so the periodic one is still hidden with its
	// clock near 1.
	frames(1);
	set.SetPaused(true);
	// The butterfly's timeline position at the moment of pausing; 5 paused seconds must not move
	// it.
	const double flutter = butterfly.LastKey().Frame;
	frames(5);
	EXPECT_TRUE(periodic.CurrentKey.Hidden);
	EXPECT_NEAR(periodic.PeriodClock, 1, 2 * Step);
	EXPECT_EQ(butterfly.LastKey().Frame, flutter);
	set.SetPaused(false);
	// About 1.1 s after unpausing, the clock passes 2 and the periodic one shows; the butterfly
	// moves on again.
	frames(1.1);
	EXPECT_FALSE(periodic.CurrentKey.Hidden);
	EXPECT_GT(butterfly.LastKey().Frame, flutter);
}

// --- The choreographies ---

TEST_F(BgAnimationTest, EveryChoreographyRunsItsLengthThenHidesAndQueuesBehindThePrevious)
{
	struct TCase {
		const char *Engine;
		const char *Src;
		double Seconds;
	};
	// At 10 frames a second (the flag sets its own rates: 51 frames at 20, 3 + 100 at 6, 54 at 20).
	for (const TCase &c : std::initializer_list<TCase>{{"Simple", "anim", 1.0}, {"Lightning", "anim", 1.0},
			 {"Meteor", "anim", 1.0}, {"Ship", "ship", 2.3}, {"Wave", "wave", 3.0},
			 {"Flag", "flags", 51 / 20.0 + 103 / 6.0 + 54 / 20.0}, {"Gik", "gik", 7.1}, {"Gik1280X720", "gik", 7.0},
			 {"Bug800X600", "bug", 5.2}, {"Bug1280X720", "bug", 9.1}}) {
		SCOPED_TRACE(c.Engine);
		std::unique_ptr<TSimpleBgAnimation> a = Make(std::string("Engine=\"") + c.Engine + "\" Src=\"" + c.Src
			+ "\" X=\"30\" Y=\"498\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"1\" MaxPeriod=\"1\" DX=\"20\" DY=\"10\"");
		// Half a second is run first so the animation's clock is not at zero when the trigger
		// comes.
		Watch(*a, 0.5);
		// A far-off period clock keeps the animation from triggering by itself, so only the manual
		// triggers run.
		a->PeriodClock = 1000;
		a->Trigger();
		// LastKey is the end of the queued timeline, so its time minus the current clock is the
		// choreography's length, ending on a hidden key.
		EXPECT_NEAR(a->LastKey().Time - a->Time, c.Seconds, 1e-3);
		EXPECT_TRUE(a->LastKey().Hidden);
		// A second trigger at once waits behind the first.
		a->Trigger();
		EXPECT_NEAR(a->LastKey().Time - a->Time, 2 * c.Seconds, 2e-3);
		const std::vector<TSample> seen = Watch(*a, 2 * c.Seconds + 0.5);
		const auto last = std::find_if(seen.rbegin(), seen.rend(), [](const TSample &s) { return s.Shown; });
		ASSERT_NE(last, seen.rend());
		// The last shown frame comes two lengths after watching began, within two frames; the kind
		// is then finished and hidden.
		EXPECT_NEAR(last->Time - seen.front().Time, 2 * c.Seconds, 0.02);
		EXPECT_TRUE(ShownAt(seen, 0.02));
		EXPECT_TRUE(a->IsFinished());
		EXPECT_FALSE(seen.back().Shown);
	}
}

TEST_F(BgAnimationTest, PathsOfTheKindsEndWhereTheyShould)
{
	struct TCase {
		const char *Engine;
		const char *Src;
		double X, Y;
	};
	// The last place shown, from home (30, 498).
	for (const TCase &c : std::initializer_list<TCase>{{"Gik", "gik", 178, 498}, {"Gik1280X720", "gik", 657, 498},
			 {"Bug800X600", "bug", 158, -33}, {"Bug1280X720", "bug", 525, -30}, {"Ship", "ship", -20, 498}}) {
		SCOPED_TRACE(c.Engine);
		std::unique_ptr<TSimpleBgAnimation> a = Make(std::string("Engine=\"") + c.Engine + "\" Src=\"" + c.Src
			+ "\" X=\"30\" Y=\"498\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"1\" MaxPeriod=\"1\"");
		// Triggered by hand with the clock pushed away; 12 s covers the longest path, the wide
		// bug's 9.1 s.
		a->PeriodClock = 1000;
		a->Trigger();
		const std::vector<TSample> seen = Watch(*a, 12);
		const auto last = std::find_if(seen.rbegin(), seen.rend(), [](const TSample &s) { return s.Shown; });
		ASSERT_NE(last, seen.rend());
		EXPECT_NEAR(last->X, c.X, 1.5);
		EXPECT_NEAR(last->Y, c.Y, 1.5);
	}
}

TEST_F(BgAnimationTest, MeteorsFallAroundTheirOrigin)
{
	// With origin (300, 80), DX 120 and DY 40, every shown place must lie in [180, 420) by [40,
	// 120). Over 200 s, the spread actually used must exceed half of each range.
	std::unique_ptr<TSimpleBgAnimation> a = Make("Engine=\"Meteor\" Src=\"anim\" X=\"300\" Y=\"80\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"2\" MaxPeriod=\"3\" DX=\"120\" DY=\"40\"");
	double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
	for (const TSample &s : Watch(*a, 200))
		if (s.Shown) {
			left = std::min(left, s.X), right = std::max(right, s.X);
			top = std::min(top, s.Y), bottom = std::max(bottom, s.Y);
		}
	EXPECT_GE(left, 180);
	EXPECT_LT(right, 420);
	EXPECT_GE(top, 40);
	EXPECT_LT(bottom, 120);
	// Not one place: the spread is used.
	EXPECT_GT(right - left, 120);
	EXPECT_GT(bottom - top, 40);
}

TEST_F(BgAnimationTest, FlowerOpensStaysOpenAndStaysVisibleOnItsLastFrame)
{
	std::unique_ptr<TSimpleBgAnimation> a = Make("Engine=\"Flower\" Src=\"flower\" X=\"200\" Y=\"470\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"1\" MaxPeriod=\"1\"");
	a->PeriodClock = 1000;
	a->Trigger();
	const std::vector<TSample> seen = Watch(*a, 20);
	// Like ShownAt, but returns the whole sample, falling back to the last one when time runs past
	// the end.
	const auto at = [&](double t) {
		for (const TSample &s : seen)
			if (s.Time >= t - Step / 2)
				return s;
		return seen.back();
	};
	// Opening, it reaches frame 3 at 0.35 s and frame 7 by 1 s, and it is still on frame 7 at 5.5
	// s.
	EXPECT_EQ(at(0.35).Frame, 3);
	EXPECT_EQ(at(1.0).Frame, 7);
	EXPECT_EQ(at(5.5).Frame, 7);
	EXPECT_TRUE(a->IsFinished());
	// Finished, yet still shown; its last sample's frame index is 16 % 16, that is 0.
	EXPECT_TRUE(seen.back().Shown);
	EXPECT_EQ(seen.back().Frame, 16 % 16);
}

TEST_F(BgAnimationTest, SeagullsEnterAndLeaveWholeAndOnlyRightwardFlightsSwoopToThePosts)
{
	struct TCase {
		const char *Engine;
		int Width;
		double FirstPostX, SecondPostX;
	};
	// The two post positions differ by layout, and GameWidth must match the layout so the edge
	// checks use the right width.
	for (const TCase &c : std::initializer_list<TCase>{{"Seagull800X600", 800, 185, 232}, {"Seagull1280X720", 1280, 538, 586}}) {
		SCOPED_TRACE(c.Engine);
		GameWidth = c.Width;
		// Seeded so that the directions of the 40 flights repeat from run to run.
		SeedRandom(3);
		std::unique_ptr<TSimpleBgAnimation> a = Make(std::string("Engine=\"") + c.Engine
			+ "\" Src=\"seagull\" X=\"-80\" Y=\"60\" Alpha=\"255\" FPS=\"10\" MinPeriod=\"1\" MaxPeriod=\"1\" DY=\"20\" YForSwooping=\"36\"");
		int leftwards = 0, rightwards = 0, swoops = 0;
		for (int flight = 0; flight < 40; ++flight) {
			a->Trigger();
			// The gull draws its next interval itself: no other flight in this one's way.
			a->PeriodClock = 1000;
			// 80 s is allowed for each flight; the flight must then be finished.
			std::vector<TSample> seen = Watch(*a, 80);
			ASSERT_TRUE(a->IsFinished());
			std::erase_if(seen, [](const TSample &s) { return !s.Shown; });
			ASSERT_FALSE(seen.empty());
			// A first shown place left of zero means the gull entered from the left and flies
			// rightward.
			const bool right = seen.front().X < 0;
			(right ? rightwards : leftwards) += 1;
			bool sat = false;
			for (const TSample &s : seen) {
				// Leftward flights have Mirror equal to FaceRight in every shown frame; rightward
				// flights never do.
				EXPECT_EQ(s.Mirrored, !right);
				// Leftward flights must stay below frame 24, and any flight that shows frame 62
				// must show it on both posts.
				sat = sat || s.Frame == 62;
				// Swoop frames only on rightward flights.
				if (!right) {
					ASSERT_LT(s.Frame, 24);
				}
			}
			if (sat) {
				++swoops;
				// Whether frame 62 appears within half a pixel of the given x.
				const auto on = [&](double x) {
					return std::any_of(seen.begin(), seen.end(), [&](const TSample &s) { return s.Frame == 62 && std::abs(s.X - x) < 0.5; });
				};
				EXPECT_TRUE(on(c.FirstPostX));
				EXPECT_TRUE(on(c.SecondPostX));
			}
			// The picture (70 wide) is wholly outside the game area when it appears and when it goes.
			for (const TSample &s : {seen.front(), seen.back()})
				EXPECT_TRUE(s.X <= -70 || s.X >= c.Width) << s.X;
		}
		// Both directions must occur, and some rightward flights must show frame 62 while others
		// must not.
		EXPECT_GT(leftwards, 5);
		EXPECT_GT(rightwards, 5);
		EXPECT_GT(swoops, 2);
		EXPECT_LT(swoops, rightwards);
	}
}

// --- Drawing with the props ---

TEST_F(BgAnimationTest, PropsFollowTheirAnimalsAndButterfliesComeAfterTheTimeBar)
{
	// Four elements: a plain butterfly, a Gik, an 800x600 seagull and a plain anim, with the props
	// and panels placed by the root keys.
	UseLevel("<BackgroundAnimation Src=\"butterfly\" X=\"1\" Y=\"1\" Alpha=\"255\"/>"
			 "<BackgroundAnimation Engine=\"Gik\" Src=\"gik\" X=\"2\" Y=\"2\" Alpha=\"255\"/>"
			 "<BackgroundAnimation Engine=\"Seagull800X600\" Src=\"seagull\" X=\"3\" Y=\"3\" Alpha=\"255\" DY=\"5\" YForSwooping=\"30\"/>"
			 "<BackgroundAnimation Src=\"anim\" X=\"4\" Y=\"4\" Alpha=\"255\"/>",
		"GameStoneX=\"150\" GameStoneY=\"478\" GameLeftBilletX=\"188\" GameLeftBilletY=\"78\" GameRightBilletX=\"235\" "
		"GameRightBilletY=\"72\" GameScreenLifeX=\"214\" GameScreenLifeY=\"462\" GameScreenTimeX=\"218\" GameScreenTimeY=\"120\"");
	TBgAnimations set(Screen);
	set.DrawBehindTimeBar();
	std::vector<std::string> order;
	// Each draw is written as its name without the level folder, followed by @x,y truncated to
	// integers.
	for (const animtest::TDrawCall &call : DrawLog())
		order.push_back(call.Sequence.substr(std::string("levels/01/").size()) + "@" + std::to_string(static_cast<int>(call.X))
			+ "," + std::to_string(static_cast<int>(call.Y)));
	// The stone follows the Gik, the two billets follow the seagull, then come the two panels, and
	// the plain anim is drawn last.
	EXPECT_EQ(order, (std::vector<std::string>{"gik@2,2", "stone@150,478", "seagull@3,3", "leftbillet@188,78",
						 "rightbillet@235,72", "back_life@214,462", "back_time@218,120", "anim@4,4"}));
	DrawLog().clear();
	// In front of the time bar, the butterfly is the only thing drawn.
	set.DrawInFrontOfTimeBar();
	ASSERT_EQ(DrawLog().size(), 1u);
	EXPECT_EQ(DrawLog()[0].Sequence, "levels/01/butterfly");
}

// --- The shipped levels on the staged pictures ---

namespace fs = std::filesystem;

// The pictures staged into the build tree.
const fs::path StagedGraphics = fs::path(VANTERO_BINARY_DIR) / "game" / "graphics";

// The staged picture file whose name starts with Stem + "." in one of the folders (its alpha companion
// "_a." beside it); empty when there is none.
fs::path FindPicture(const std::vector<fs::path> &folders, const std::string &stem)
{
	// Folders are searched in the order given, so a layout folder listed first wins over the base
	// one.
	for (const fs::path &folder : folders) {
		if (!fs::is_directory(folder))
			continue;
		for (const fs::directory_entry &e : fs::directory_iterator(folder)) {
			const std::string name = e.path().filename().string();
			// A prefix test on stem plus ".", so back_time does not match back_time_a.
			if (name.rfind(stem + ".", 0) == 0)
				return e.path();
		}
	}
	// An empty path means no folder holds the picture.
	return {};
}

std::unique_ptr<TGraphicsFile> Decode(const fs::path &path)
{
	std::ifstream in(path, std::ios::binary);
	// Reads the whole file as bytes and decodes it under its file name.
	const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	return DecodeGraphicsFile(path.filename().string(), bytes.data(), bytes.size());
}

// Where a drawn picture really shows: the box of its visible pixels on screen.
struct TShown {
	std::string Sequence;
	TRect Box;
};

// One function-local log shared by every TBoxSprite; the scene test clears it before each frame.
std::vector<TShown> &ShownLog()
{
	static std::vector<TShown> log;
	return log;
}

// A frame that notes the screen box of its visible pixels when it is drawn visibly.
class TBoxSprite : public TSprite {
public:
	TBoxSprite(std::string sequence, int width, int height, TRect opaque) : Sequence(std::move(sequence)), Opaque(opaque)
	{
		Width = width;
		Height = height;
	}
	void Draw(TRect source, int alpha, uint8_t, double, double x, double y) override
	{
		// Draws with alpha below 24 note nothing. So do frames whose box is still empty (Right <=
		// Left) because no pixel was visible.
		if (alpha < 24 || Opaque.Right <= Opaque.Left)
			return;
		// A source rect with Left greater than Right marks a mirrored draw, and the box is then
		// reflected. With width 70 and opaque columns 10 to 30, the box lands at x+40 to x+60.
		const bool mirrored = source.Left > source.Right;
		const int left = mirrored ? static_cast<int>(x) + Width - Opaque.Right : static_cast<int>(x) + Opaque.Left;
		const int top = static_cast<int>(y) + Opaque.Top;
		ShownLog().push_back({Sequence, {left, top, left + Opaque.Right - Opaque.Left, top + Opaque.Bottom - Opaque.Top}});
	}

private:
	std::string Sequence;
	TRect Opaque;
};

// Adds the staged picture as a sequence of box-noting frames; its size when found.
std::optional<TRect> AddStaged(TSpritePool &pool, const std::string &name, const std::vector<fs::path> &folders,
	const std::string &stem)
{
	// Returns nullopt when the picture is not staged in any of the folders.
	const fs::path path = FindPicture(folders, stem);
	if (path.empty())
		return std::nullopt;
	std::unique_ptr<TGraphicsFile> file = Decode(path);
	std::unique_ptr<TGraphicsFile> alphaFile;
	// The alpha companion is looked for only beside the picture, under the stem plus _a.
	const fs::path companion = FindPicture({path.parent_path()}, stem + "_a");
	if (!companion.empty())
		alphaFile = Decode(companion);
	auto sequence = std::make_unique<TSequence>(name, true);
	for (int i = 0; i < file->FrameCount(); ++i) {
		const TGSoftwareSurface &picture = file->Picture(i);
		// The companion's frame index is clamped to its last frame, so a one-frame mask serves
		// every frame. Without a companion, the file's own alpha picture is used, and a null one
		// falls back to the colour key.
		const TGSoftwareSurface *alpha = alphaFile ? &alphaFile->Picture(std::min(i, alphaFile->FrameCount() - 1)) : file->AlphaPicture(i);
		// The box starts inverted (Left at the width, Top at the height, Right and Bottom at 0),
		// so the first visible pixel sets it. It stays empty when no pixel is visible.
		TRect box{picture.Width(), picture.Height(), 0, 0};
		for (int y = 0; y < picture.Height(); ++y)
			for (int x = 0; x < picture.Width(); ++x) {
				// With an alpha picture, a low byte above 40 counts as visible; without one, any
				// pixel whose RGB differs from the colour key does.
				const bool seen = alpha ? (alpha->Pixel(x, y) & 0xFF) > 40 : (picture.Pixel(x, y) & 0xFFFFFF) != ColourKeyRgb;
				if (seen) {
					box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
					box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
				}
			}
		sequence->AddFrame(std::make_unique<TBoxSprite>(name, picture.Width(), picture.Height(), box));
	}
	// The size is read from the sequence once its frames are added.
	const TRect size{0, 0, sequence->Width, sequence->Height};
	pool.AddSequence("staged", std::move(sequence));
	return size;
}

bool Overlap(const TRect &a, const TRect &b)
{
	// Half-open rectangles: boxes that only touch at an edge do not overlap.
	return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Text(const TRect &r)
{
	return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + ", "
		+ std::to_string(r.Bottom) + ")";
}

TEST_F(BgAnimationTest, ShippedLevelsUseTheKindsOfTheirLayout)
{
	for (const std::string layout : {"R800x600", "R1280x720"}) {
		const bool wide = layout == "R1280x720";
		for (int level = 1; level <= 7; ++level) {
			UseShippedData(level, 1, layout);
			for (TXMLBackgroundAnimationType &e : Screen.LevelNode->BackgroundAnimation()) {
				// A missing Engine counts as Simple, which belongs to neither layout.
				const std::string engine = e.GetAttribute("Engine").value_or("Simple");
				const bool wideKind = engine.ends_with("1280X720");
				// Only these three names count as 800x600 kinds here; the plain Gik is one of
				// them.
				const bool narrowKind = engine == "Seagull800X600" || engine == "Bug800X600" || engine == "Gik";
				// The wide layout may not use a narrow kind, and the 800x600 layout may not use a
				// kind ending in 1280X720.
				EXPECT_FALSE(wide ? narrowKind : wideKind) << layout << " level " << level << ": " << engine;
			}
		}
	}
}

// Every scene of every shipped level, on the staged pictures, over many of its turns: what shows keeps
// off the board, the time bar and the displays (butterflies may pass in front of the time bar), and
// nothing is cut off by the edge of the picture, except the gulls and the bug that fly and crawl in
// and out of it, which appear and vanish wholly outside.
TEST_F(BgAnimationTest, ShippedScenesKeepClearOfBoardTimeBarAndDisplays)
{
	if (!fs::is_directory(StagedGraphics / "base"))
		GTEST_SKIP() << "no staged graphics in " << StagedGraphics;
	std::vector<std::string> faults;
	// The staged pictures only (level 1's names are taken by the fixture's recording pictures).
	TSpritePool staged(true);
	SpritePool = &staged;
	for (const std::string layout : {"R800x600", "R1280x720"}) {
		for (int level = 1; level <= 7; ++level) {
			UseShippedData(level, 1, layout);
			const std::string nn = TwoDigits(level);
			// The layout's own level folder is searched before the shared base one.
			const std::vector<fs::path> folders = {StagedGraphics / "base" / layout / "levels" / nn,
				StagedGraphics / "base" / "levels" / nn};
			const std::string folder = "levels/" + nn + "/";
			for (TXMLBackgroundAnimationType &e : Screen.LevelNode->BackgroundAnimation()) {
				const std::string src = e.GetAttribute("Src").value_or("");
				// Each Src is staged once per level, and a picture that cannot be found stops the
				// test.
				if (staged.FindSequence(folder + src) == nullptr) {
					ASSERT_TRUE(AddStaged(staged, folder + src, folders, src)) << layout << " " << folder << src << " is not staged";
				}
			}
			const auto panel = [&](const std::string &name, const std::vector<fs::path> &where, const std::string &stem,
								   const char *keyX, const char *keyY) {
				// Reuses a picture already in the pool, or stages it. The box is then placed at
				// the position read from the two config keys, and a missing picture gives a
				// zero-sized box after the failure is recorded.
				std::optional<TRect> size = staged.FindSequence(name) ? std::optional<TRect>(TRect{0, 0,
					staged.FindSequence(name)->Width, staged.FindSequence(name)->Height}) : AddStaged(staged, name, where, stem);
				EXPECT_TRUE(size) << name;
				const int x = ConfigInteger(keyX), y = ConfigInteger(keyY);
				return TRect{x, y, x + (size ? size->Right : 0), y + (size ? size->Bottom : 0)};
			};
			const std::vector<fs::path> lang = {StagedGraphics / "L1033" / "stuff", StagedGraphics / "L1033" / "ui" / "rollmenu"};
			// The board is a square of 10 cells from FieldX and FieldY.
			const int board = 10 * ConfigInteger("CellSize");
			const int fieldX = ConfigInteger("FieldX"), fieldY = ConfigInteger("FieldY");
			struct TArea {
				std::string Name;
				TRect Box;
			};
			const std::vector<TArea> areas = {{"the board", {fieldX, fieldY, fieldX + board, fieldY + board}},
				{"the time bar", panel(folder + "back_time", folders, "back_time", "GameScreenTimeX", "GameScreenTimeY")},
				{"the lives", panel(folder + "back_life", folders, "back_life", "GameScreenLifeX", "GameScreenLifeY")},
				{"the score", panel("stuff/score", lang, "score", "GameScoresX", "GameScoresY")},
				{"the level", panel("stuff/level", lang, "level", "GameLevelX", "GameLevelY")},
				{"the menu", panel("ui/rollmenu/menu01", lang, "menu01", "GameMenuX", "GameMenuY")}};
			for (const char *prop : {"stone", "leftbillet", "rightbillet"})
				if (staged.FindSequence(folder + prop) == nullptr)
					AddStaged(staged, folder + prop, folders, prop);

			// Seeded by level so each level's scene repeats exactly.
			SeedRandom(static_cast<uint32_t>(level));
			TBgAnimations set(Screen);
			std::map<std::string, std::string> kinds;
			for (const std::unique_ptr<TSimpleBgAnimation> &a : set.Items())
				kinds[folder + a->SourceName] = typeid(*a).name();
			std::map<std::string, std::vector<TRect>> shown;
			// 15000 frames of 0.04 s give 600 s of scene for each level.
			FrameTime = 0.04;
			for (int frame = 0; frame < 15000; ++frame) {
				ShownLog().clear();
				set.DrawBehindTimeBar();
				set.DrawInFrontOfTimeBar();
				for (const TShown &s : ShownLog())
					if (kinds.count(s.Sequence))
						shown[s.Sequence].push_back(s.Box);
			}
			for (const auto &[sequence, kind] : kinds) {
				const std::vector<TRect> &boxes = shown[sequence];
				const std::string where = layout + " " + sequence;
				// The gulls and the bug may cross the edge of the picture; everything else must
				// stay inside it.
				const bool crosses = sequence.ends_with("/seagull") || sequence.ends_with("/bug");
				// Records at most one fault per area, and one for the edge, for each sequence.
				std::set<std::string> noted;
				for (const TRect &box : boxes) {
					for (const TArea &area : areas) {
						if (area.Name == "the time bar" && sequence.ends_with("/butterfly"))
							continue;
						// The gulls cross the whole sky: behind the board is where a bird far off flies.
						if (area.Name == "the board" && sequence.ends_with("/seagull"))
							continue;
						// Fixed paths of the 800 x 600 kinds pass behind the panels of the top-left
						// corner (drawn after them): the gull's swoop to its posts, the scarab's crawl
						// off the top. Nothing else may.
						if (layout == "R800x600" && area.Name != "the board" && area.Name != "the time bar"
							&& area.Name != "the lives"
							&& (sequence.ends_with("/seagull") || sequence.ends_with("/bug")))
							continue;
						if (Overlap(box, area.Box) && noted.insert(area.Name).second)
							faults.push_back(where + " at " + Text(box) + " over " + area.Name + " " + Text(area.Box));
					}
					// Inside means within 0..GameWidth by 0..GameHeight.
					const bool inside = box.Left >= 0 && box.Top >= 0 && box.Right <= GameWidth && box.Bottom <= GameHeight;
					if (!inside && !crosses && noted.insert("edge").second)
						faults.push_back(where + " at " + Text(box) + " cut off by the edge of the picture");
				}
				// Every animation of the level must have shown at least once.
				EXPECT_FALSE(boxes.empty()) << where << " never showed";
			}
			// Restores the fixture's frame time before the next level.
			FrameTime = Step;
		}
	}
	// Faults are gathered and reported at the end, so that every level and layout still runs.
	for (const std::string &f : faults)
		ADD_FAILURE() << f;
}

// --- On the game screen ---

// Scenes that note what the screen asks of them.
class TNotingScenes : public IBackgroundAnimations {
public:
	// Each drawing call appends one letter, giving a string that shows the order of calls.
	void DrawBehindTimeBar() override { Calls += "b"; }
	void DrawInFrontOfTimeBar() override { Calls += "f"; }
	void SetPaused(bool Value) override { Paused = Value; }
	std::string Calls;
	std::optional<bool> Paused;
};

class BgGameScreenTest : public gamescreentest::GameScreenTest {
protected:
	void TearDown() override
	{
		// Clears the maker before the base teardown, so that later tests do not call this test's
		// lambda.
		BackgroundAnimationsMaker = nullptr;
		GameScreenTest::TearDown();
	}
};

TEST_F(BgGameScreenTest, TheScreenMakesDrawsAndPausesItsScenesButNoneWithLowVideoMemory)
{
	int made = 0;
	TNotingScenes *scenes = nullptr;
	// Counts how often the screen asks for scenes and checks that the screen is at level 3 when it
	// asks.
	BackgroundAnimationsMaker = [&](IGameScreen &screen) -> std::unique_ptr<IBackgroundAnimations> {
		++made;
		EXPECT_EQ(screen.GetLevel(), 3);
		auto s = std::make_unique<TNotingScenes>();
		scenes = s.get();
		return s;
	};
	MakeManager();
	Player().Level = 3;
	Campaign();
	ASSERT_EQ(made, 1);
	// The screen keeps the very object its maker returned.
	ASSERT_EQ(Game().GetBgAnimations(), scenes);
	scenes->Calls.clear();
	Frames(0.1);
	// Behind the time bar, then in front of it, once a frame (a frame retried for a picture the test
	// kit had to add counts twice).
	EXPECT_TRUE(std::regex_match(scenes->Calls, std::regex("(bf){5,}"))) << scenes->Calls;
	StartPlay();
	// Pausing the game must reach the scenes through SetPaused.
	Game().TogglePause(true);
	EXPECT_EQ(scenes->Paused, true);

	Manager.reset();
	// With low video memory, a new screen does not call the maker, holds no scenes, and still runs
	// its frames.
	VideoMemoryLow = true;
	MakeManager();
	Campaign();
	EXPECT_EQ(made, 1);
	EXPECT_EQ(Game().GetBgAnimations(), nullptr);
	Frames(0.1);
	Manager.reset();
	// Reset so that later tests get the normal memory setting.
	VideoMemoryLow = false;
}

} // namespace
} // namespace vantero
