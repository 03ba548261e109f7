#pragma once
// The score of a game and the score shown on the game screen, which follows it at a speed that grows
// with the distance (100, 500 or 5000 points a second). Counted points earn lives.

namespace vantero {

class TLives;

class TScoreCounter {
public:
	// Points per second at which the shown score moves when it is Distance away from the score.
	static double CountSpeed(double Distance);
	// Every frame: moves the shown score toward the score by the frame time; the points counted go
	// toward the next life, and every "PointsForLife" of them earns one (at most one a frame).
	void CountScore(TLives &Lives);

public:
	// The score, the score shown (drawn as a whole number) and the counted points toward the next life.
	double Score = 0;
	double DisplayedScore = 0;
	double LifePoints = 0;
};

} // namespace vantero
