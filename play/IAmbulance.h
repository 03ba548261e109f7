#pragma once
// The two medics who fetch a worker that has collapsed under a stone.

#include "scene/UAnimation.h"

namespace vantero {

class IWorker;

class IAmbulance : public TAnimation {
public:
	// 4: comes for the collapsed worker unless already busy.
	virtual void Rescue(IWorker &Worker) = 0;
};

} // namespace vantero
