#pragma once
// A brick thrown out of the board onto the ground, as the workers and the game screen see it.

#include "scene/UAnimation.h"

#include <cstdint>

namespace vantero {

// The states of a brick.
enum TBrickState : uint8_t {
	bsRolling = 0,
	bsSettling = 1,
	bsCrumbling = 2,
	bsLying = 3,
	bsAssigned = 4,
	bsGone = 5,
	bsCracking = 6,
};

class IBrick : public TAnimation {
public:
	// 4: the brick state (TBrickState).
	virtual uint8_t GetState() = 0;
	// 5: the sprite variant, 1 to 4.
	virtual int GetVariant() = 0;
	// 6: whether the brick stays on the ground for the workers.
	virtual bool IsUseful() = 0;
	// 7: reserves a lying brick for a worker; fails with "AssignToWorker failed" unless lying.
	virtual void AssignToWorker() = 0;
	// 8: the worker has taken the brick.
	virtual void Remove() = 0;
	// 9: cracks and disappears, the shadow fading after Delay seconds.
	virtual void Crack(double Delay) = 0;
	// 10: whether the brick is not cracking.
	virtual bool IsNotCracking() = 0;
};

} // namespace vantero
