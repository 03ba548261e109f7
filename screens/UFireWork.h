#pragma once
// Fireworks: bursts of coloured sparks launched at random times and places over the top of the
// screen (or beside the words they must keep clear of), each with a bang and a shake of the game
// controllers.

#include <memory>
#include <vector>

namespace vantero {

class TParticleExplosion;

class TFireWork {
public:
	// Disabled, no bursts, the first one due at once.
	TFireWork();
	~TFireWork();
	TFireWork(const TFireWork &) = delete;
	TFireWork &operator=(const TFireWork &) = delete;

	// Once per frame: when enabled and due, launches a burst ("fx/firework", the next one in 0.2 to
	// 1.0 s); then updates and draws every running burst, shaking the controllers for every fifth.
	void Update();

	// Launched bursts, in order: a finished one is freed and its place left empty, so a burst
	// keeps its index (every fifth index shakes the controllers).
	const std::vector<std::unique_ptr<TParticleExplosion>> &GetExplosions() const { return Explosions; }
	double GetCountdown() const { return Countdown; }

	// The bursts go off in the free bands left and right of this span of the game area's width and
	// no spark glows inside the rectangle (game-area pixels): the words there stay clear.
	void KeepClearOf(double Left, double Top, double Right, double Bottom);

public:
	// Whether new bursts are launched.
	bool Enabled = false;

private:
	// Starts a burst of a random colour at a random place.
	void Launch();

	// The bursts launched so far (null: finished and freed).
	std::vector<std::unique_ptr<TParticleExplosion>> Explosions;
	// Seconds until the next burst.
	double Countdown = 0;
	// The rectangle the bursts keep clear of; none while Right <= Left.
	double ClearLeft = 0, ClearTop = 0, ClearRight = 0, ClearBottom = 0;
};

} // namespace vantero
