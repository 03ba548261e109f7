#pragma once
// The manager: owns the screens, the players, the high-score table and the volumes, and is the one
// object through which screens and game objects reach the rest of the game (as IManager). The main
// form makes it when loading is over, hands it every frame and input event, and frees it when the
// window closes; freeing it stores the player data. The screen flow and the level bundles live in
// UManagerFlow.cpp, the dialogs and the back request in UManagerDialogs.cpp.

#include "game/IManager.h"
#include "game/UPlayer.h"
#include "game/UPlayerStore.h"
#include "game/UScreenFactory.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vantero {

class TGChangeResolutionConfirm;
class TGConfirmExit;
class TGWidgetScreen;
struct TGMessage;
class TPlayerData;

// The four PackIds of a level's bundles, in loading order: "base/levels/NN", "base/<resolution>/levels/NN",
// "<language>/levels/NN" and "<language>/<resolution>/levels/NN" flattened (NN: the level, two digits).
std::array<std::string, 4> LevelPackIds(int Level);

class TManager : public IManager {
public:
	// Creation at the end of loading: volumes 45/55, the eight players, the stored data from Store
	// (the per-user store when null), every screen from Factory, the idle countdown, the main menu.
	explicit TManager(std::function<void(bool)> InputSwitch, TScreenFactory Factory = DefaultScreenFactory(),
		std::unique_ptr<TPlayerStore> Store = nullptr);
	// Frees the screens, stores the player data, frees the players. Never throws.
	~TManager() override;
	TManager(const TManager &) = delete;
	TManager &operator=(const TManager &) = delete;

	// --- IManager (slot numbers in game/IManager.h) ---
	void SetCurrentWidget(TGWidget *W) override;
	void GetHighScore(int Index, THighScoreRec &Entry) override;
	int HighScoreCount() override;
	void AddHighScore(const std::u16string &Name, int Score, int Pass, int Rank) override;
	int MaxVolume() override { return 100; }
	void ReturnToGameScreen() override;
	bool QuitRequested() override { return Quit; }
	void ShowMainMenu() override;
	void ShowMap(bool FreePlay, int TrophyMonument, bool GameComplete) override;
	void ShowCongratulations() override;
	void ContinueCampaign() override;
	void ShowHelp(bool FromGame) override;
	void ShowCredits(int Value) override;
	void ShowConfirmExit() override;
	void ShowResolutionConfirm() override;
	void StartFreePlay(int Level) override;
	void ShowHighScores(int A, int B) override;
	void WinSubLevel() override;
	void PauseGame(bool FromMenu) override;
	void RenderCurrent() override;
	void KeyDown(int Key, uint8_t Shift) override;
	void MouseMove(int X, int Y) override;
	void MouseDown(int X, int Y) override;
	void DoubleClick(int X, int Y) override;
	void MouseUp(int X, int Y) override;
	void SetInputSwitchHandler(std::function<void(bool)> Handler) override { InputSwitch = std::move(Handler); }
	void SwitchInput(bool On) override;
	TPlayer &GetPlayer(int Index) override;
	int CurrentPlayerIndex() override;
	TPlayer &CurrentPlayer() override;
	int GetSoundVolume() override;
	void SetSoundVolume(int V) override;
	int GetMusicVolume() override;
	void SetMusicVolume(int V) override;
	void SetPlayerIdx(int Index) override;
	void ShowNextTip() override;
	void ChangeLives(bool Up) override;
	void LoseSubLevel() override;
	TGWidget *GetCurrentWidget() override { return CurrentWidget; }
	IGameScreen *GetGameScreen() override;
	void ControllerPause() override;
	void ShowControllerEnterName() override;
	void SetEnterNameHandlers(std::function<void()> OnDone, std::function<void()> OnCancel) override;
	void GetEnteredName(std::u16string &Name) override;
	void SetEnteredName(const std::u16string &Name) override;
	void GameScreenShutter() override;
	bool MapScreenBusy() override;
	void ReleaseButtons() override;
	bool GetExitAllowed() override { return ExitAllowed; }
	void SetExitAllowed(bool B) override { ExitAllowed = B; }
	bool GetExitDialogOpen() override { return ExitDialogOpen; }
	bool GetResolutionDialogOpen() override { return ResolutionDialogOpen; }
	void SetExitDialogOpen(bool B) override { ExitDialogOpen = B; }
	bool IsGamePaused() override;
	void Back() override;
	void Checkpoint() override;

