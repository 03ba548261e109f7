#include "DialogTestKit.h"

#include "scene/UGConfirmExit.h"
#include "scene/UGOptions.h"
#include "scene/UGRollMenu.h"

using namespace vantero;
using namespace vantero::dialogtest;

namespace {

// A stand-in game screen with a sparkle-like child before the roll menu, as the game screen builds it.
class RollMenu : public DialogTest {
protected:
	void SetUp() override
	{
		DialogTest::SetUp();
		Fresh();
	}
	void TearDown() override
	{
		Screen.reset();
		DialogTest::TearDown();
	}

public:
	// (Public so that the tables of cases can drive the fixture.)
	// A new game screen and menu, and a manager with nothing recorded.
	void Fresh()
	{
		Screen.reset();
		Events.clear();
		Manager.PauseCalls.clear();
		Manager.HelpShown.clear();
		Manager.SoundVolume = 55;
		Manager.MusicVolume = 45;
		Screen = std::make_unique<TFakeGameScreen>();
		Spy = &Screen->AddChild<TKeySpy>();
		Menu = &Screen->AddChild<TGRollMenu>(Manager, false);
		Menu->OnOpen = [this](TGWidget &) { Events.push_back("open"); };
		Menu->OnClose = [this](TGWidget &) { Events.push_back("close"); };
		Menu->OnResume = [this](TGWidget &) { Events.push_back("resume"); };
		Menu->OnExitYes = [this](TGWidget &) { Events.push_back("exit"); };
		Manager.GameScreen = Screen.get();
		Manager.Current = Screen.get();
	}
	TGButton &Button(const char *name) { return static_cast<TGButton &>(Menu->FindChild(name)); }
	// Renders frames of 0.125 s for the given time.
	void Run(double seconds)
	{
		for (double t = 0; t < seconds; t += 0.125)
			RenderTreeFrame(*Screen, 0.125);
	}
	// Clicks the menu button and lets the picture unroll.
	void OpenMenu()
	{
		ClickButton(*Screen, Button("bt_menu"));
		Run(0.625);
		ASSERT_EQ(Menu->MenuState, MS_Open);
	}
	bool MenuButtonsVisible()
	{
		return Button("bt_resume").Visible && Button("bt_options").Visible && Button("bt_help").Visible &&
			Button("bt_exit").Visible;
	}
	bool PictureDrawn()
	{
		for (const animtest::TDrawCall &call : animtest::DrawLog())
			if (call.Sequence == "ui/rollmenu/menuani")
				return true;
		return false;
	}

	std::unique_ptr<TFakeGameScreen> Screen;
	TKeySpy *Spy = nullptr;
	TGRollMenu *Menu = nullptr;
	std::vector<std::string> Events;
};

} // namespace

TEST_F(RollMenu, UnrollsInHalfASecondAndRollsUp)
{
	Run(1.0); // the game has been running for a while
	EXPECT_FALSE(PictureDrawn());
	EXPECT_FALSE(MenuButtonsVisible());

	ClickButton(*Screen, Button("bt_menu"));
	EXPECT_EQ(Menu->MenuState, MS_Unrolling);
	EXPECT_TRUE(Button("bt_menu").Focused);
	// Pressing the menu button again while the picture unrolls does nothing.
	ClickButton(*Screen, Button("bt_menu"));
	EXPECT_EQ(Events, std::vector<std::string>{"open"});

	// The picture unrolls downwards from its top edge over 0.2 s; the buttons wait for 0.5 s.
	std::vector<double> clipBottoms;
	for (int frame = 0; frame < 4; ++frame) {
		RenderTreeFrame(*Screen, 0.125);
		clipBottoms.push_back(Menu->CurrentKey.ClipBottom);
		EXPECT_EQ(Menu->MenuState, MS_Unrolling) << "frame " << frame;
		EXPECT_FALSE(MenuButtonsVisible()) << "frame " << frame;
	}
	const double expected[] = {0, 187.5, 300, 300};
	for (size_t i = 0; i < 4; ++i)
		EXPECT_NEAR(clipBottoms[i], expected[i], 1e-6) << "frame " << i;
	EXPECT_EQ(Menu->CurrentKey.FrameIndex(), 4);
	RenderTreeFrame(*Screen, 0.125);
	EXPECT_EQ(Menu->MenuState, MS_Open);
	EXPECT_TRUE(MenuButtonsVisible());

	// The menu button rolls it up: closed at once, the picture drawn until it has rolled up.
	ClickButton(*Screen, Button("bt_menu"));
	EXPECT_EQ(Menu->MenuState, MS_RollingUp);
	EXPECT_FALSE(MenuButtonsVisible());
	RenderTreeFrame(*Screen, 0.125);
	EXPECT_EQ(Menu->MenuState, MS_Closed);
	EXPECT_TRUE(PictureDrawn());
	Run(0.5);
	RenderTreeFrame(*Screen, 0.125);
	EXPECT_FALSE(PictureDrawn());
	EXPECT_EQ(Events, (std::vector<std::string>{"open", "close"}));
}

