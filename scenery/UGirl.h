#pragma once
// The girl: walks in from beyond the right edge to "GameGirlEndX", plays her charm gesture twice
// with a second's pause, turns and walks off to the right again.

#include "play/UGameScreen.h"
#include "play/UMoveEffect.h"

#include <memory>

namespace vantero {

class IGameScreen;

class TGirl : public IAmbientFigure {
public:
	// Not on the site yet. With VideoMemoryLow a bare girl: never comes, never bursts.
	explicit TGirl(IGameScreen &Screen);
	~TGirl() override;

	// Walks in, charms and walks off (nothing once she has burst).
	void Arrive() override;
	// Bursts Delay seconds from now.
	void ExplodeAfter(double Delay) override;
	// Her walk has played out, or she has burst.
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

	// --- Her walk and her shadow (null on a bare girl) ---
	std::unique_ptr<TMoveEffect> WalkEffect;
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
