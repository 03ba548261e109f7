#pragma once
// The two medics: when a worker lies collapsed under a stone they run in from the left edge to him,
// pick him up (he is back on his feet at the building site) and carry the stretcher off beyond the
// right edge; one worker at a time, the next is fetched once they have gone.
//
// The medics are also an ambient figure of the game screen, so that they burst and are waited for
// like the girl and the crazy man. Both bases are animation objects: the one drawn and moved is
// the IAmbulance part (Medics()); the IAmbientFigure part only answers the screen's calls.

#include "play/IAmbulance.h"
#include "play/UGameScreen.h"
#include "play/UMoveEffect.h"

#include <cstdint>
#include <memory>

namespace vantero {

class IGameScreen;
class IWorker;

// The medics' states.
enum TAmbulanceState : uint8_t {
	asIdle = 0,
	asRunning = 1,
	asCarrying = 2,
};

class TAmbulance : public IAmbulance, public IAmbientFigure {
public:
	// Idle, off the site. With VideoMemoryLow bare medics: never come, never burst.
	explicit TAmbulance(IGameScreen &Screen);
	~TAmbulance() override;

	// The animation object that is the medics on screen.
	TAnimation &Medics() { return static_cast<IAmbulance &>(*this); }

	// Comes for the collapsed Worker while idle (ignored while busy or after the burst).
	void Rescue(IWorker &Worker) override;
	// Picks the patient up and carries him off (he recovers at once).
	void PickUp();

	// --- As an ambient figure of the screen ---
	// The medics come only for a collapsed worker: nothing.
	void Arrive() override {}
	// Bursts Delay seconds from now.
	void ExplodeAfter(double Delay) override;
	// Their errand is over (idle, the last walk played out), or they have burst.
	bool IsDone() override { return (State == asIdle && Medics().IsFinished()) || Exploded; }

	// The burst, the errand's next step and the two shadows.
	void BeforeRender() override;

	bool IsBare() const { return LeftShadow == nullptr; }
	uint8_t GetState() const { return State; }
	IWorker *GetPatient() const { return Patient; }
	bool HasExploded() const { return Exploded; }

private:
	// --- Links (held) ---
	IGameScreen &Screen;
	// The worker being fetched (held; none while idle).
	IWorker *Patient = nullptr;

	// --- The errand and the burst at the end of a sublevel ---
	uint8_t State = asIdle;
	bool Exploded = false;
	bool ExplodeArmed = false;
	double ExplodeTimer = 0;

	// --- Their run in, the carrying off and their shadows (null on bare medics) ---
	std::unique_ptr<TMoveEffect> RunEffect;
	std::unique_ptr<TMoveEffect> CarryEffect;
	std::unique_ptr<TAnimation> LeftShadow;
	std::unique_ptr<TAnimation> RightShadow;
};

} // namespace vantero
