// The main menu: the first start asks for a name at once, the guest is asked for a name before
// the campaign, the free-play button follows the player's progress, the description plate shows
// only in the 800 x 600 layout, and the menu left idle opens the high scores.

#include "ScreensTestKit.h"

using namespace vantero;
using namespace vantero::screenstest;
using animtest::DrawLog;

TEST_F(ScreensTest, FirstStartAsksForANameAtOnceAndTheWelcomeLeavesThePlayerInTheMenu)
{
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	EXPECT_EQ(m.GetCurrentWidget(), &menu);
	EXPECT_TRUE(menu.GetNewPlayer().Visible);
	EXPECT_TRUE(menu.FirstPlayerPending);
	EXPECT_EQ(m.CurrentPlayerIndex(), 0);

	// The keys reach the entry through the manager; Enter presses the focused OK.
	Type({'A', 'B', ' ', '1', KeyEnter});
	EXPECT_FALSE(menu.GetNewPlayer().Visible);
	EXPECT_TRUE(menu.GetGreetings().Visible);
	EXPECT_EQ(m.CurrentPlayerIndex(), 1);
	int current = -1;
	EXPECT_EQ(StoredNames(&current)[0], u"ab 1"); // stored at once, not only when the game ends
	EXPECT_EQ(current, 1);

	// The welcome is modal: a click on Players beside it opens nothing.
	m.MouseDown(660, 250);
	m.MouseUp(660, 250);
	EXPECT_FALSE(menu.GetPlayAs().Visible);
	Type({KeyEnter});
	EXPECT_FALSE(menu.GetGreetings().Visible);
	EXPECT_FALSE(menu.FirstPlayerPending);
	EXPECT_EQ(m.GetCurrentWidget(), &menu);

	// The next start finds the profile and asks nothing.
	MakeMenuManager();
	EXPECT_FALSE(Menu().GetNewPlayer().Visible);
	EXPECT_EQ(Manager->GetPlayer(1).Name, u"ab 1");
}

TEST_F(ScreensTest, TheGuestIsAskedForANameBeforeTheCampaignMapOpens)
{
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	Type({KeyEscape}); // no name now
	EXPECT_FALSE(menu.GetNewPlayer().Visible);
	EXPECT_EQ(m.CurrentPlayerIndex(), 0);
	EXPECT_FALSE(menu.GetPlayAs().Visible); // the guest has no list to go back to

	Click(menu, "bt_start");
	ASSERT_TRUE(menu.GetNewPlayer().Visible);
	Type({'Z', 'O', 'E'});
	Click(menu.GetNewPlayer(), "bt_ok");
	ASSERT_TRUE(menu.GetGreetings().Visible);
	EXPECT_EQ(m.GetCurrentWidget(), &menu); // the map waits for the welcome
	Click(menu.GetGreetings(), "bt_ok");
	EXPECT_EQ(m.GetCurrentWidget(), m.MapWidget());
	EXPECT_FALSE(menu.StartAfterCreate);
}

// Escape closes the welcome like its OK, but goes nowhere: the creation is over.
TEST_F(ScreensTest, EscapeClosesTheWelcome)
{
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	Type({KeyEscape});
	Click(menu, "bt_start");
	Type({'Z', 'O', 'E', KeyEnter});
	ASSERT_TRUE(menu.GetGreetings().Visible);
	Type({KeyEscape});
	EXPECT_FALSE(menu.GetGreetings().Visible);
	EXPECT_FALSE(menu.StartAfterCreate);
	EXPECT_EQ(m.GetCurrentWidget(), &menu);
}

