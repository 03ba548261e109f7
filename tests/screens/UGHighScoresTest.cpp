// The high-score table: rows from the manager's table with medals, names, scores and rank pictures;
// the rank parchment of a player with a completed campaign; leaving by Done, Escape, the panel and
// the automatic close.

#include "EndScreensTestKit.h"

namespace vantero::endscreenstest {
namespace {

using HighScoresTest = EndScreensTest;

// Each of the seven rows lies in a 60-pixel stripe: name in font01 at Y 110, score in font03 at
// 111, medal strip at X 560, Y 100, and rank picture at X 500, Y 104, each plus 60 times the row
// index; rows with no entry read "---" and "0".
TEST_F(HighScoresTest, RowsShowTheManagersTableWithMedalsNamesScoresAndRanks)
{
	MakeEndManager();
	MakePlayer(0, 0);
	// Pass -> medals drawn (44 px each, at most three); rank -1 draws no rank picture.
	Manager->AddHighScore(u"ann", 900, 5, 2);
	Manager->AddHighScore(u"bob-z", 800, 1, -1);
	// Pass 0 draws no medal strip, while rank 7 is still drawn as "rank07".
	Manager->AddHighScore(u"Cy", 700, 0, 7);
	Manager->ShowHighScores(0, 0);
	const std::vector<TDrawCall> calls = DrawnFrame(0.01);

	struct Row {
		std::u16string Name;
		std::u16string Score;
		int MedalWidth;   // 0: no medal strip drawn
		std::string Rank; // "": no rank picture in the row
	};
	// Names come back upper-cased; ann's pass 5 is capped at three medals, 3 × 44 = 132 pixels;
	// bob-z's pass 1 gives 44.
	const std::vector<Row> rows{{u"ANN", u"900", 132, "ui/highscores/rank02"}, {u"BOB-Z", u"800", 44, ""},
		{u"CY", u"700", 0, "ui/highscores/rank07"}, {u"---", u"0", 0, ""}, {u"---", u"0", 0, ""},
		{u"---", u"0", 0, ""}, {u"---", u"0", 0, ""}};
	const std::vector<TDrawCall> medals = CallsOf(calls, "ui/highscores/medals");
	for (size_t h = 0; h < rows.size(); ++h) {
		SCOPED_TRACE("row " + std::to_string(h));
		// For example row 2: name at Y 230, score at 231, medal at 220, rank at 224.
		const double stripe = 60.0 * static_cast<double>(h);
		EXPECT_EQ(TextAt(calls, "font01", 110 + stripe), rows[h].Name);
		EXPECT_EQ(TextAt(calls, "font03", 111 + stripe), rows[h].Score);
		const auto medal = std::find_if(medals.begin(), medals.end(), [&](const TDrawCall &c) { return c.Y == 100 + stripe; });
		if (rows[h].MedalWidth == 0) {
			EXPECT_EQ(medal, medals.end());
		} else {
			ASSERT_NE(medal, medals.end());
			// The medal strip is drawn as a crop of the medals picture, as wide as the medal count
			// times 44 and 75 high.
			EXPECT_EQ(medal->Source, (TRect{0, 0, rows[h].MedalWidth, 75}));
			EXPECT_EQ(medal->X, 560);
		}
		const auto rank = std::find_if(calls.begin(), calls.end(), [&](const TDrawCall &c) {
			return c.Sequence.rfind("ui/highscores/rank0", 0) == 0 && c.X == 500 && c.Y == 104 + stripe;
		});
		// A row with no rank picture maps to the empty string, so rows with rank -1 and empty rows
		// compare against "".
		EXPECT_EQ(rank == calls.end() ? std::string() : rank->Sequence, rows[h].Rank);
	}
}

// Worked cases: pass 2 with 50 years is not over 200, so rank 3 lights icon index 2; pass 0 with
// 350 years lights no icon at all, because there is no completed campaign.
TEST_F(HighScoresTest, TheParchmentShowsOnlyThePlayersRank)
{
	// Ranks="300, 200, 100": more than 300 years is rank 1, more than 200 rank 2, else rank 3.
	struct Case {
		int Pass;
		double Years;
		int Rank; // 0: no rank (no completed campaign)
	};
	for (const Case c : {Case{1, 350, 1}, Case{1, 250, 2}, Case{2, 50, 3}, Case{0, 350, 0}}) {
		SCOPED_TRACE("pass " + std::to_string(c.Pass) + ", years " + std::to_string(c.Years));
		MakeEndManager();
		MakePlayer(c.Pass, c.Years);
		Manager->ShowHighScores(0, 0);
		for (int i = 0; i < 7; ++i)
			EXPECT_EQ(Scores().GetRankIcon(i).Visible, i + 1 == c.Rank) << "icon " << i + 1;
		if (c.Rank != 0) {
			// The title picture follows the same rank number as the lit icon.
			EXPECT_EQ(Scores().GetRankTitle().LastKey().SpriteName, "ui/highscores/ranktxt0" + std::to_string(c.Rank));
		}
	}
}

TEST_F(HighScoresTest, ARankLitByAnEarlierPlayerGoesOutForTheNext)
{
	MakeEndManager();
	MakePlayer(1, 350);
	Manager->ShowHighScores(0, 0);
	ASSERT_TRUE(Scores().GetRankIcon(0).Visible);
	// Lowering the same player's years to 50 without a new player: the second showing must clear
	// icon 0 and light icon 2 (rank 3).
	Manager->GetPlayer(1).Years[0][0] = 50;
	Manager->ShowHighScores(0, 0);
	EXPECT_FALSE(Scores().GetRankIcon(0).Visible);
	EXPECT_TRUE(Scores().GetRankIcon(2).Visible);
}

// With pass 0, Done goes straight to the menu; with a campaign the first Done only starts the
// parchment slide, and any of four ways then leaves.
TEST_F(HighScoresTest, DoneLeavesAtOnceWithoutACampaignAndAfterTheParchmentWithOne)
{
	enum class Leave { DoneButton, Escape, Back, PanelClick };
	struct Case {
		int Pass;
		Leave Second; // how the second step is taken
	};
	for (const Case c : {Case{0, Leave::DoneButton}, Case{1, Leave::DoneButton}, Case{1, Leave::Escape},
			 Case{1, Leave::Back}, Case{1, Leave::PanelClick}}) {
		SCOPED_TRACE("pass " + std::to_string(c.Pass) + ", way " + std::to_string(static_cast<int>(c.Second)));
		MakeEndManager();
		MakePlayer(c.Pass, 350);
		Manager->ShowHighScores(0, 0);
		Frame(0.01);
		Click(Scores(), "bt_done");
		if (c.Pass == 0) {
			EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MainMenuWidget());
			continue;
		}
		ASSERT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
		// Panel states seen here: 3 while sliding in, 1 once at rest at X 150, 0 when parked off
		// screen at X -600.
		EXPECT_EQ(Scores().GetPanelState(), 3) << "the screen darkens from the start of the slide";
		// A click on the parchment while it slides does nothing.
		Scores().OnPanelClick();
		ASSERT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
		// 0.6 s is enough for the slide to end, so the panel can be clicked.
		Frames(0.6);
		ASSERT_EQ(Scores().GetPanelState(), 1);
		EXPECT_EQ(Scores().GetPanel().CurrentKey.X, 150);
		switch (c.Second) {
		case Leave::DoneButton: Click(Scores(), "bt_done"); break;
		case Leave::Escape: Manager->KeyDown(27, 0); break;
		case Leave::Back: Scores().Back(); break;
		case Leave::PanelClick: Scores().OnPanelClick(); break;
		}
		EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MainMenuWidget());
		// Shown again, the parchment starts off the screen.
		Manager->ShowHighScores(0, 0);
		Frame(0.01);
		EXPECT_EQ(Scores().GetPanelState(), 0);
		EXPECT_EQ(Scores().GetPanel().CurrentKey.X, -600);
	}
}

