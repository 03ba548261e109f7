#pragma once
// The game screen's crew of workers for one attempt of a sublevel: one worker per Worker entry of
// the sublevel, who arrive as the board throws bricks, get their tasks when idle, are sent home one
// by one when no brick comes for too long, and whose leaving loses the sublevel.

#include "play/UWorkers.h"

#include <memory>
#include <vector>

namespace vantero {

class IGameScreen;
class TParticleExplosion;

// The game screen's WorkerExplode: stops the controller's vibration; a figure standing within the
// game area's width bursts into a new particle explosion appended to Explosions, with its sound.
void WorkerExplode(TAnimation &Figure, std::vector<std::unique_ptr<TParticleExplosion>> &Explosions);

class TWorkerCrew {
public:
	// An empty crew of the screen (held).
	explicit TWorkerCrew(IGameScreen &Screen);
	TWorkerCrew(const TWorkerCrew &) = delete;
	TWorkerCrew &operator=(const TWorkerCrew &) = delete;

	// A new sublevel: the old workers go; one worker per Worker entry of the sublevel; none thrown, none idle.
	void StartSubLevel();
	// Appends a new worker waiting at the left edge.
	TWorker &AddWorker();
	// A brick was thrown: counts it and restarts the idle time.
	void BrickThrown();
	// Every frame of play: arrivals by bricks thrown, one leaving request at most, the lost sublevel.
	// CheatActive keeps the sublevel from being lost when everybody has gone.
	void ManageWorkers(bool CheatActive);
	// Every frame: a task for every idle worker.
	void DispatchWorkers();
	// The end of a sublevel: every worker not gone bursts, 0.5 s, 0.9 s, ... apart in list order.
	void SendAllAway(bool Win);
	// A won sublevel: every worker dances.
	void CelebrateAll();
	// A lost sublevel: every worker on the site stands idle (not those waiting to arrive or gone home).
	void SetIdleAll();
	// Every worker has gone home, burst, or never arrived.
	bool AllGone() const;
	// Pauses or resumes every worker.
	void SetPaused(bool Value);

	int Count() const { return static_cast<int>(Workers.size()); }
	TWorker &Worker(int Index) { return *Workers.at(static_cast<size_t>(Index)); }

public:
	// Seconds since the last brick (the game screen's flow advances it while playing).
	double IdleTime = 0;
	// Bricks thrown in this sublevel.
	int BricksThrown = 0;
	// Some worker has still to arrive.
	bool WorkersArriving = false;

private:
	// The game screen (held).
	IGameScreen &Screen;
	// The workers, in the order of the sublevel's Worker entries (owned).
	std::vector<std::unique_ptr<TWorker>> Workers;
};

} // namespace vantero