TEST_F(ScreensTest, WithAControllerTheFirstStartShowsTheControllerEntryAndOkReturnsToTheMenu)
{
	ControllerConnectedHandler = [] { return true; };
	TManager &m = MakeMenuManager();
	// The manager shows the menu after making its screens: the entry must stay in front.
	ASSERT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	TControllerEnterName &entry = ControllerEntry();
	for (const char16_t c : std::u16string(u"KimBerlyAnn"))
		entry.AddChar(c);
	EXPECT_EQ(entry.GetText(), u"kimberly"); // eight characters, lower case
	Click(entry, "bt_ok");
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	EXPECT_TRUE(Menu().GetGreetings().Visible);
	EXPECT_EQ(StoredNames()[0], u"kimberly");

	// A refused name keeps the entry open: "kimberly" is taken.
	Click(Menu(), "bt_player");
	Click(Menu().GetPlayAs(), "bt_new");
	ASSERT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	EXPECT_EQ(entry.GetText(), u""); // cleared for the new name
	for (const char16_t c : std::u16string(u"kimberly"))
		entry.AddChar(c);
	Click(entry, "bt_ok");
	EXPECT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	// The back button cancels back to the list.
	entry.Back();
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	EXPECT_TRUE(Menu().GetPlayAs().Visible);
}

TEST_F(ScreensTest, ControllerEntryOpensOnOkSoOnePressKeepsTheTypedName)
{
	ControllerConnectedHandler = [] { return true; };
	TManager &m = MakeMenuManager();
	ASSERT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	TControllerEnterName &entry = ControllerEntry();
	for (const char16_t c : std::u16string(u"zoe"))
		entry.AddChar(c);
	Type({KeyEnter});
	ASSERT_EQ(m.GetCurrentWidget(), m.MainMenuWidget()) << "Enter on the opened entry did not confirm";
	EXPECT_EQ(StoredNames()[0], u"zoe");

	// The second use starts on OK again, although the arrows left the focus on the grid.
	Click(Menu(), "bt_player");
	Click(Menu().GetPlayAs(), "bt_new");
	ASSERT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	Type({KeyUp, KeyUp, KeyLeft});
	const TGControlWidget *moved = entry.FocusedControl();
	ASSERT_NE(moved, nullptr);
	EXPECT_NE(moved->Name, "bt_ok");
	Type({KeyEscape});
	ASSERT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	Click(Menu().GetPlayAs(), "bt_new");
	ASSERT_EQ(m.GetCurrentWidget(), m.ControllerEnterNameWidget());
	const TGControlWidget *focused = entry.FocusedControl();
	ASSERT_NE(focused, nullptr);
	EXPECT_EQ(focused->Name, "bt_ok");
	for (const char16_t c : std::u16string(u"max"))
		entry.AddChar(c);
	Type({KeyEnter});
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	EXPECT_EQ(StoredNames()[1], u"max");
}

TEST_F(ScreensTest, ControllerEntryLimitsAndDeletes)
{
	MakeMenuManager();
	TControllerEnterName &entry = ControllerEntry();
	struct TCase {
		const char *What;
		std::u16string Start;
		std::u16string Typed;
		int Deletes;
		std::u16string Expected;
	};
	const std::vector<TCase> cases = {
		{"a ninth character is ignored", u"", u"abcdefghi", 0, u"abcdefgh"},
		{"capitals are kept in lower case", u"", u"AbC", 0, u"abc"},
		{"delete removes the last", u"abc", u"", 1, u"ab"},
		{"delete on an empty name", u"", u"", 2, u""},
		{"room again after a delete", u"abcdefgh", u"xy", 1, u"abcdefgx"},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		entry.SetText(c.Start);
		for (int i = 0; i < c.Deletes; ++i)
			Click(entry, "bt_delete");
		for (const char16_t ch : c.Typed)
			entry.AddChar(ch);
		EXPECT_EQ(entry.GetText(), c.Expected);
	}
	// The grid: rows of nine cells, the delete button first, so the ninth character starts row two.
	const auto &keys = entry.GetKeys();
	ASSERT_EQ(keys.size(), 36u);
	EXPECT_EQ(keys[7].Y, keys[0].Y);
	EXPECT_GT(keys[8].Y, keys[7].Y);
	EXPECT_EQ(keys[8].X, 190);
	EXPECT_EQ(keys[0].Char, u'a');
}

