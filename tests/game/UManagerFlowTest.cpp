// The manager's screen flow through the stand-in screens: every screen is reached from the main
// menu and left again, the main menu's options dialog opens over it, the level bundles follow the game screen, a new game frees the old one.

#include "../config/LayoutTestSupport.h"
#include "ManagerTestKit.h"

#include "config/UConfigKeyParser.h"
#include "game/UManagerSetup.h"
#include "scene/UGOptions.h"

#include <functional>

using namespace vantero;
using namespace vantero::managertest;

namespace {

struct TFlowCase {
	const char *Entry;
	// The digit key of the main-menu stand-in's entry.
	char Key;
	// The screen it opens, and where Escape leads from there.
	TGWidgetScreen *(TManager::*Opened)() const;
	TGWidgetScreen *(TManager::*AfterEscape)() const;
};

} // namespace

TEST_F(ManagerTest, EveryScreenIsReachedFromTheMainMenuAndEscapeLeadsBack)
{
	TManager &m = MakeManager();
	ASSERT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	const TFlowCase cases[] = {
		{"map, campaign", '1', &TManager::MapWidget, &TManager::MainMenuWidget},
		{"map, free play", '2', &TManager::MapWidget, &TManager::MainMenuWidget},
		{"play the campaign", '3', &TManager::GameScreenWidget, &TManager::MainMenuWidget},
		{"help", '4', &TManager::HelpWidget, &TManager::MainMenuWidget},
		{"high scores", '5', &TManager::HighScoresWidget, &TManager::MainMenuWidget},
		{"credits", '6', &TManager::CreditsWidget, &TManager::MainMenuWidget},
		{"congratulations", '7', &TManager::CongratulationsWidget, &TManager::MainMenuWidget},
		{"name entry", '8', &TManager::ControllerEnterNameWidget, &TManager::MainMenuWidget},
	};
	for (const TFlowCase &c : cases) {
		SCOPED_TRACE(c.Entry);
		m.KeyDown(c.Key, 0);
		Frame(0.02);
		ASSERT_NE((m.*c.Opened)(), nullptr);
		EXPECT_EQ(m.GetCurrentWidget(), (m.*c.Opened)());
		m.KeyDown(KeyEscape, 0);
		Frame(0.02);
		EXPECT_EQ(m.GetCurrentWidget(), (m.*c.AfterEscape)());
	}
	// The arrows and Enter reach the same entries (the controller's way), and a click on a line too.
	// (The last entry chosen, the name entry, is highlighted; four up is the help.)
	for (int i = 0; i < 4; ++i)
		m.KeyDown(KeyUp, 0);
	m.KeyDown(KeyEnter, 0);
	EXPECT_EQ(m.GetCurrentWidget(), m.HelpWidget());
	m.KeyDown(KeyEscape, 0);
	m.MouseDown(60, 70 + 20 * 5 + 5); // (under the player's line)
	m.MouseUp(60, 70 + 20 * 5 + 5);
	EXPECT_EQ(m.GetCurrentWidget(), m.HighScoresWidget());
	EXPECT_FALSE(m.QuitRequested());
}

TEST_F(ManagerTest, MapPlaysTheCampaignOrFreePlayAndHelpFromTheGameReturnsToIt)
{
	TManager &m = MakeManager();
	AddProfile(1, u"anna");
	m.SetPlayerIdx(1);
	m.GetPlayer(1).Level = 3;
	m.GetPlayer(1).SubLevel = 5;
	m.GetPlayer(1).Lives = 2;
	m.GetPlayer(1).Score = 1234;

	m.ShowMap(false, -1, false);
	m.KeyDown(KeyEnter, 0);
	auto *game = dynamic_cast<TGStandInGameScreen *>(m.GetCurrentWidget());
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(game->GetTypeName(), "TGameScreen");
	EXPECT_EQ(game->GetStart().Level, 3);
	EXPECT_EQ(game->GetStart().SubLevel, 5);
	EXPECT_EQ(game->GetStart().Lives, 2);
	EXPECT_EQ(game->GetStart().Score, 1234);
	EXPECT_FALSE(game->GetStart().FreePlay);
	EXPECT_EQ(m.GetCurrentLevel(), 3);

	// Help from the game, and back to the same game.
	m.KeyDown('H', 0);
	EXPECT_EQ(m.GetCurrentWidget(), m.HelpWidget());
	m.KeyDown(KeyEscape, 0);
	EXPECT_EQ(m.GetCurrentWidget(), game);

	m.ShowMap(true, -1, false);
	m.KeyDown(KeyEnter, 0);
	game = dynamic_cast<TGStandInGameScreen *>(m.GetCurrentWidget());
	ASSERT_NE(game, nullptr);
	EXPECT_TRUE(game->GetStart().FreePlay);
	EXPECT_EQ(game->GetStart().Level, 1);
	EXPECT_EQ(game->GetStart().Lives, 3); // "InitialLifeCount"
	EXPECT_EQ(game->GetStart().Score, 0);
	EXPECT_EQ(game->GetStart().SubLevel, 1);

	// A completed campaign's map leads on to the congratulations.
	m.ShowMap(false, 7, true);
	m.KeyDown(KeyEscape, 0);
	EXPECT_EQ(m.GetCurrentWidget(), m.CongratulationsWidget());
}

