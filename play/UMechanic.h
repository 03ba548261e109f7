#pragma once
// The mechanic who walks along the conveyor: he wanders, gestures and prays while the belt is free,
// walks to a box that has landed on it and pushes it towards the belt's end.

#include "play/IMechanic.h"

#include <cstdint>
#include <memory>

namespace vantero {

class TMoveEffect;

// Mechanic states (TMechanic::State).
constexpr uint8_t msFree = 0;
constexpr uint8_t msWandering = 1;
constexpr uint8_t msGoingToBlock = 2;
constexpr uint8_t msPushing = 3;

class TMechanic : public IMechanic {
public:
	// Free, standing at ("LeftBound", "MechanicY") on his feet, 15 frames per second.
	TMechanic();
	~TMechanic() override;

	// Before each draw: a free mechanic wanders; a finished errand or push frees him (a walk to a
	// block waits for the conveyor).
	void BeforeRender() override;
	// 0 free, 1 wandering, 2 going to a block, 3 pushing.
	uint8_t GetState() override { return State; }
	// Walks to the block at X (standing half his width right of it), ending facing left.
	void GoTo(double X) override;
	// Pushes in 10-pixel strokes until he is no further right than "LeftPuhBlockBound".
	void Push() override;
	// A short step, a walk across his range or a prayer at "LeftBound", then a gesture.
	void Wander();

public:
	uint8_t State = msFree;
	// His walk along the belt (owned).
	std::unique_ptr<TMoveEffect> WalkEffect;
};

} // namespace vantero