TEST_F(RollMenu, SpaceBarPausesInEveryState)
{
	struct TCase {
		const char *Name;
		std::function<void(RollMenu &)> Setup;
	};
	const TCase cases[] = {
		{"closed", [](RollMenu &) {}},
		{"open", [](RollMenu &t) { t.OpenMenu(); }},
		{"unrolling", [](RollMenu &t) { ClickButton(*t.Screen, t.Button("bt_menu")); }},
		{"open and disabled",
			[](RollMenu &t) {
				t.OpenMenu();
				t.Menu->Enabled = false;
			}},
	};
	for (const TCase &c : cases) {
		Fresh();
		c.Setup(*this);
		EXPECT_TRUE(PressKey(*Screen, KeySpace)) << c.Name;
		EXPECT_EQ(Manager.PauseCalls, std::vector<bool>{false}) << c.Name;
		EXPECT_TRUE(Screen->Keys.empty()) << c.Name;
	}
}

TEST_F(RollMenu, ClosedMenuHandsKeysToTheGameScreenOnce)
{
	for (const int key : {KeyEscape, KeyEnter, 19})
		EXPECT_TRUE(PressKey(*Screen, key));
	EXPECT_EQ(Screen->Keys, (std::vector<int>{KeyEscape, KeyEnter, 19}));
	EXPECT_TRUE(Spy->Keys.empty());

	// Open, the keys stay with the menu.
	OpenMenu();
	Screen->Keys.clear();
	PressKey(*Screen, KeyEscape);
	EXPECT_TRUE(Screen->Keys.empty());
	EXPECT_TRUE(Menu->ExitDialog->Visible);
}

TEST_F(RollMenu, EscapeStepsThroughTheMenusDialogs)
{
	OpenMenu();
	PressKey(*Screen, KeyEscape);
	EXPECT_TRUE(Menu->ExitDialog->Visible);
	PressKey(*Screen, KeyEscape);
	EXPECT_FALSE(Menu->ExitDialog->Visible);
	EXPECT_EQ(Menu->MenuState, MS_Open);

	// Escape in the options cancels them: the volume goes back.
	ClickButton(*Screen, Button("bt_options"));
	ASSERT_TRUE(Menu->Options->Visible);
	Menu->Options->FindChild("bt_music").GetCurrent();
	Manager.SetMusicVolume(90);
	PressKey(*Screen, KeyEscape);
	EXPECT_FALSE(Menu->Options->Visible);
	EXPECT_FALSE(Menu->ExitDialog->Visible);
	EXPECT_EQ(Manager.MusicVolume, 45);

	// A disabled menu ignores Escape.
	Menu->Enabled = false;
	PressKey(*Screen, KeyEscape);
	EXPECT_FALSE(Menu->ExitDialog->Visible);
}