TEST_F(ManagerTest, LevelBundlesFollowTheGameScreen)
{
	TManager &m = MakeManager();
	const auto l2 = LevelPackIds(2);
	const auto l5 = LevelPackIds(5);
	EXPECT_EQ(l5[0], FlattenPath(std::string("base/levels/05")));
	EXPECT_EQ(l5[1], FlattenPath(std::string("base/R800x600/levels/05")));
	EXPECT_EQ(l5[2], FlattenPath(std::string("L1033/levels/05")));
	EXPECT_EQ(l5[3], FlattenPath(std::string("L1033/R800x600/levels/05")));

	struct TStep {
		const char *What;
		std::function<void()> Do;
		std::vector<std::string> Bundles;
	};
	const std::vector<TStep> steps = {
		{"free play of monument 2 loads its four bundles", [&] { m.StartFreePlay(2); },
			{"+" + l2[0], "+" + l2[1], "+" + l2[2], "+" + l2[3]}},
		{"help from the game keeps them", [&] { m.ShowHelp(true); }, {}},
		{"back in the game", [&] { m.ReturnToGameScreen(); }, {}},
		{"credits from the game keep them", [&] { m.ShowCredits(1); }, {}},
		{"back again", [&] { m.ReturnToGameScreen(); }, {}},
		{"the map removes the first two", [&] { m.ShowMap(true, -1, false); }, {"-" + l2[0], "-" + l2[1]}},
		{"leaving the map removes nothing", [&] { m.ShowMainMenu(); }, {}},
		{"a new game of monument 5", [&] { m.StartFreePlay(5); },
			{"+" + l5[0], "+" + l5[1], "+" + l5[2], "+" + l5[3]}},
		{"a second game straight from the game", [&] { m.StartFreePlay(2); },
			{"-" + l5[0], "-" + l5[1], "+" + l2[0], "+" + l2[1], "+" + l2[2], "+" + l2[3]}},
		{"the high scores remove two", [&] { m.ShowHighScores(0, 0); }, {"-" + l2[0], "-" + l2[1]}},
	};
	for (const TStep &step : steps) {
		SCOPED_TRACE(step.What);
		Bundles.clear();
		step.Do();
		EXPECT_EQ(Bundles, step.Bundles);
	}
	EXPECT_EQ(TCountedGameScreen::Peak, 1); // each new game was made after the old one was freed
	EXPECT_EQ(TCountedGameScreen::Live, 1); // the last game is kept until the next one
}

TEST_F(ManagerTest, CreationSetsVolumesResetsTheIdleCountdownAndShowsTheMainMenu)
{
	IdleCountdown = -5;
	TManager &m = MakeManager();
	EXPECT_EQ(IdleCountdown, 1000);
	EXPECT_EQ(m.GetMusicVolume(), 45);
	EXPECT_EQ(m.GetSoundVolume(), 55);
	EXPECT_EQ(Engine->MusicVolumes.back(), 45);
	EXPECT_EQ(Engine->SoundVolumes.back(), 55);
	EXPECT_EQ(m.CurrentPlayerIndex(), 0);
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	EXPECT_EQ(m.GetBackTimer(), 0);
	EXPECT_TRUE(m.GetExitAllowed());
	EXPECT_EQ(m.GetTipCounter(), 1);
	// The current screen hosts the current player's tips.
	EXPECT_EQ(m.CurrentPlayer().GetTips().FHost, m.MainMenuWidget());
	m.ShowHelp(false);
	EXPECT_EQ(m.CurrentPlayer().GetTips().FHost, m.HelpWidget());

	// Left alone, the main menu shows the high scores when the countdown runs out.
	m.ShowMainMenu();
	IdleCountdown = 0.25;
	Frames(0.2);
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	Frames(0.1);
	EXPECT_EQ(m.GetCurrentWidget(), m.HighScoresWidget());
}

