#pragma once
// How the manager makes its screens: one factory per screen, each returning the screen (owned by
// the manager) together with the operations the manager calls on it besides the widget ones.
// DefaultScreenFactory names the screens the game uses; tools and tests may swap any of them for
// a stand-in of their own.

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vantero {

class IGameScreen;
class IManager;
class TGWidgetScreen;

// --- What the manager calls on each screen ---

class IMainMenuScreen {
public:
	virtual ~IMainMenuScreen() = default;
	// The menu has become the current screen (menu music, free-play button).
	virtual void Show() = 0;
};

class IMapScreen {
public:
	virtual ~IMapScreen() = default;
	// The map has become the current screen.
	virtual void Show(bool FreePlay, int TrophyMonument, bool GameComplete) = 0;
	// Play was pressed and the map waits for its fade-out to end.
	virtual bool IsLeaving() const = 0;
};

class IHelpScreen {
public:
	virtual ~IHelpScreen() = default;
	// The help page has become the current screen; FromGame: opened from a running game.
	virtual void Show(bool FromGame) = 0;
};

class ICreditsScreen {
public:
	virtual ~ICreditsScreen() = default;
	// The credits have become the current screen; Value: opened from a running game.
	virtual void Show(int Value) = 0;
};

class IHighScoresScreen {
public:
	virtual ~IHighScoresScreen() = default;
	// The table has become the current screen; A: opened by the main menu's idle countdown.
	virtual void Show(int A, int B) = 0;
};

class ICongratulationsScreen {
public:
	virtual ~ICongratulationsScreen() = default;
	// The congratulations have become the current screen.
	virtual void Show() = 0;
};

class IControllerEnterName {
public:
	virtual ~IControllerEnterName() = default;
	// The name entry has become the current screen.
	virtual void Show() = 0;
	// The handlers of its OK and Cancel buttons.
	virtual void SetHandlers(std::function<void()> OnDone, std::function<void()> OnCancel) = 0;
	// The name typed so far, and a preset for it.
	virtual std::u16string GetText() const = 0;
	virtual void SetText(const std::u16string &Text) = 0;
};

class IGameScreenControl {
public:
	virtual ~IGameScreenControl() = default;
	// The game objects' view of the screen; null for a stand-in.
	virtual IGameScreen *GameScreen() = 0;
	// Developer life change: More adds a life (at most 5 before), else removes one (at least 2 before).
	virtual void AddOrRemoveLife(bool More) = 0;
};

// A screen owned by the manager and its operations (the same object, seen through Role).
template <typename Role>
struct TScreenOf {
	std::unique_ptr<TGWidgetScreen> Widget;
	Role *Ops = nullptr;
};

// Makes a T (a TGWidgetScreen that implements Role) and returns it with its role.
template <typename Role, typename T, typename... Args>
TScreenOf<Role> MakeScreen(Args &&...args)
{
	auto screen = std::make_unique<T>(std::forward<Args>(args)...);
	Role *const role = screen.get();
	return TScreenOf<Role>{std::move(screen), role};
}

// What a new game screen starts with.
struct TGameStart {
	int Level = 1;
	bool FreePlay = false;
	int Lives = 0;
	double LifePoints = 0;
	double Score = 0;
	int SubLevel = 1;
};

// One maker per screen; each gets the manager that will own the screen.
struct TScreenFactory {
	std::function<TScreenOf<IControllerEnterName>(IManager &)> ControllerEnterName;
	std::function<TScreenOf<IMainMenuScreen>(IManager &)> MainMenu;
	std::function<TScreenOf<IMapScreen>(IManager &)> Map;
	std::function<TScreenOf<IHelpScreen>(IManager &)> Help;
	std::function<TScreenOf<ICreditsScreen>(IManager &)> Credits;
	std::function<TScreenOf<IHighScoresScreen>(IManager &)> HighScores;
	std::function<TScreenOf<ICongratulationsScreen>(IManager &)> Congratulations;
	// A game screen for a campaign or a free-play game.
	std::function<TScreenOf<IGameScreenControl>(IManager &, const TGameStart &)> GameScreen;
};

// The screens of the game.
TScreenFactory DefaultScreenFactory();

} // namespace vantero