TEST_F(RollMenu, BackClosesTheOpenDialogOrResumes)
{
	struct TCase {
		const char *Name;
		std::function<void(RollMenu &)> Setup;
		std::vector<std::string> Events;
		int MusicAfter;
	};
	const TCase cases[] = {
		{"unrolling: nothing", [](RollMenu &t) { ClickButton(*t.Screen, t.Button("bt_menu")); }, {"open"}, 90},
		{"options open: closed, volumes kept",
			[](RollMenu &t) {
				t.OpenMenu();
				ClickButton(*t.Screen, t.Button("bt_options"));
			},
			{"open"}, 90},
		{"exit dialog open: answers no",
			[](RollMenu &t) {
				t.OpenMenu();
				ClickButton(*t.Screen, t.Button("bt_exit"));
			},
			{"open"}, 90},
		{"no dialog: resume", [](RollMenu &t) { t.OpenMenu(); }, {"open", "resume"}, 90},
		{"closed: resume", [](RollMenu &) {}, {"resume"}, 90},
	};
	for (const TCase &c : cases) {
		Fresh();
		c.Setup(*this);
		Manager.SetMusicVolume(90);
		Menu->Back();
		EXPECT_EQ(Events, c.Events) << c.Name;
		EXPECT_FALSE(Menu->Options->Visible) << c.Name;
		EXPECT_FALSE(Menu->ExitDialog->Visible) << c.Name;
		EXPECT_EQ(Manager.MusicVolume, c.MusicAfter) << c.Name;
	}
	// Without a resume handler the back button does no harm.
	Menu->OnResume = nullptr;
	EXPECT_NO_THROW(Menu->Back());
}

TEST_F(RollMenu, ResumeHelpAndConfirmedExit)
{
	EXPECT_TRUE(Menu->ExitDialog->ShowSaveNote); // a campaign game is saved
	TGRollMenu freePlay(Manager, true);
	EXPECT_FALSE(freePlay.ExitDialog->ShowSaveNote);

	OpenMenu();
	ClickButton(*Screen, Button("bt_help"));
	EXPECT_EQ(Manager.HelpShown, std::vector<bool>{true});
	ClickButton(*Screen, Button("bt_resume"));
	EXPECT_EQ(Menu->MenuState, MS_RollingUp);
	EXPECT_EQ(Events, (std::vector<std::string>{"open", "resume"}));

	Run(0.5); // the picture has rolled up
	Events.clear();
	OpenMenu();
	ClickButton(*Screen, Button("bt_exit"));
	ASSERT_TRUE(Menu->ExitDialog->Visible);
	ClickButton(*Screen, Menu->ExitDialog->FindChild("bt_yes"));
	EXPECT_FALSE(Menu->ExitDialog->Visible);
	EXPECT_EQ(Menu->MenuState, MS_RollingUp);
	EXPECT_EQ(Events, (std::vector<std::string>{"open", "exit"}));
}

TEST_F(RollMenu, DisabledMenuIgnoresItsButtonsButCanStillBeRolledUp)
{
	Menu->Enabled = false;
	ClickButton(*Screen, Button("bt_menu"));
	EXPECT_EQ(Menu->MenuState, MS_Closed);

	Menu->Enabled = true;
	OpenMenu();
	ClickButton(*Screen, Button("bt_options"));
	ASSERT_TRUE(Menu->Options->Visible);
	Menu->Enabled = false;
	for (const char *name : {"bt_menu", "bt_resume", "bt_help", "bt_exit"})
		ClickButton(*Screen, Button(name));
	EXPECT_EQ(Menu->MenuState, MS_Open);
	EXPECT_TRUE(Manager.HelpShown.empty());
	// The game screen rolls the menu up when play goes on: the open dialog goes with it.
	Menu->RollUp();
	EXPECT_EQ(Menu->MenuState, MS_RollingUp);
	EXPECT_FALSE(Menu->Options->Visible);
	EXPECT_EQ(Events, std::vector<std::string>{"open"});
}