TEST_F(ManagerTest, VolumesAreStoredAsGivenAndHeardClamped)
{
	TManager &m = MakeManager();
	struct TCase {
		int Given;
		int Heard;
	} const cases[] = {{150, 100}, {100, 100}, {37, 37}, {0, 0}, {-4, 0}};
	for (const TCase &c : cases) {
		m.SetSoundVolume(c.Given);
		m.SetMusicVolume(c.Given);
		EXPECT_EQ(m.GetSoundVolume(), c.Given);
		EXPECT_EQ(m.GetMusicVolume(), c.Given);
		EXPECT_EQ(Engine->SoundVolumes.back(), c.Heard) << c.Given;
		EXPECT_EQ(Engine->MusicVolumes.back(), c.Heard) << c.Given;
	}
}

TEST_F(ManagerTest, PlayerIndexRules)
{
	TManager &m = MakeManager();
	m.SetPlayerIdx(0); // the guest, while no profile exists
	AddProfile(1, u"anna");
	try {
		m.SetPlayerIdx(0);
		ADD_FAILURE() << "the guest became current beside a profile";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "TManager.SetPlayerIdx failed");
	}
	ErrorRaised = false;
	m.SetPlayerIdx(-1);
	try {
		m.CurrentPlayer();
		ADD_FAILURE() << "no error without a current player";
	} catch (const EGameError &error) {
		EXPECT_STREQ(error.what(), "Current player not defined");
	}
	ErrorRaised = false;
	// A game needs a current player: nothing changes without one.
	EXPECT_THROW(m.StartFreePlay(1), EGameError);
	ErrorRaised = false;
	EXPECT_EQ(m.GameScreenWidget(), nullptr);
	EXPECT_EQ(m.GetCurrentWidget(), m.MainMenuWidget());
	m.SetPlayerIdx(1);
	EXPECT_EQ(&m.CurrentPlayer(), &m.GetPlayer(1));
	// The chosen player's tips show on the current screen.
	EXPECT_EQ(m.GetPlayer(1).GetTips().FHost, m.MainMenuWidget());
}

TEST_F(ManagerTest, TipsCycleAndAReplacedGameLeavesNoTipOrHandlerBehind)
{
	TManager &m = MakeManager();
	m.StartFreePlay(1);
	TTipQueue &tips = m.CurrentPlayer().GetTips();
	// The game screen pauses play while a tip shows (as a real one binds these handlers).
	int pauses = 0;
	tips.FOnShowTip = [&pauses](TTip &) { ++pauses; };
	tips.FOnHideTip = [&pauses](TTip &) { --pauses; };
	m.ShowNextTip();
	EXPECT_FALSE(tips.IsEmpty());
	EXPECT_EQ(pauses, 1);
	for (int i = 2; i <= 10; ++i)
		m.ShowNextTip();
	EXPECT_EQ(m.GetTipCounter(), 1); // back to the first after ten
	m.ShowNextTip();
	EXPECT_EQ(m.GetTipCounter(), 2);

	// A new game frees the old one with its tips; nothing of it stays in the queue.
	m.StartFreePlay(2);
	EXPECT_TRUE(tips.IsEmpty());
	EXPECT_EQ(pauses, 0);
	EXPECT_FALSE(tips.FOnShowTip);
	EXPECT_FALSE(tips.FOnHideTip);
	EXPECT_EQ(tips.FHost, m.GameScreenWidget());
	m.ShowNextTip(); // shown once per player and run: tip 2 was shown already
	EXPECT_TRUE(tips.IsEmpty());
	m.ShowNextTip(); // tip 3 neither; the manager is then freed with nothing waiting
}

TEST_F(ManagerTest, TheFormMakesTheManagerAndReadsThePlayerNameThroughIt)
{
	const vantero::testing::TScopedEnv configHome("XDG_CONFIG_HOME", (Folder / "config").string());
	TVanteroForm form;
	InstallManager(form);
	ASSERT_TRUE(form.CreateManager);
	ASSERT_TRUE(form.CurrentPlayerName);
	// The manager the form makes builds the real screens, which need the whole game data (the
	// screenshot tool's runs make it); the name is read the same way from one on stand-ins.
	TManager *const m = &MakeManager();
	EXPECT_EQ(form.CurrentPlayerName(*m), u""); // the guest
	m->GetPlayer(1).Empty = false;
	m->GetPlayer(1).Name = u"mintaro";
	m->SetPlayerIdx(1);
	EXPECT_EQ(form.CurrentPlayerName(*m), u"mintaro");
	m->SetPlayerIdx(-1); // no player: no name, and no error
	EXPECT_EQ(form.CurrentPlayerName(*m), u"");
	EXPECT_FALSE(ErrorRaised);
}

