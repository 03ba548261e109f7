#pragma once
// A worker of the building site as the game screen, the conveyor and the ambient figures see it.

#include "scene/UAnimation.h"

#include <cstdint>

namespace vantero {

class IBrick;

class IWorker : public TAnimation {
public:
	// 4: 0 none, 1 leave requested, 2 exploding.
	virtual uint8_t GetLeaveFlag() = 0;
	// 5: sets the leave flag.
	virtual void SetLeaveFlag(uint8_t Value) = 0;
	// 6: the worker state (0 waiting to arrive ... 15).
	virtual uint8_t GetState() = 0;
	// 7: the worker needs food.
	virtual bool IsTired() = 0;
	// 8: dances for a won sublevel.
	virtual void Celebrate() = 0;
	// 9: walks on order to (X, Y), ending with the given facing.
	virtual void WalkTo(bool EndFacingRight, double X, double Y) = 0;
	// 10: stands up again after a collapse (called by the ambulance).
	virtual void Recover() = 0;
	// 11: grumbles when no brick is about.
	virtual void IdleNoBricks() = 0;
	// 12: strolls about the site.
	virtual void Wander() = 0;
	// 13: goes to buy food from the hawker.
	virtual void GoEat() = 0;
	// 14: fetches a lying brick and carries it to the building site.
	virtual void CarryBrick(IBrick &Brick) = 0;
	// 15: walks in from the left edge after a short wait.
	virtual void Arrive() = 0;
	// 16: explodes after Delay seconds, with points when Award is set.
	virtual void SendAway(bool Award, double Delay) = 0;
	// 17: the worker has gone home or exploded, or has not arrived yet.
	virtual bool IsGone() = 0;
	// 18: becomes idle at once.
	virtual void SetIdle() = 0;
};

} // namespace vantero
