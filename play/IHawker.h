#pragma once
// The hawker who walks in from the right and sells food to tired workers.

#include "scene/UAnimation.h"

#include <cstdint>

namespace vantero {

class IHawker : public TAnimation {
public:
	// 4: 0 walking, 1 calling and selling, 2 absent, 3 exploded.
	virtual uint8_t GetState() = 0;
	// 5: takes an order when selling and fewer than three were taken at this stop.
	virtual bool TakeOrder() = 0;
	// 6: walks in from the right.
	virtual void Arrive() = 0;
	// 7: serves one pending order.
	virtual void Sell() = 0;
	// 8: explodes after Delay seconds.
	virtual void ExplodeAfter(double Delay) = 0;
	// 9: the hawker is absent or exploded.
	virtual bool IsAbsent() = 0;
};

} // namespace vantero
