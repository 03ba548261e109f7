#pragma once
// The walking motion of a figure: appends whole walk cycles (start, repeated cycle, end frames) and
// turns to the figure's timeline so that it walks from its last key to a point.

#include <string>

namespace vantero {

class TAnimation;

class TMoveEffect {
public:
	// A motion for the figure Owner (held, not owned).
	explicit TMoveEffect(TAnimation &Owner);
	TMoveEffect(const TMoveEffect &) = delete;
	TMoveEffect &operator=(const TMoveEffect &) = delete;

	// Turns as needed, walks from the last key to (X, Y) and ends with the given facing.
	void WalkToPoint(bool EndFacingRight, double X, double Y);
	// Walks Distance pixels in the facing direction, DY pixels down over the whole walk.
	void Walk(double Distance, double DY);
	// Plays the turn sprite once, then flips the facing.
	void Turn();

public:
	// The figure that walks (not owned).
	TAnimation &Owner;
	// The pictures of the walk and the turn, and whether they are drawn mirrored.
	std::string WalkSprite;
	std::string TurnSprite;
	bool WalkMirror = false;
	bool TurnMirror = false;
	// Pixels per second, and the frames of the walk sprite: start, one cycle, end.
	double Speed = 0;
	int StartFrames = 0;
	int CycleFrames = 0;
	int EndFrames = 0;
	// Set by every walk.
	bool Moved = false;
};

} // namespace vantero