TEST_F(HighScoresTest, EscapeActsAsDoneAndEveryKeyIsConsumed)
{
	MakeEndManager();
	MakePlayer(0, 0);
	Manager->ShowHighScores(0, 0);
	// None of these keys leaves the screen, yet each is marked consumed so it goes no further;
	// only Escape through the manager leaves.
	for (const int key : {int('A'), KeyLeft, 112}) {
		TGMessage message = TGMessage::Key(key);
		Scores().Broadcast(message);
		EXPECT_EQ(message.Msg, GM_Consumed) << key;
	}
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->HighScoresWidget());
	Manager->KeyDown(27, 0);
	EXPECT_EQ(Manager->GetCurrentWidget(), Manager->MainMenuWidget());
}

TEST_F(HighScoresTest, TheWideLayoutShiftsTheParchmentButNotThePicturesOnIt)
{
	std::map<int, std::vector<TDrawCall>> drawn;
	for (const int width : {800, 1280}) {
		GameWidth = width;
		GameHeight = width == 1280 ? 720 : 600;
		// The parchment width is changed only after a first showing, and the screen is shown
		// again, so the checked starting place must clear the changed width.
		MakeEndManager();
		MakePlayer(1, 250);
		Manager->ShowHighScores(0, 0);
		// Before the slide the parchment is wholly off the screen, even the wide layout's 660-pixel one.
		TSequence &parchPicture = *Pool.FindSequence("stuff/parch");
		parchPicture.Width = parchPicture.Frames[0]->Width = width == 1280 ? 660 : 500;
		Manager->ShowHighScores(0, 0);
		const std::vector<TDrawCall> before = DrawnFrame(0.01);
		const std::vector<TDrawCall> parch = CallsOf(before, "stuff/parch");
		ASSERT_EQ(parch.size(), 1u);
		EXPECT_LE(parch[0].X + (width == 1280 ? 660 : 500), 0);
		Click(Scores(), "bt_done");
		Frames(0.6);
		drawn[width] = DrawnFrame(0.01);
	}
	for (const char *picture : {"stuff/parch", "ui/highscores/parchrank", "ui/highscores/rank02",
			 "ui/highscores/ranktxt02", "ui/highscores/parchrank_sign"}) {
		SCOPED_TRACE(picture);
		const std::vector<TDrawCall> narrow = CallsOf(drawn[800], picture);
		const std::vector<TDrawCall> wide = CallsOf(drawn[1280], picture);
		ASSERT_EQ(narrow.size(), 1u);
		ASSERT_EQ(wide.size(), 1u);
		// Only the parchment itself moves 50 pixels left and up in the wide layout; the pictures
		// laid on it keep the same screen places.
		const double shift = std::string(picture) == "stuff/parch" ? 50 : 0;
		EXPECT_EQ(wide[0].X, narrow[0].X - shift);
		EXPECT_EQ(wide[0].Y, narrow[0].Y - shift);
	}
	// On the parchment: the frame at (10, 0), rank 2 at (341 + 10, 299), the title at (72, 452).
	EXPECT_EQ(CallsOf(drawn[800], "ui/highscores/rank02")[0].X, 150 + 351);
	EXPECT_EQ(CallsOf(drawn[800], "ui/highscores/rank02")[0].Y, 50 + 299);
	EXPECT_EQ(CallsOf(drawn[800], "ui/highscores/ranktxt02")[0].Y, 50 + 452);
	EXPECT_EQ(CallsOf(drawn[800], "ui/highscores/parchrank_sign")[0].X, 160);
}

