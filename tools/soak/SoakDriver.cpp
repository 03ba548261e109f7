// The campaign soak's player: screens are left through their buttons, the board is played with the
// bot's moves clicked on its cells, and a few attempts are given up on purpose.

#include "SoakDriver.h"

#include "SoakBackend.h"

#include "config/UConfigLevels.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "game/UManager.h"
#include "play/IGameScreen.h"
#include "play/UField.h"
#include "play/UFieldElement.h"
#include "play/UGameScreen.h"
#include "platform/PSystem.h"
#include "render/UD3DDevice.h"
#include "scene/UGButton.h"
#include "scene/UGRollMenu.h"
#include "scene/UGWidget.h"
#include "scene/UTip.h"
#include "screens/UGMapScreen.h"
#include "shell/UVanteroForm.h"

#include <chrono>
#include <iostream>
#include <sstream>

namespace vantero::soak {

namespace {

// Attempts given up on purpose in a pass: Count of them at (Monument, SubLevel); 0 = until the game is over.
struct TGiveUp {
	int Pass;
	int Monument;
	int SubLevel;
	int Count;
};
constexpr TGiveUp GiveUps[] = {
	{0, 2, 3, 1},
	{1, 4, 2, 0},
	{2, 3, 5, 1},
	{2, 6, 2, 0},
};

// The Escape key's code.
constexpr int EscapeKey = 27;
// Seconds a person looks at a screen before pressing its button.
constexpr double ScreenLook = 1.5;
// Longest a screen may take to answer a press or to move on by itself.
constexpr double ScreenPatience = 30;

// The widget named Name in the tree under Root, shown with all its parents; null when none.
TGWidget *FindShown(TGWidget &Root, const std::string &Name)
{
	if (!Root.Visible)
		return nullptr;
	if (Root.Name == Name)
		return &Root;
	for (int i = 0; i < Root.ChildCount(); ++i)
		if (TGWidget *found = FindShown(Root.ChildAt(i), Name))
			return found;
	return nullptr;
}

// Whether a tip is shown on the game screen (a tip waits for a click).
bool AnyTipShown(TGameScreen &Game)
{
	for (int i = 0; i < Game.ChildCount(); ++i)
		if (auto *tip = dynamic_cast<TTip *>(&Game.ChildAt(i)); tip != nullptr && tip->Visible)
			return true;
	return false;
}

} // namespace

TSoakDriver::TSoakDriver(TVanteroForm &Form, const TSoakOptions &Options) : Form(Form), Options(Options)
{
	// The idle filter runs on the soak's clock (game time), as it would at full speed.
	Form.TickCount = [this] { return static_cast<uint32_t>(Counts.GameSeconds * 1000.0); };
	GivenUpAt.assign(std::size(GiveUps), 0);
}

TSoakDriver::~TSoakDriver() = default;

// --- Frames and input ---

void TSoakDriver::Frame()
{
	Form.GameTimerTimer();
	++Counts.Frames;
	Counts.GameSeconds += Options.Step;
}

void TSoakDriver::Frames(double Seconds)
{
	for (int n = static_cast<int>(Seconds / Options.Step + 0.5); n > 0; --n)
		Frame();
}

void TSoakDriver::Click(int X, int Y)
{
	// After a while without input the cursor hides and the next press only wakes it: like a person,
	// the soak then presses again once the cursor shows.
	if (!Form.IsRecentInput()) {
		Form.OnMouseMove(X, Y);
		Form.OnMouseDown(platform::TMouseButton::Left, X, Y);
		Form.OnMouseUp(platform::TMouseButton::Left, X, Y);
		Frame();
	}
	Form.OnMouseMove(X, Y);
	Form.OnMouseDown(platform::TMouseButton::Left, X, Y);
	Form.OnMouseUp(platform::TMouseButton::Left, X, Y);
}

void TSoakDriver::Key(int KeyCode)
{
	Form.OnKeyDown(KeyCode, 0, false);
}

bool TSoakDriver::PressButton(const std::string &Name)
{
	TGWidget *current = Manager().GetCurrentWidget();
	TGWidget *button = current ? FindShown(*current, Name) : nullptr;
	if (button == nullptr)
		return false;
	// The middle of the points that hit the button's picture.
	long long sumX = 0;
	long long sumY = 0;
	long long hits = 0;
	for (int y = 1; y < GameHeight; y += 3)
		for (int x = 1; x < GameWidth; x += 3)
			if (button->HitTest(x, y)) {
				sumX += x;
				sumY += y;
				++hits;
			}
	if (hits == 0)
		return false;
	int x = static_cast<int>(sumX / hits);
	int y = static_cast<int>(sumY / hits);
	// A ring-shaped picture: any point that hits.
	if (!button->HitTest(x, y))
		for (int yy = 1; yy < GameHeight && !button->HitTest(x, y); yy += 3)
			for (int xx = 1; xx < GameWidth; xx += 3)
				if (button->HitTest(xx, yy)) {
					x = xx;
					y = yy;
					break;
				}
	Click(x, y);
	return true;
}

// --- What is on screen ---

TManager &TSoakDriver::Manager() const
{
	return dynamic_cast<TManager &>(*Form.GetManager());
}

TGameScreen *TSoakDriver::Game() const
{
	if (!On(Manager().GameScreenWidget()))
		return nullptr;
	return dynamic_cast<TGameScreen *>(Manager().GameScreenWidget());
}

bool TSoakDriver::On(const TGWidget *Screen) const
{
	return Screen != nullptr && Manager().GetCurrentWidget() == Screen;
}

template <typename P> bool TSoakDriver::RunUntil(P Predicate, double Seconds)
{
	for (int n = static_cast<int>(Seconds / Options.Step + 0.5); n > 0; --n) {
		if (Predicate())
			return true;
		Frame();
	}
	return Predicate();
}

bool TSoakDriver::Fail(const std::string &What)
{
	if (Failure.empty()) {
		std::ostringstream text;
		text << What << " (after " << Counts.Frames << " frames";
		if (Form.GetManager() != nullptr) {
			const TPlayer &player = Manager().CurrentPlayer();
			text << "; player at pass " << player.Pass << ", monument " << player.Level << ", sublevel "
				 << player.SubLevel << ", lives " << player.Lives;
			if (TGWidget *current = Manager().GetCurrentWidget())
				text << "; on " << current->GetTypeName();
			if (TGameScreen *game = Game())
				text << " (end state " << static_cast<int>(game->EndState) << ", shutter "
					 << static_cast<int>(game->Shutter) << ", board " << static_cast<int>(game->GetBoard()->State) << ")";
		}
		text << ")";
		Failure = text.str();
	}
	return false;
}

void TSoakDriver::Progress(const std::string &Line) const
{
	if (Options.Verbose)
		std::cerr << "soak: " << Line << '\n';
}

// --- The soak ---

bool TSoakDriver::OutOfBudget() const
{
	if (platform::TerminationRequested())
		return true;
	if (Options.MaxAttempts > 0 && Counts.Attempts >= Options.MaxAttempts)
		return true;
	return Options.MaxMinutes > 0
		&& std::chrono::steady_clock::now() - Started > std::chrono::duration<double>(60.0 * Options.MaxMinutes);
}

bool TSoakDriver::Run()
{
	Started = std::chrono::steady_clock::now();
	bool ok = PassTheLoadingScreen();
	int freePlayPass = -1;
	while (ok && Manager().CurrentPlayer().Pass < Options.Passes) {
		if (OutOfBudget()) {
			Counts.CutShort = true;
			break;
		}
		const TPlayer &player = Manager().CurrentPlayer();
		// Once a pass, when at least two monuments stand: one of them in free play.
		if (freePlayPass < player.Pass && (player.Level >= 3 || player.Pass > 0)) {
			freePlayPass = player.Pass;
			const int built = player.Pass > 0 ? 7 : player.Level - 1;
			const int monument = 1 + (player.Pass * 3) % built;
			Progress("free play of monument " + std::to_string(monument));
			ok = NavigateToGame(true, monument) && PlayGame(2);
			continue;
		}
		if (player.SubLevel == 1)
			Progress("pass " + std::to_string(player.Pass + 1) + ", monument " + std::to_string(player.Level));
		ok = NavigateToGame(false, player.Level) && PlayGame(0);
	}
	// The last campaign ends on the map: on through the congratulations and the high scores to the menu.
	if (ok && Manager().CurrentPlayer().Pass >= Options.Passes)
		ok = NavigateToGame(false, 0);
	Counts.Passes = Form.GetManager() ? Manager().CurrentPlayer().Pass : 0;
	Counts.DrawnFrames = Backend ? Backend->DrawnScenes() : 0;
	Counts.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
	return ok;
}

bool TSoakDriver::PassTheLoadingScreen()
{
	for (int n = 0; n < 60000 && Form.GetStage() < stLoaded; ++n)
		Frame();
	if (Form.GetStage() < stLoaded || Form.GetManager() == nullptr)
		return Fail("loading did not end");
	if (RenderDevice == nullptr || !RenderDevice->Device)
		return Fail("no render device");
	auto backend = std::make_unique<TSkippingBackend>(std::move(RenderDevice->Device), Options.DrawEvery);
	Backend = backend.get();
	RenderDevice->Device = std::move(backend);
	TGWidget *button = Form.GetLoadingButton();
	if (button == nullptr)
		return Fail("no loading button");
	Frames(0.2);
	// The loading button sits in the form's own coordinates; a press anywhere on it starts.
	bool pressed = false;
	for (int y = 1; y < GameHeight && !pressed; y += 3)
		for (int x = 1; x < GameWidth && !pressed; x += 3)
			if (button->HitTest(x, y)) {
				Click(x + 6, y + 6);
				pressed = true;
			}
	if (!pressed)
		return Fail("the loading button cannot be hit");
	if (!RunUntil([&] { return Form.GetStage() == stRunning && Manager().GetCurrentWidget() != nullptr; }, ScreenPatience))
		return Fail("the loading screen did not give way to the game's screens");
	return true;
}

bool TSoakDriver::NavigateToGame(bool FreePlay, int Monument)
{
	TManager &manager = Manager();
	// Monument 0: the main menu is the goal (the end of the soak).
	bool rankSheetSeen = false;
	for (int step = 0; step < 12; ++step) {
		if (TGameScreen *game = Game()) {
			if (Monument == 0)
				return Fail("a game started where the menu was expected");
			if (game->FreePlay != FreePlay)
				return Fail("a game of the wrong kind started");
			return true;
		}
		TGWidget *screen = manager.GetCurrentWidget();
		if (Monument == 0 && On(manager.MainMenuWidget()))
			return true;
		Frames(ScreenLook);
		std::string press;
		if (On(manager.MainMenuWidget()))
			press = FreePlay ? "bt_play_any" : "bt_start";
		else if (On(manager.MapWidget())) {
			const auto &map = dynamic_cast<const TMapScreen &>(*manager.MapWidget());
			if (Monument == 0 || map.GetGameComplete() || map.GetFreePlay() != FreePlay)
				press = "bt_exit";
			else {
				if (FreePlay && map.GetSelectedMonument() != Monument) {
					if (!PressButton("bt_pin" + TwoDigits(Monument)))
						return Fail("no pin of monument " + std::to_string(Monument) + " on the map");
					Frames(0.5);
					if (map.GetSelectedMonument() != Monument)
						return Fail("the pin did not select monument " + std::to_string(Monument));
				}
				press = "bt_play";
			}
		} else if (On(manager.CongratulationsWidget())) {
			++Counts.Congratulations;
			Progress("congratulations");
			Frames(3);
			press = "bt_menu";
		} else if (On(manager.HighScoresWidget()))
			press = "bt_done";
		else
			return Fail("an unexpected screen " + (screen ? screen->GetTypeName() : std::string("(none)")));
		if (!PressButton(press))
			return Fail("no button " + press + " on " + screen->GetTypeName());
		if (!RunUntil([&] { return manager.GetCurrentWidget() != screen; }, ScreenPatience)) {
			// After a finished pass the first press on the high scores slides in the rank sheet; the
			// second one leaves.
			if (press == "bt_done" && !rankSheetSeen) {
				rankSheetSeen = true;
				continue;
			}
			return Fail(press + " did not leave " + screen->GetTypeName());
		}
		rankSheetSeen = false;
	}
	return Fail("no way to the game");
}

bool TSoakDriver::ShouldGiveUp(int Pass, int Monument, int SubLevel) const
{
	for (size_t i = 0; i < std::size(GiveUps); ++i) {
		const TGiveUp &g = GiveUps[i];
		if (g.Pass == Pass && g.Monument == Monument && g.SubLevel == SubLevel && GivenUpAt[i] >= 0
			&& (g.Count == 0 || GivenUpAt[i] < g.Count))
			return true;
	}
	return false;
}

bool TSoakDriver::PlayGame(int FreePlaySublevels)
{
	TGameScreen *const game = Game();
	if (game == nullptr)
		return Fail("no game to play");
	TGWidget *const screen = game;
	int played = 0;
	double waited = 0;
	while (On(screen)) {
		const bool atParchment = game->EndState == esIntro && game->Shutter == shClosed;
		if (!atParchment) {
			Frame();
			waited += Options.Step;
			if (waited > ScreenPatience)
				return Fail("the game screen stalled between attempts");
			continue;
		}
		waited = 0;
		Frames(0.5);
		if (game->AllDone || game->GameOver) {
			// The trophy or the game over: the parchment's click leads on.
			if (game->GameOver) {
				++Counts.GameOvers;
				Progress("game over");
			} else if (!game->FreePlay) {
				++Counts.Monuments;
				Progress("monument " + std::to_string(game->Level) + " built");
			}
			Click(ParchX + 265, ParchY + 270);
			if (!RunUntil([&] { return !On(screen); }, ScreenPatience))
				return Fail("the game screen was not left after its last parchment");
			break;
		}
		if (OutOfBudget())
			return true;
		if (game->FreePlay && played >= FreePlaySublevels)
			return LeaveThroughRollMenu(*game);
		const TPlayer &player = Manager().CurrentPlayer();
		const bool giveUp = !game->FreePlay && ShouldGiveUp(player.Pass, game->Level, game->SubLevel);
		if (!PlayAttempt(*game, giveUp))
			return false;
		++played;
	}
	return true;
}

bool TSoakDriver::PlayAttempt(TGameScreen &Game, bool GiveUp)
{
	const int pass = Manager().CurrentPlayer().Pass;
	// The parchment's click; a person clicks again when nothing happens for a while.
	bool started = false;
	for (int tries = 0; tries < 6 && !started; ++tries) {
		if (Game.EndState == esIntro && Game.Shutter == shClosed)
			Click(ParchX + 265, ParchY + 270);
		started = RunUntil([&] { return Game.EndState == esPlaying && Game.Shutter == shOpen; }, ScreenPatience / 6);
	}
	if (!started)
		return Fail("the parchment's clicks did not start play");
	++Counts.Attempts;
	if (Game.FreePlay)
		++Counts.FreePlayAttempts;
	const int level = Game.Level;
	const int subLevel = Game.SubLevel;
	double tipShown = 0;
	// A fresh hand per attempt, its random numbers from the seed and the attempt's number.
	TBotHand hand(Options.Profile, Options.Policy, Options.Seed + static_cast<uint32_t>(Counts.Attempts));
	const auto clickCell = [&](const TCellPos &cell) {
		double x = 0;
		double y = 0;
		CellToPixel(cell.Column, cell.Row, x, y);
		Click(static_cast<int>(x) + CellSize / 2, static_cast<int>(y) + CellSize / 2);
	};
	// The time limit and the parchments' way down: an attempt that outlasts it is stuck.
	const double limit = Game.GetSubLevel().TimeLimit() + 300;
	const bool ended = RunUntil(
		[&] {
			if (Game.EndState != esPlaying && Game.EndState != esPaused)
				return true;
			if (AnyTipShown(Game)) {
				// A person reads a tip, then clicks it away.
				tipShown += Options.Step;
				if (tipShown > 1.5) {
					Click(5, 5);
					tipShown = 0;
				}
				return false;
			}
			if (GiveUp || Game.EndState != esPlaying)
				return false;
			hand.Frame(*Game.GetBoard(), Options.Step, clickCell);
			return false;
		},
		limit);
	if (!ended)
		return Fail("an attempt did not end within its time limit");
	const std::string where = "monument " + std::to_string(level) + "." + std::to_string(subLevel);
	switch (Game.EndState) {
	case esWon:
		++Counts.Wins;
		Progress(where + " won");
		break;
	case esLost:
	case esGameOver:
		++Counts.Losses;
		if (GiveUp)
			++Counts.GivenUp;
		Progress(where + (GiveUp ? " given up" : " lost"));
		break;
	default:
		return Fail("an attempt ended in state " + std::to_string(Game.EndState));
	}
	if (GiveUp)
		for (size_t i = 0; i < std::size(GiveUps); ++i) {
			const TGiveUp &g = GiveUps[i];
			if (g.Pass != pass || g.Monument != level || g.SubLevel != subLevel || GivenUpAt[i] < 0)
				continue;
			++GivenUpAt[i];
			// Until the game is over: done once it is.
			if (g.Count == 0 && Game.EndState == esGameOver)
				GivenUpAt[i] = -1;
		}
	return true;
}

bool TSoakDriver::LeaveThroughRollMenu(TGameScreen &Game)
{
	TGWidget *const screen = &Game;
	// Escape pauses play (on the parchment it would start it): into play first, then the pause.
	Click(ParchX + 265, ParchY + 270);
	if (!RunUntil([&] { return Game.EndState == esPlaying && Game.Shutter == shOpen; }, ScreenPatience))
		return Fail("the parchment's click did not start play");
	Frames(ScreenLook);
	Key(EscapeKey);
	TGRollMenu &menu = Game.GetRollMenu();
	if (!RunUntil([&] { return menu.MenuState == MS_Open; }, ScreenPatience))
		return Fail("Escape did not open the roll menu");
	Frames(ScreenLook);
	if (!PressButton("bt_exit"))
		menu.ExitClick();
	Frames(ScreenLook);
	if (!PressButton("bt_yes"))
		return Fail("the roll menu's exit asked nothing");
	if (!RunUntil([&] { return !On(screen); }, ScreenPatience))
		return Fail("the game screen was not left through the roll menu");
	return true;
}

} // namespace vantero::soak