	// --- Read access for the main form, tools and tests ---
	// The level whose bundles were last loaded (0: none yet).
	int GetCurrentLevel() const { return CurrentLevel; }
	// Number of the next tip of the tip cycle (1..10).
	int GetTipCounter() const { return TipCounter; }
	// Seconds since the back request last acted.
	double GetBackTimer() const { return BackTimer; }
	// The stored data (players, scores, volumes, current index) and where it is stored.
	const TPlayerData &Data() const { return *PlayerData; }
	TPlayerStore &Store() { return *PlayerStore; }
	// The manager's exit and resolution dialogs (null until first opened).
	TGConfirmExit *GetExitDialog() const { return ExitDialog; }
	TGChangeResolutionConfirm *GetResolutionDialog() const { return ResolutionDialog; }
	// The screens as the manager holds them.
	TGWidgetScreen *MainMenuWidget() const { return MainMenuScreen.Widget.get(); }
	TGWidgetScreen *MapWidget() const { return MapScreen.Widget.get(); }
	TGWidgetScreen *HelpWidget() const { return HelpScreen.Widget.get(); }
	TGWidgetScreen *CreditsWidget() const { return CreditsScreen.Widget.get(); }
	TGWidgetScreen *HighScoresWidget() const { return HighScoresScreen.Widget.get(); }
	TGWidgetScreen *CongratulationsWidget() const { return CongratulationsScreen.Widget.get(); }
	TGWidgetScreen *ControllerEnterNameWidget() const { return ControllerEnterName.Widget.get(); }
	TGWidgetScreen *GameScreenWidget() const { return GameScreen.Widget.get(); }

public:
	// Bundle loading and removal by PackId (unset: the global sprite pool's LoadBundle, SystemMemory
	// false, and RemovePack; nothing without a pool). Tools and tests replace them.
	std::function<void(const std::string &PackId)> LoadPack;
	std::function<void(const std::string &PackId)> RemovePack;

private:
	// --- Screen flow (UManagerFlow.cpp) ---
	// Removes the first two level bundles when the widget being left is a game screen.
	void UnloadLevelBundles();
	// Loads the four bundles of CurrentLevel.
	void LoadLevelBundles();
	// A new game screen replaces the old one and becomes current.
	void StartGame(const TGameStart &Start);
	// Frees the game screen (its tips closed and its tip events dropped first).
	void FreeGameScreen();
	// Broadcasts a message to the current widget's tree.
	void SendMessage(TGMessage Message);

	// --- Dialogs (UManagerDialogs.cpp) ---
	void ConfirmExitYes();
	void ConfirmExitNo();
	void ResolutionKeep();
	void ResolutionRevert();
	// Answers no to a dialog of ours that is open on a widget other than W (it would be stranded).
	void CloseStrandedDialogs(TGWidget *W);
	// Forgets the dialogs hosted by a widget that is about to be freed.
	void ForgetDialogsOf(const TGWidget *Host);

	// Stores the data when it changed; never throws.
	void SaveData() noexcept;

private:
	// The screens (owned): made once at creation; the game screen anew for every game.
	TScreenFactory Factory;
	TScreenOf<IControllerEnterName> ControllerEnterName;
	TScreenOf<IMainMenuScreen> MainMenuScreen;
	TScreenOf<IMapScreen> MapScreen;
	TScreenOf<IHelpScreen> HelpScreen;
	TScreenOf<ICreditsScreen> CreditsScreen;
	TScreenOf<IHighScoresScreen> HighScoresScreen;
	TScreenOf<ICongratulationsScreen> CongratulationsScreen;
	TScreenOf<IGameScreenControl> GameScreen;
	// What is on screen (not owned).
	TGWidget *CurrentWidget = nullptr;

	// Players, high scores, volumes and the current index, and the store they are kept in.
	std::unique_ptr<TPlayerData> PlayerData;
	std::unique_ptr<TPlayerStore> PlayerStore;

	// The main form's mouse-input switch.
	std::function<void(bool)> InputSwitch;
	// The player confirmed leaving.
	bool Quit = false;
	// Number of the next tip of the tip cycle.
	int TipCounter = 1;
	// The level whose bundles are loaded.
	int CurrentLevel = 0;

	// The dialogs (each owned by the widget it was added to) and their hosts.
	TGConfirmExit *ExitDialog = nullptr;
	TGWidget *ExitDialogHost = nullptr;
	TGChangeResolutionConfirm *ResolutionDialog = nullptr;
	TGWidget *ResolutionDialogHost = nullptr;
	bool ExitDialogOpen = false;
	bool ResolutionDialogOpen = false;
	bool ExitAllowed = true;
	// Seconds since the back request last acted.
	double BackTimer = 0;
};

} // namespace vantero
