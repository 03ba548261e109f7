#pragma once
// The building site without its game screen, for the player bot and the board's tools: a game screen
// that owns the real mechanic, conveyor, workers and bricks and runs them every frame in the game
// screen's order (worker management, dispatch, the depth-sorted figures, the idle time of the flow).
// Medics that fetch a collapsed worker are a timed stand-in; there is no hawker, so tired workers
// wander. Nothing is drawn without a render device. Needs Config (the game data), the layout values
// and the global sprite pool (AddSiteSequences gives the site's pictures as blank sequences).

#include "game/IManager.h"
#include "play/IAmbulance.h"
#include "play/UNullGameScreen.h"
#include "play/UBlockCarrying.h"
#include "play/UBrickThrower.h"
#include "play/UMechanic.h"
#include "play/UWorkerManagement.h"

#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TSpritePool;

// Adds blank sequences named like the site's pictures (workers, mechanic, boxes on the belt, stones,
// bricks, medics, shadows, scores) with the game's frame counts and proposed sizes.
void AddSiteSequences(TSpritePool &Pool);

// The medics as the bot needs them: they run in from the left edge at 60 px/s, pick the worker up
// (1.5 s), which makes him recover, and carry him off to "GameScreenOverRightX"; one worker at a time.
class TBotAmbulance : public IAmbulance {
public:
	// Comes for the worker unless already busy.
	void Rescue(IWorker &Worker) override;
	// Advances the errand by Seconds.
	void Advance(double Seconds);

	// Rescues started.
	int Rescues = 0;

private:
	// The worker being fetched (held) and the seconds until he is picked up and until the medics are free.
	IWorker *Patient = nullptr;
	double PickUpLeft = 0;
	double BusyLeft = 0;
};

class TBotSite : public TNullGameScreen {
public:
	// The site of one sublevel of Level (LevelNo 1 to 7): the crew of its Worker entries, no bricks yet.
	TBotSite(TXMLLevelType &Level, TXMLSubLevelType &SubLevel, int LevelNo);
	~TBotSite() override;
	TBotSite(const TBotSite &) = delete;
	TBotSite &operator=(const TBotSite &) = delete;

	// The site's part of one frame of play (after the board's): workers managed and dispatched, the
	// figures advanced in depth order, the medics, the idle time; counts leavers and collapses.
	void Frame();

	// --- IGameScreen (the rest as a site without a game: no time bar, hawker, pause or lives to lose) ---
	IAmbulance *GetAmbulance() override { return &Ambulance; }
	int GetLevel() override { return LevelNo; }
	TXMLLevelType &GetLevelNode() override { return Level; }
	TXMLSubLevelType &GetSubLevel() override { return SubLevel; }
	IWorker *GetWorker(int Index) override { return &Crew.Worker(Index); }
	int WorkerCount() override { return Crew.Count(); }
	IBrick *GetBrick(int Index) override { return Thrower.GetBrick(Index); }
	int BrickCount() override { return Thrower.BrickCount(); }
	IMechanic *GetMechanic() override { return &Mechanic; }
	IBlockCarrying *GetBlockCarrying() override { return &Conveyor; }
	uint8_t GetEndState() override { return EndState; }
	void AddBrick(double X, double Y) override;
	void ShowMessage(uint8_t Number, bool Hold, bool Exclusive) override;
	void WinSubLevel() override;
	void LoseSubLevel() override;

public:
	// --- The sublevel ---
	TXMLLevelType &Level;
	TXMLSubLevelType &SubLevel;
	int LevelNo;
	uint8_t EndState = esPlaying;
	// Messages shown, in order (4: every worker has gone).
	std::vector<int> Messages;

	// --- The site's objects (owned) ---
	TMechanic Mechanic;
	TBlockCarrying Conveyor;
	TWorkerCrew Crew;
	TBrickThrower Thrower;
	TBotAmbulance Ambulance;

	// --- What happened ---
	// Workers that walked off for want of bricks, and workers floored by a heavy stone.
	int WorkersLeft = 0;
	int Collapses = 0;

private:
	// Each worker's state at the last frame, to count leavers and collapses.
	std::vector<uint8_t> LastStates;
};

} // namespace vantero
