#pragma once
// A manager without screens or players, for tests and tools that run screens, dialogs or the board on
// their own: it holds the current widget and the two volumes and does nothing else. Stand-ins derive
// from it and override only what they record or answer differently.

#include "config/UUtils.h"
#include "game/IManager.h"

namespace vantero {

class TNullManager : public IManager {
public:
	TNullManager() = default;
	TNullManager(const TNullManager &) = delete;
	TNullManager &operator=(const TNullManager &) = delete;

	// Held: the current widget and the volumes.
	void SetCurrentWidget(TGWidget *W) override { Current = W; }
	TGWidget *GetCurrentWidget() override { return Current; }
	int GetSoundVolume() override { return SoundVolume; }
	void SetSoundVolume(int V) override { SoundVolume = V; }
	int GetMusicVolume() override { return MusicVolume; }
	void SetMusicVolume(int V) override { MusicVolume = V; }

	// No players: "Current player not defined".
	IPlayer &GetPlayer(int) override { return NoPlayer(); }
	IPlayer &CurrentPlayer() override { return NoPlayer(); }
	int CurrentPlayerIndex() override { return 0; }

	// Constant answers: seven high scores, volumes up to 100, exit allowed, nothing open, paused or busy.
	void GetHighScore(int, THighScoreRec &) override {}
	int HighScoreCount() override { return 7; }
	int MaxVolume() override { return 100; }
	bool QuitRequested() override { return false; }
	IGameScreen *GetGameScreen() override { return nullptr; }
	bool MapScreenBusy() override { return false; }
	bool GetExitAllowed() override { return true; }
	bool GetExitDialogOpen() override { return false; }
	bool GetResolutionDialogOpen() override { return false; }
	bool IsGamePaused() override { return false; }
	void GetEnteredName(std::u16string &) override {}

	// Requests, ignored.
	void AddHighScore(const std::u16string &, int, int, int) override {}
	void ReturnToGameScreen() override {}
	void ShowMainMenu() override {}
	void ShowMap(bool, int, bool) override {}
	void ShowCongratulations() override {}
	void ContinueCampaign() override {}
	void ShowHelp(bool) override {}
	void ShowCredits(int) override {}
	void ShowConfirmExit() override {}
	void ShowResolutionConfirm() override {}
	void StartFreePlay(int) override {}
	void ShowHighScores(int, int) override {}
	void WinSubLevel() override {}
	void PauseGame(bool) override {}
	void RenderCurrent() override {}
	void KeyDown(int, uint8_t) override {}
	void MouseMove(int, int) override {}
	void MouseDown(int, int) override {}
	void DoubleClick(int, int) override {}
	void MouseUp(int, int) override {}
	void SetInputSwitchHandler(std::function<void(bool)>) override {}
	void SwitchInput(bool) override {}
	void SetPlayerIdx(int) override {}
	void ShowNextTip() override {}
	void ChangeLives(bool) override {}
	void LoseSubLevel() override {}
	void ControllerPause() override {}
	void ShowControllerEnterName() override {}
	void SetEnterNameHandlers(std::function<void()>, std::function<void()>) override {}
	void SetEnteredName(const std::u16string &) override {}
	void GameScreenShutter() override {}
	void ReleaseButtons() override {}
	void SetExitAllowed(bool) override {}
	void SetExitDialogOpen(bool) override {}
	void Back() override {}

	// --- What it holds (read and set freely by its users) ---
	TGWidget *Current = nullptr;
	int SoundVolume = 0;
	int MusicVolume = 0;

private:
	[[noreturn]] static IPlayer &NoPlayer() { RaiseGameError("Current player not defined"); }
};

} // namespace vantero
