#pragma once
// The game screen's bricks of one sublevel and its AddBrick: every brick thrown from the board is
// useful while too few useful bricks wait for the busy workers, and resets the site's idle time.

#include "play/UBrick.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vantero {

class IGameScreen;

class TBrickThrower {
public:
	// Bricks for the screen; every thrown brick counts into BricksThrown and sets IdleTime to 0
	// (both are the game screen's, read by its worker management).
	TBrickThrower(IGameScreen &Screen, int &BricksThrown, double &IdleTime);
	TBrickThrower(const TBrickThrower &) = delete;
	TBrickThrower &operator=(const TBrickThrower &) = delete;

	// Throws a brick from the board position (X, Y) and appends it to the list.
	TBrick &AddBrick(double X, double Y);
	// Whether a brick thrown now would be useful: fewer than "MinBricks" useful bricks wait, or fewer
	// than the busy workers times "BrickRate" (rounded).
	bool NextBrickUseful();
	// Workers that are neither waiting to arrive nor gone (state other than 0 and 2).
	int BusyWorkers();
	// Useful bricks not yet gone.
	int WaitingBricks() const;

	// The listed bricks (the game screen's GetBrick and BrickCount).
	IBrick *GetBrick(int Index) const { return Bricks.at(static_cast<size_t>(Index)).get(); }
	int BrickCount() const { return static_cast<int>(Bricks.size()); }

	// Frees the gone bricks that no worker can still hold; the rest keep their order, and gone ones a
	// worker may hold are taken off the list like ClearList's. Between frames: it moves the indices.
	void FreeGone();
	// Takes every brick off the list (no longer drawn, paused or offered to workers); they stay alive
	// until FreeAll, since a worker may still hold one.
	void ClearList();
	// Frees every brick, listed or taken off (the end of one attempt).
	void FreeAll();

private:
	IGameScreen &Screen;
	// The game screen's counters that a thrown brick updates.
	int &BricksThrown;
	double &IdleTime;
	// The listed bricks, in throw order, and those taken off the list but perhaps still held by a worker.
	std::vector<std::unique_ptr<TBrick>> Bricks;
	std::vector<std::unique_ptr<TBrick>> Retired;
	// Every listed brick before this index is gone (a brick never comes back from gone).
	mutable size_t FirstInPlay = 0;
};

} // namespace vantero
