#pragma once
// A manager that records what the main form hands it: keys, mouse messages in game-area
// coordinates, the controller's requests and the volumes. Mouse messages also reach its current
// widget, as with the real manager, so that the loading button can be clicked through it.

#include "game/UNullManager.h"
#include "scene/UGWidget.h"

#include <string>
#include <vector>

namespace vantero::testing {

struct TRecordedMouse {
	uint16_t Msg = 0;
	int X = 0;
	int Y = 0;
	bool operator==(const TRecordedMouse &) const = default;
};

class TFakeManager : public TNullManager {
public:
	TFakeManager()
	{
		SoundVolume = 55;
		MusicVolume = 45;
	}

	// What the form did.
	std::vector<std::pair<int, uint8_t>> Keys;
	std::vector<TRecordedMouse> Mouse;
	int BackCount = 0;
	int PauseCount = 0;
	int ConfirmExitCount = 0;
	int ShowMainMenuCount = 0;
	int ReleaseButtonsCount = 0;
	int WinCount = 0;
	// What the form sees (besides the current widget and the volumes).
	bool Quit = false;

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

	bool QuitRequested() override { return Quit; }
	void ShowMainMenu() override { ++ShowMainMenuCount; }
	void ShowConfirmExit() override { ++ConfirmExitCount; }
	void WinSubLevel() override { ++WinCount; }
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
	void ControllerPause() override { ++PauseCount; }
	void ReleaseButtons() override { ++ReleaseButtonsCount; }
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