TEST_F(HighScoresTest, AnAutomaticShowingClosesUnlessTheMouseMoves)
{
	// AutoClose 1, pass 0 leaves between 4.8 and 5.2 s; moving the mouse every 0.1 s keeps it open
	// for 12 s; AutoClose 0 never closes; pass 1 is still open at 5.2 s but gone by 10.4 s.
	struct Case {
		int AutoClose;
		int Pass;
		bool MoveMouse;
		double Seconds;
		bool AtMenu;
	};
	// CloseHighScoresTime 5: a player with a campaign first gets the parchment, then leaves 5 s later.
	for (const Case c : {Case{1, 0, false, 5.2, true}, Case{1, 0, false, 4.8, false}, Case{1, 0, true, 12, false},
			 Case{0, 0, false, 12, false}, Case{1, 1, false, 5.2, false}, Case{1, 1, false, 10.4, true}}) {
		SCOPED_TRACE("auto " + std::to_string(c.AutoClose) + ", pass " + std::to_string(c.Pass) + ", move " +
			std::to_string(c.MoveMouse) + ", " + std::to_string(c.Seconds) + " s");
		MakeEndManager();
		MakePlayer(c.Pass, 350);
		Manager->ShowHighScores(c.AutoClose, 0);
		// The loop stops early once the screen is left; the 1e-9 keeps summed 0.1 steps from
		// adding one more frame.
		for (double t = 0; t < c.Seconds - 1e-9 && Manager->GetCurrentWidget() == Manager->HighScoresWidget();
			 t += 0.1) {
			if (c.MoveMouse)
				Manager->MouseMove(10 + static_cast<int>(t), 10);
			Frame(0.1);
		}
		EXPECT_EQ(Manager->GetCurrentWidget() == Manager->MainMenuWidget(), c.AtMenu);
	}
}

// Only a to z are raised; accented letters, digits and punctuation stay as they are, and an empty
// name stays empty.
TEST_F(HighScoresTest, ShownNamesUpperCaseOnlyLettersAToZ)
{
	const std::vector<std::pair<std::u16string, std::u16string>> cases{
		{u"tom", u"TOM"}, {u"Ada 2", u"ADA 2"}, {u"z_a!", u"Z_A!"}, {u"\u00e9l\u00e8ve", u"\u00e9L\u00e8VE"}, {u"", u""}};
	for (const auto &[name, shown] : cases)
		EXPECT_EQ(TGHighScoresScreen::ShownName(name), shown);
}

} // namespace
} // namespace vantero::endscreenstest
