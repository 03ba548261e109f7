#pragma once
// The busiest building site, for the tools that measure and picture it (tools/bench, tools/contactsheet):
// a stand-in game screen that owns the real objects of the site (time bar, monument, workers, bricks,
// mechanic, conveyor, particle explosions) and keeps them busy: eight workers fetching and carrying,
// forty bricks on the ground, a box on the conveyor, ten bubbles in the bar, three figures bursting.
// Everything else of the game screen (board, ambient figures, parchment) is left out.
// Needs Config (the shipped data), the layout values and the global sprite pool.

#include "play/UNullGameScreen.h"
#include "play/UBrick.h"
#include "play/UConstruction.h"
#include "play/UParticleExplosion.h"
#include "play/UWorkers.h"

#include <memory>
#include <vector>

namespace vantero {

class IManager;
class TBlockCarrying;
class TMechanic;
class TTimeBar;

class TBusySite : public TNullGameScreen {
public:
	// Level 1 to 7 of the shipped data, pass 1, sublevel 1 to 7 (the manager answers the time bar).
	TBusySite(IManager &Manager, int Level, int SubLevelNo);
	~TBusySite() override;
	TBusySite(const TBusySite &) = delete;
	TBusySite &operator=(const TBusySite &) = delete;

	// Runs the site for Seconds of game time without drawing a picture (the frame time is FrameTime).
	void WarmUp(double Seconds);
	// One frame: the objects' own work and their drawing in the game screen's order (draws nothing
	// without a render device).
	void Frame();

	// The particle explosions, to tell where they are.
	const std::vector<std::unique_ptr<TParticleExplosion>> &GetExplosions() const { return Explosions; }
	// The monument, to show another stage.
	TConstruction &GetConstruction() { return *Construction; }

	// How busy the site is now.
	int CarryingWorkers();
	int BricksOnGround();
	int LiveExplosions() const;
	int ActiveBubbles() const;

	// --- IGameScreen (the rest as a site without a game: no medics, hawker or messages) ---
	int GetLevel() override { return Level; }
	int GetSubLevelNo() override { return SubLevelNo; }
	TXMLLevelType &GetLevelNode() override { return *LevelNode; }
	TXMLSubLevelType &GetSubLevel() override { return *SubLevel; }
	IWorker *GetWorker(int Index) override { return Workers.at(static_cast<size_t>(Index)).get(); }
	int WorkerCount() override { return static_cast<int>(Workers.size()); }
	IBrick *GetBrick(int Index) override { return Bricks.at(static_cast<size_t>(Index)).get(); }
	int BrickCount() override { return static_cast<int>(Bricks.size()); }
	IMechanic *GetMechanic() override;
	ITimeBar *GetTimeBar() override;
	IBlockCarrying *GetBlockCarrying() override;
	void AddBrick(double X, double Y) override;
	void WorkerExplode(TAnimation &Figure) override;

private:
	// Keeps the site at its busiest: bricks, box, bubbles, explosions, tasks for idle workers.
	void KeepBusy();

	// Where the site is: the shipped level and sublevel.
	int Level;
	int SubLevelNo;
	TXMLLevelType *LevelNode = nullptr;
	TXMLSubLevelType *SubLevel = nullptr;

	// The owned objects, as the game screen owns them.
	std::unique_ptr<TTimeBar> TimeBar;
	std::unique_ptr<TConstruction> Construction;
	std::unique_ptr<TMechanic> Mechanic;
	std::unique_ptr<TBlockCarrying> Conveyor;
	std::vector<std::unique_ptr<TWorker>> Workers;
	std::vector<std::unique_ptr<TBrick>> Bricks;
	// Bricks gone from the ground, kept while a worker may still carry them.
	std::vector<std::unique_ptr<TBrick>> GoneBricks;
	std::vector<std::unique_ptr<TParticleExplosion>> Explosions;
	// The next figure to burst when an explosion has finished.
	int NextBurst = 0;
};

} // namespace vantero
