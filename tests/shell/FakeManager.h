#pragma once
// A manager that records what the main form hands it: keys, mouse messages in game-area
// coordinates, the controller's requests and the volumes. Mouse messages also reach its current
// widget, as with the real manager, so that the loading button can be clicked through it.

#include "game/IManager.h"
#include "scene/UGWidget.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vantero::testing {

struct TRecordedMouse {
	uint16_t Msg = 0;
	int X = 0;
	int Y = 0;
	bool operator==(const TRecordedMouse &) const = default;
};

class TFakeManager : public IManager {
public:
	// What the form did.
	std::vector<std::pair<int, uint8_t>> Keys;
	std::vector<TRecordedMouse> Mouse;
	int BackCount = 0;
	int PauseCount = 0;
	int ConfirmExitCount = 0;
	int ShowMainMenuCount = 0;
	int ReleaseButtonsCount = 0;
	int WinCount = 0;
	// What the form sees.
	bool Quit = false;
	int MusicVolume = 45;
	int SoundVolume = 55;
	TGWidget *Current = nullptr;

	// The right-arrow keys received so far.
	int CountKey(int key) const
	{
		int n = 0;
		for (const auto &entry : Keys)
			n += entry.first == key;
		return n;
	}
	void Clear()
	{
		Keys.clear();
		Mouse.clear();
		BackCount = PauseCount = ConfirmExitCount = 0;
	}

	void SetCurrentWidget(TGWidget *W) override { Current = W; }
	void GetHighScore(int, THighScoreRec &) override {}
	int HighScoreCount() override { return 7; }
	void AddHighScore(const std::u16string &, int, int, int) override {}
	int MaxVolume() override { return 100; }
	void ReturnToGameScreen() override {}
	bool QuitRequested() override { return Quit; }
	void ShowMainMenu() override { ++ShowMainMenuCount; }
	void ShowMap(bool, int, bool) override {}
	void ShowCongratulations() override {}
	void ContinueCampaign() override {}
	void ShowHelp(bool) override {}
	void ShowCredits(int) override {}
	void ShowConfirmExit() override { ++ConfirmExitCount; }
	void ShowResolutionConfirm() override {}
	void StartFreePlay(int) override {}
	void ShowHighScores(int, int) override {}
	void WinSubLevel() override { ++WinCount; }
	void PauseGame(bool) override {}
	void RenderCurrent() override
	{
		if (Current)
			Current->RenderTree();
	}
	void KeyDown(int Key, uint8_t Shift) override { Keys.emplace_back(Key, Shift); }
	void MouseMove(int X, int Y) override { Deliver(GM_MouseMove, X, Y); }
	void MouseDown(int X, int Y) override { Deliver(GM_MouseDown, X, Y); }
	void DoubleClick(int X, int Y) override { Deliver(GM_DoubleClick, X, Y); }
	void MouseUp(int X, int Y) override
	{
		Deliver(GM_MouseUp, X, Y);
		SetCapture(nullptr);
	}
	void SetInputSwitchHandler(std::function<void(bool)>) override {}
	void SwitchInput(bool) override {}
	IPlayer &GetPlayer(int) override { throw std::logic_error("no players in the fake manager"); }
	int CurrentPlayerIndex() override { return 0; }
	IPlayer &CurrentPlayer() override { throw std::logic_error("no players in the fake manager"); }
	int GetSoundVolume() override { return SoundVolume; }
	void SetSoundVolume(int V) override { SoundVolume = V; }
	int GetMusicVolume() override { return MusicVolume; }
	void SetMusicVolume(int V) override { MusicVolume = V; }
	void SetPlayerIdx(int) override {}
	void ShowNextTip() override {}
	void ChangeLives(bool) override {}
	void LoseSubLevel() override {}
	TGWidget *GetCurrentWidget() override { return Current; }
	IGameScreen *GetGameScreen() override { return nullptr; }
	void ControllerPause() override { ++PauseCount; }
	void ShowControllerEnterName() override {}
	void SetEnterNameHandlers(std::function<void()>, std::function<void()>) override {}
	void GetEnteredName(std::u16string &) override {}
	void SetEnteredName(const std::u16string &) override {}
	void GameScreenShutter() override {}
	bool MapScreenBusy() override { return false; }
	void ReleaseButtons() override { ++ReleaseButtonsCount; }
	bool GetExitAllowed() override { return true; }
	void SetExitAllowed(bool) override {}
	bool GetExitDialogOpen() override { return false; }
	bool GetResolutionDialogOpen() override { return false; }
	void SetExitDialogOpen(bool) override {}
	bool IsGamePaused() override { return false; }
	void Back() override { ++BackCount; }

private:
	void Deliver(uint16_t msg, int x, int y)
	{
		Mouse.push_back({msg, x, y});
		if (Current) {
			TGMessage message = TGMessage::Mouse(msg, x, y);
			Current->Broadcast(message);
		}
	}
};

} // namespace vantero::testing
