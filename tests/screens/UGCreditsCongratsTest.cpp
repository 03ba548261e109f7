// The credits (scrolling to the end and round again, returning where they were opened from), the
// congratulations (their texts and the way on to the high scores) and the fireworks.

#include "EndScreensTestKit.h"

#include "play/UParticleExplosion.h"
#include "screens/UFireWork.h"

#include <random>

namespace vantero::endscreenstest {
namespace {

using CreditsTest = EndScreensTest;
using CongratulationsTest = EndScreensTest;
using FireWorkTest = EndScreensTest;

TEST_F(CreditsTest, CreditLinesKeepInnerAndLeadingBlanksAndDropTheEnd)
{
	const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> cases{
		{u"one\ntwo", {u"one", u"two"}},
		{u"one\r\ntwo\r\n", {u"one ", u"two"}},
		{u"  lead\n\nafter empty\n \n", {u"  lead", u"", u"after empty"}},
		{u"end blanks   \n\n  \n", {u"end blanks"}},
		{u"", {u""}},
	};
	for (const auto &[text, lines] : cases)
		EXPECT_EQ(TGCreditsScreen::CreditLines(text), lines);
}

TEST_F(CreditsTest, LinesScrollAtSixtyPixelsASecondToTheEndAndStartAgainFromBelow)
{
	MakeEndManager();
	Manager->ShowCredits(0);
	EXPECT_EQ(Credits().GetScrollY(), 480);

	// Logo 100, then "TITLE", " ", "  Indented", "Last line": 4 lines of 12 + 3.
	const double blockHeight = LogoHeight + 4 * (GlyphHeight + 3);
	std::vector<TDrawCall> calls = DrawnFrame(0.5);
	EXPECT_DOUBLE_EQ(Credits().GetScrollY(), 450);
	EXPECT_EQ(CallsOf(calls, "ui/credits/korvanelogo").at(0).Y, 480);
	EXPECT_EQ(TextAt(calls, "font03", 480 + LogoHeight), u"TITLE");
	EXPECT_EQ(TextAt(calls, "font03", 480 + LogoHeight + 2 * (GlyphHeight + 3)), u"  Indented");
	EXPECT_EQ(TextAt(calls, "font03", 480 + LogoHeight + 3 * (GlyphHeight + 3)), u"Last line");
	// Leading blanks count: the indented line is centred with them.
	const auto indentedX = [&] {
		for (const TDrawCall &call : calls)
			if (call.Sequence == "fonts/font03" && call.Y == 480 + LogoHeight + 2 * (GlyphHeight + 3))
				return call.X;
		return -1.0;
	}();
	EXPECT_EQ(indentedX, (800 - 10 * 6) / 2.0);
	// The covers are drawn over the lines, the title and the button over the covers.
	const auto order = [&](const std::string &sequence) {
		return std::find_if(calls.begin(), calls.end(), [&](const TDrawCall &c) { return c.Sequence == sequence; }) -
			calls.begin();
	};
	EXPECT_LT(order("fonts/font03"), order("ui/credits/credits_3"));
	EXPECT_LT(order("ui/credits/credits_1"), order("ui/credits/credits"));

	// The block starts again once its bottom has passed above Credits_2Y (90), not before.
	double lastTop = Credits().GetScrollY();
	for (int frame = 0; frame < 2000; ++frame) {
		Frame(0.1);
		const double top = Credits().GetScrollY();
		if (top > lastTop) {
			EXPECT_EQ(top, 480);
			EXPECT_LT(RoundHalfEven(lastTop) + blockHeight, 90);
			EXPECT_GE(RoundHalfEven(lastTop + 6) + blockHeight, 90);
			return;
		}
		EXPECT_DOUBLE_EQ(lastTop - top, 6);
		lastTop = top;
	}
	FAIL() << "the credits never started again";
}

TEST_F(CreditsTest, LeavingReturnsToTheGameOrToTheMenu)
{
	enum class Way { MenuButton, Escape, Back };
	for (const bool fromGame : {true, false})
		for (const Way way : {Way::MenuButton, Way::Escape, Way::Back}) {
			SCOPED_TRACE(std::string(fromGame ? "from a game" : "from the menu") + ", way " +
				std::to_string(static_cast<int>(way)));
			MakeEndManager();
			MakePlayer(0, 0);
			Manager->ContinueCampaign();
			TGWidget *const game = Manager->GetCurrentWidget();
			ASSERT_NE(game, nullptr);
			ASSERT_NE(game, Manager->MainMenuWidget());
			if (!fromGame)
				Manager->ShowMainMenu();
			Manager->ShowCredits(fromGame ? 1 : 0);
			Frames(1);
			switch (way) {
			case Way::MenuButton: Click(Credits(), "bt_menu"); break;
			case Way::Escape: Manager->KeyDown(27, 0); break;
			case Way::Back: Credits().Back(); break;
			}
			EXPECT_EQ(Manager->GetCurrentWidget(), fromGame ? game : Manager->MainMenuWidget());
			// Opened again, the lines start from below once more.
			Manager->ShowCredits(0);
			EXPECT_EQ(Credits().GetScrollY(), 480);
		}
}

TEST_F(CongratulationsTest, LeadToTheHighScoresWhichDoNotCloseByThemselves)
{
	for (const bool back : {false, true}) {
		MakeEndManager();
		MakePlayer(1, 250);
		Manager->ShowCongratulations();
		Frames(1);
		if (back)
			Congrats().Back();
		else
			Click(Congrats(), "bt_menu");
		ASSERT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
		// The player's rank is on the parchment; the table waits for the player.
		EXPECT_TRUE(Scores().GetRankIcon(1).Visible);
		Frames(12);
		EXPECT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
	}
}

TEST_F(CongratulationsTest, TextsStackWithTheYearsAndTheRankTitle)
{
	MakeEndManager();
	MakePlayer(1, 250.5); // 250.5 rounds half to even: 250 years, rank 2
	Manager->ShowCongratulations();
	const std::vector<TDrawCall> calls = DrawnFrame(0.01);
	// Each text is one line at X 100, Y 50 plus its offset; a laid-out line is 12 px and 3 of row space.
	const double h = GlyphHeight + 3;
	const double y1 = 50;
	const double y2 = 2 * h + y1 + 50;
	const double y3 = y2 + h + 9 + 50;
	const double y4 = y3 + h + 3 + 50;
	const double rankY = y4 + h + 6;
	const double y5 = rankY + 32 + 50; // ranktxt02 is 32 high
	const double y6 = y5 + h + 6 + 50;
	EXPECT_EQ(TextAt(calls, "font03", y1), u"text1");
	EXPECT_EQ(TextAt(calls, "font03", y2), u"text2");
	EXPECT_EQ(TextAt(calls, "font03", y3), u"text3");
	EXPECT_EQ(TextAt(calls, "font03", y4), u"text4");
	EXPECT_EQ(TextAt(calls, "font03", y5), u"text5");
	EXPECT_EQ(TextAt(calls, "font03", y6), u"text6");
	// The years end where text 3 begins.
	EXPECT_EQ(TextAt(calls, "font02", y3), u"250");
	const std::vector<TDrawCall> years = CallsOf(calls, "fonts/font02");
	ASSERT_EQ(years.size(), 3u);
	EXPECT_EQ(years.back().X + 6, 100 + 395);
	const std::vector<TDrawCall> title = CallsOf(calls, "ui/highscores/ranktxt02");
	ASSERT_EQ(title.size(), 1u);
	EXPECT_EQ(title[0].X, 250);
	EXPECT_EQ(title[0].Y, rankY);
}

TEST_F(CongratulationsTest, OneYearReadsInTheSingularWhereTheDataHasIt)
{
	struct TCase {
		double Years;
		bool WithSingular;
		const char16_t *Number;
		const char16_t *Line;
	};
	const TCase cases[] = {
		{1.4, true, u"1", u"text7"},
		{0.5, true, u"0", u"text3"}, // halves to even: 0 years
		{1.5, true, u"2", u"text3"},
		{1.0, false, u"1", u"text3"}, // data without the singular keeps the plural line
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.Years << " years, singular text " << c.WithSingular);
		std::vector<int> ids = CongratsIds;
		if (c.WithSingular)
			ids.push_back(7);
		SetDocument(ids);
		MakeEndManager();
		MakePlayer(1, c.Years);
		Manager->ShowCongratulations();
		const std::vector<TDrawCall> calls = DrawnFrame(0.01);
		const std::vector<TDrawCall> number = CallsOf(calls, "fonts/font02");
		ASSERT_FALSE(number.empty());
		const double y = number.front().Y;
		EXPECT_EQ(TextAt(calls, "font02", y), c.Number);
		EXPECT_EQ(TextAt(calls, "font03", y), c.Line);
	}
}

TEST_F(CongratulationsTest, AMissingTextFailsWhenTheScreensAreBuilt)
{
	for (const int missing : {1, 6}) {
		std::vector<int> ids = CongratsIds;
		ids.erase(std::find(ids.begin(), ids.end(), missing));
		SetDocument(ids);
		try {
			MakeEndManager();
			ADD_FAILURE() << "text " << missing << " missing but no error";
		} catch (const EGameError &error) {
			EXPECT_STREQ(error.what(), "TCongratulationsScreen.GetCongrat");
		}
	}
}

TEST_F(FireWorkTest, BurstsLaunchEveryFifthToOneSecondEachWithItsBang)
{
	for (const bool enabled : {true, false}) {
		SCOPED_TRACE(enabled ? "enabled" : "disabled");
		Engine->Played.clear();
		TFireWork fireWork;
		fireWork.Enabled = enabled;
		std::vector<double> launches;
		const double step = 0.01;
		for (int frame = 0; frame < 2000; ++frame) {
			FrameTime = step;
			const size_t before = fireWork.GetExplosions().size();
			fireWork.Update();
			if (fireWork.GetExplosions().size() > before)
				launches.push_back(frame * step);
		}
		const size_t bangs = std::count(Engine->Played.begin(), Engine->Played.end(), "fx/firework");
		EXPECT_EQ(bangs, launches.size());
		if (!enabled) {
			EXPECT_TRUE(launches.empty());
			continue;
		}
		ASSERT_GE(launches.size(), 20u);
		for (size_t i = 1; i < launches.size(); ++i) {
			const double gap = launches[i] - launches[i - 1];
			EXPECT_GE(gap, 0.2 - 1e-9);
			EXPECT_LE(gap, 1.0 + 2 * step + 1e-9);
		}
		// Bursts go off over the top of the screen, away from the sides.
		for (const auto &burst : fireWork.GetExplosions())
			if (burst)
				for (const TParticle &particle : burst->Particles()) {
					EXPECT_GE(particle.X, 0);
					EXPECT_LT(particle.Y, 600);
				}
	}
}

TEST_F(FireWorkTest, BurstsKeptClearOfTheWordsGoOffBesideThem)
{
	TFireWork fireWork;
	fireWork.Enabled = true;
	fireWork.KeepClearOf(150, 30, 650, 480);
	FrameTime = 0.01;
	int launches = 0;
	for (int frame = 0; frame < 2000; ++frame) {
		const size_t before = fireWork.GetExplosions().size();
		fireWork.Update();
		if (fireWork.GetExplosions().size() == before)
			continue;
		++launches;
		// A new burst's sparks still stand round its point of origin.
		const std::vector<TParticle> sparks = fireWork.GetExplosions().back()->Particles();
		ASSERT_FALSE(sparks.empty());
		double x = 0;
		double y = 0;
		for (const TParticle &spark : sparks) {
			x += spark.X / sparks.size();
			y += spark.Y / sparks.size();
		}
		EXPECT_TRUE(x < 150 - 10 || x > 650 + 10) << "a burst goes off over the words at x " << x;
		EXPECT_LT(y, 600 * 0.5 + 10);
	}
	EXPECT_GE(launches, 20);
}

TEST_F(FireWorkTest, TheLastRunningBurstLeavesTheControllersShakingWhenItsIndexIsAMultipleOfFive)
{
	// Bursts live 10 to 20 s here, so the newest burst is the last one running.
	TFireWork fireWork;
	fireWork.Enabled = true;
	FrameTime = 0.01;
	std::vector<uint16_t> lastSpeeds;
	for (int frame = 0; frame < 2000 && fireWork.GetExplosions().size() < 7; ++frame) {
		const size_t before = fireWork.GetExplosions().size();
		Vibrations.clear();
		fireWork.Update();
		if (fireWork.GetExplosions().size() > before) {
			ASSERT_FALSE(Vibrations.empty());
			lastSpeeds.push_back(Vibrations.back().first);
			EXPECT_EQ(Vibrations.back().second, 0);
		}
	}
	EXPECT_EQ(lastSpeeds, (std::vector<uint16_t>{0xFFFF, 0, 0, 0, 0, 0xFFFF, 0}));
}

} // namespace
} // namespace vantero::endscreenstest
