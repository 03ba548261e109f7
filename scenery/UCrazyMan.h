#pragma once
// The crazy man who follows the girl: comes in at the left edge, walks to x 200, gestures three
// times with two-second pauses and runs off madly beyond the right edge.

#include "play/UGameScreen.h"
#include "play/UMoveEffect.h"

#include <memory>

namespace vantero {

class IGameScreen;

class TCrazyMan : public IAmbientFigure {
public:
	// Not on the site yet. With VideoMemoryLow a bare crazy man: never comes, never bursts.
	explicit TCrazyMan(IGameScreen &Screen);
	~TCrazyMan() override;

	// Walks in, gestures and runs off (nothing once he has burst).
	void Arrive() override;
	// Bursts Delay seconds from now.
	void ExplodeAfter(double Delay) override;
	// His run has played out, or he has burst.
	bool IsDone() override { return IsFinished() || Exploded; }

	// The burst and the shadow.
	void BeforeRender() override;

	bool IsBare() const { return Shadow == nullptr; }
	bool HasExploded() const { return Exploded; }

private:
	// --- Links (held) ---
	IGameScreen &Screen;

	// --- The burst at the end of a sublevel ---
	bool Exploded = false;
	bool ExplodeArmed = false;
	double ExplodeTimer = 0;

	// --- His run off, his walk in and his shadow (null on a bare crazy man) ---
	std::unique_ptr<TMoveEffect> RunEffect;
	std::unique_ptr<TMoveEffect> WalkEffect;
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