TEST_F(ManagerTest, TheMainMenuOpensItsOptionsDialogOverItselfAndTheDialogIsModal)
{
	// The dialog's pictures; at 800 x 600 its 400 x 520 picture lies at (200, 40).
	for (const char *name : {"ui/options/btok", "ui/options/btcancel", "ui/options/btcredits", "ui/options/btresolutions"})
		AddSequence(name, 4, 100, 40);
	for (const char *name : {"ui/options/sound", "ui/options/sound_hot", "ui/options/music", "ui/options/music_hot"})
		AddSequence(name, 1, 20, 30);
	for (const char *name : {"ui/options/green", "ui/options/red", "ui/options/greenhot", "ui/options/redhot"})
		AddSequence(name, 1, 40, 40);
	AddSequence("ui/options/options", 1, 400, 520);
	TManager &m = MakeManager();
	auto &menu = dynamic_cast<TGStandInMainMenu &>(*m.MainMenuWidget());
	TGOptions &options = menu.GetOptions();
	EXPECT_FALSE(options.Visible);
	EXPECT_EQ(menu.GetLines().at(static_cast<size_t>(menu.EntryCount())), "  0 options");

	struct TOpenCase {
		const char *Way;
		std::function<void()> Open;
	};
	const TOpenCase ways[] = {
		{"key 0", [&m] { m.KeyDown('0', 0); }},
		{"key O", [&m] { m.KeyDown('O', 0); }},
		{"click on its line", [&m] {
			 m.MouseDown(60, 70 + 20 * 10 + 5);
			 m.MouseUp(60, 70 + 20 * 10 + 5);
		 }},
		{"arrows and Enter", [&m] {
			 m.KeyDown(KeyUp, 0); // from the first entry up to the last
			 m.KeyDown(KeyEnter, 0);
		 }},
	};
	for (const TOpenCase &way : ways) {
		SCOPED_TRACE(way.Way);
		menu.Choose(0); // the map, then back: the first entry is highlighted
		m.ShowMainMenu();
		m.SetMusicVolume(30);
		way.Open();
		ASSERT_EQ(m.GetCurrentWidget(), &menu);
		ASSERT_TRUE(options.Visible);
		// Opened: it remembers the volumes that Cancel restores.
		EXPECT_EQ(options.SavedMusicVolume, 30);

		// While it is open the menu beneath takes neither keys nor clicks.
		m.KeyDown('1', 0);
		m.MouseDown(60, 70 + 20 * 1 + 5);
		m.MouseUp(60, 70 + 20 * 1 + 5);
		EXPECT_EQ(m.GetCurrentWidget(), &menu);
		EXPECT_FALSE(m.GetExitDialogOpen());

		// Escape answers the dialog, not the menu: the volume goes back, nobody is asked to leave.
		m.SetMusicVolume(80);
		m.KeyDown(KeyEscape, 0);
		EXPECT_FALSE(options.Visible);
		EXPECT_EQ(m.GetMusicVolume(), 30);
		EXPECT_FALSE(m.GetExitDialogOpen());
	}

	// OK closes it too, keeping the volume.
	m.KeyDown('0', 0);
	m.SetMusicVolume(70);
	m.MouseDown(274 + 50, 490 + 20);
	m.MouseUp(274 + 50, 490 + 20);
	EXPECT_FALSE(options.Visible);
	EXPECT_EQ(m.GetMusicVolume(), 70);

	// The controller's back button closes it without asking to leave.
	m.KeyDown('0', 0);
	Frames(0.5);
	m.Back();
	EXPECT_FALSE(options.Visible);
	EXPECT_FALSE(m.GetExitDialogOpen());

	// Its credits button leads to the credits, and back to the menu with the dialog still open.
	m.KeyDown('0', 0);
	m.MouseDown(274 + 50, 442 + 20);
	m.MouseUp(274 + 50, 442 + 20);
	EXPECT_EQ(m.GetCurrentWidget(), m.CreditsWidget());
	m.KeyDown(KeyEscape, 0);
	EXPECT_EQ(m.GetCurrentWidget(), &menu);
	EXPECT_TRUE(options.Visible);
	EXPECT_FALSE(m.QuitRequested());
}
