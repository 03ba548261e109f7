#pragma once
// The mechanic who walks along the conveyor and pushes boxes off its end.

#include "scene/UAnimation.h"

#include <cstdint>

namespace vantero {

class IMechanic : public TAnimation {
public:
	// 4: 0 free, 1 wandering, 2 going to a block, 3 pushing.
	virtual uint8_t GetState() = 0;
	// 5: walks to a block at X.
	virtual void GoTo(double X) = 0;
	// 6: pushes the block along the belt.
	virtual void Push() = 0;
};

} // namespace vantero
