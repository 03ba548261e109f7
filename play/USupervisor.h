#pragma once
// The foreman: stands at his place on the level and gestures, one gesture after another.

#include "scene/UAnimation.h"

#include <memory>

namespace vantero {

class IGameScreen;

class TSupervisor : public TAnimation {
public:
	// The foreman at the level's (SupervisorX, SupervisorY), gesturing at once (Screen is read, not kept).
	explicit TSupervisor(IGameScreen &Screen);
	~TSupervisor() override;

	// Starts the next gesture when the last has played out; draws the shadow, then the foreman.
	void Draw();
	// Also pauses the shadow.
	void SetPaused(bool Value) override;
	// The shadow at his feet.
	TAnimation &GetShadow() { return *Shadow; }

private:
	// Plays one gesture, drawn from the weighted table (only the first with low video memory).
	void Gesture();

	// The shadow (owned).
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
