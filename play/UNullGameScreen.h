#pragma once
// A game screen without a site, for tests and tools that run a board, a dialog or a figure on their
// own: it keeps the score and answers level 1, sublevel 1, three lives and "playing"; it has no
// figures and ignores every request. Stand-ins derive from it and override what they hold or record.

#include "config/UUtils.h"
#include "play/IGameScreen.h"

#include <string>

namespace vantero {

class TNullGameScreen : public IGameScreen {
public:
	TNullGameScreen() = default;
	TNullGameScreen(const TNullGameScreen &) = delete;
	TNullGameScreen &operator=(const TNullGameScreen &) = delete;

	// Held: the score.
	double GetScore() override { return Score; }
	void SetScore(double Value) override { Score = Value; }

	// No level data ("TNullGameScreen: no level" / "no sublevel"); level 1, sublevel 1, its folder
	// "levels/NN/" of GetLevel, three lives, no life points, playing and not paused.
	TXMLLevelType &GetLevelNode() override { RaiseGameError("TNullGameScreen: no level"); }
	TXMLSubLevelType &GetSubLevel() override { RaiseGameError("TNullGameScreen: no sublevel"); }
	int GetLevel() override { return 1; }
	int GetSubLevelNo() override { return 1; }
	std::string GetLevelFolder() override { return "levels/" + TwoDigits(GetLevel()) + "/"; }
	int GetLives() override { return 3; }
	double GetLifePoints() override { return 0; }
	uint8_t GetEndState() override { return esPlaying; }
	bool IsGamePaused() override { return false; }

	// No figures.
	IAmbulance *GetAmbulance() override { return nullptr; }
	IWorker *GetWorker(int) override { return nullptr; }
	int WorkerCount() override { return 0; }
	IBrick *GetBrick(int) override { return nullptr; }
	int BrickCount() override { return 0; }
	IMechanic *GetMechanic() override { return nullptr; }
	ITimeBar *GetTimeBar() override { return nullptr; }
	IBlockCarrying *GetBlockCarrying() override { return nullptr; }
	IHawker *GetHawker() override { return nullptr; }

	// Requests, ignored.
	void AddBrick(double, double) override {}
	void WorkerExplode(TAnimation &) override {}
	void ShowMessage(uint8_t, bool, bool) override {}
	void WinSubLevel() override {}
	void LoseSubLevel() override {}
	void TogglePause(bool) override {}
	void ControllerPause() override {}
	void LowerParchAndPause() override {}

	double Score = 0;
};

} // namespace vantero