TEST_F(ScreensTest, FreePlayFollowsTheProgressAndItsDescription)
{
	StoreProfiles({u"anna"});
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	auto &button = dynamic_cast<TGButton &>(menu.FindChild("bt_play_any"));
	struct TCase {
		int Level;
		int Pass;
		bool Disabled;
		int Description;
	};
	const std::vector<TCase> cases = {{1, 0, true, 2}, {0, 0, true, 2}, {2, 0, false, 3}, {1, 1, false, 3}, {7, 2, false, 3}};
	for (const TCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "monument " << c.Level << ", pass " << c.Pass);
		m.GetPlayer(1).Level = c.Level;
		m.GetPlayer(1).Pass = c.Pass;
		m.ShowMainMenu();
		EXPECT_EQ(button.IsDisabled(), c.Disabled);
		button.SetFocused(true);
		EXPECT_EQ(menu.GetHoveredButton(), c.Description);
		button.SetFocused(false);
		EXPECT_EQ(menu.GetHoveredButton(), 0); // losing the focus hides the description
		menu.OnFreePlayClick();
		EXPECT_EQ(m.GetCurrentWidget(), c.Disabled ? m.MainMenuWidget() : m.MapWidget());
	}
}

TEST_F(ScreensTest, TheDescriptionFollowsThePointerAlsoAfterADialogTookIt)
{
	StoreProfiles({u"anna"});
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	m.MouseMove(660, 250); // Players
	EXPECT_EQ(menu.GetHoveredButton(), 4);
	Click(menu, "bt_player");
	m.MouseMove(400, 300); // the list takes the pointer: Players never hears that it left
	Click(menu.GetPlayAs(), "bt_ok");
	m.MouseMove(660, 350); // Help: entered first, then Players' late leave
	EXPECT_EQ(menu.GetHoveredButton(), 6);
	EXPECT_TRUE(menu.GetShowSubtext());
	m.MouseMove(100, 100);
	EXPECT_EQ(menu.GetHoveredButton(), 0);
	EXPECT_FALSE(menu.GetShowSubtext());
}

TEST_F(ScreensTest, TheDescriptionPlateShowsOnlyInThe800x600Layout)
{
	StoreProfiles({u"anna"});
	for (const auto &[width, height, shown] : std::vector<std::tuple<int, int, bool>>{{800, 600, true}, {1280, 720, false}}) {
		SCOPED_TRACE(width);
		GameWidth = width;
		GameHeight = height;
		TManager &m = MakeMenuManager();
		ASSERT_TRUE(Menu().GetShowSubtext()); // the start button has the focus
		DrawLog().clear();
		Frame(0.01);
		const auto &log = DrawLog();
		const bool drawn = std::any_of(log.begin(), log.end(), [](const animtest::TDrawCall &call) {
			return call.Sequence == "ui/mainmenu/subtext" && call.X == 582 && call.Y == 465;
		});
		EXPECT_EQ(drawn, shown);
		(void)m;
	}
}

TEST_F(ScreensTest, LeftIdleTheMenuOpensTheHighScoresButNotOverAnOpenDialog)
{
	StoreProfiles({u"anna"});
	TManager &m = MakeMenuManager();
	IdleCountdown = 2;
	Menu().OnOptionsClick();
	Frames(3, 0.5);
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget()); // the options wait for the player
	Menu().OnOptionsClose();
	Frames(1.5, 0.5);
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	Frames(1, 0.5);
	EXPECT_EQ(m.GetCurrentWidget(), m.HighScoresWidget());
}

TEST_F(ScreensTest, TheGreetingIsTheNameInLowerCaseOrGuest)
{
	const std::vector<std::pair<std::u16string, std::u16string>> cases = {
		{u"", u"guest!"}, {u"Anna", u"anna!"}, {u"BOB 2", u"bob 2!"}};
	for (const auto &[name, greeting] : cases)
		EXPECT_EQ(TGWellcome::GreetingOf(name), greeting);
}
