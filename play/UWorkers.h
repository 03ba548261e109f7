#pragma once
// A worker of the building site: arrives from the left edge, fetches lying bricks and carries them
// to the building site, buys food when tired, wanders or grumbles when idle, may collapse under a
// heavy stone, goes home when no brick comes for too long and bursts at the end of a sublevel.

#include "play/IWorker.h"
#include "play/UMoveEffect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantero {

class IGameScreen;

// The worker states.
enum TWorkerState : uint8_t {
	wsWaiting = 0,
	wsArriving = 1,
	wsGone = 2,
	wsIdle = 3,
	wsGoingToBrick = 4,
	wsGoingToHawker = 5,
	wsEating = 6,
	wsCarrying = 7,
	wsWandering = 8,
	wsGrumbling = 9,
	wsCollapsed = 10,
	wsExploded = 11,
	wsCelebrating = 12,
	wsWalkingOnOrder = 13,
	wsArrivedOnOrder = 14,
	wsHeld = 15,
};

// Set by a developer: the next heavy stone floors its carrier (cleared when acted on).
extern bool DevCollapse;

class TWorker : public IWorker {
public:
	// A worker waiting at the left edge on the level's walking line (Screen is held).
	explicit TWorker(IGameScreen &Screen);
	~TWorker() override;

	// The per-frame step before drawing: explosion, tiredness, the next deed, the shadow.
	void BeforeRender() override;
	// Also pauses the shadow.
	void SetPaused(bool Value) override;

	uint8_t GetLeaveFlag() override { return LeaveFlag; }
	void SetLeaveFlag(uint8_t Value) override { LeaveFlag = Value; }
	uint8_t GetState() override { return State; }
	bool IsTired() override { return TireTime < 0; }
	void Celebrate() override;
	void WalkTo(bool EndFacingRight, double X, double Y) override;
	void Recover() override;
	void IdleNoBricks() override;
	void Wander() override;
	void GoEat() override;
	void CarryBrick(IBrick &Brick) override;
	void Arrive() override;
	void SendAway(bool Award, double Delay) override;
	bool IsGone() override { return State == wsWaiting || State == wsGone || State == wsExploded; }
	void SetIdle() override { State = wsIdle; }

	// Lets others set the state (15: held by another figure).
	void SetState(uint8_t Value) { State = Value; }
	// Seconds until the worker gets tired.
	double GetTireTime() const { return TireTime; }
	void SetTireTime(double Value) { TireTime = Value; }
	// The brick reserved and fetched (null when none, and once it is taken; held).
	IBrick *GetBrick() const { return Brick; }
	// The shadow drawn under the worker.
	TAnimation &GetShadow() { return *Shadow; }
	// The walking line and the band the worker wanders in.
	int GetInitialY() const { return InitialY; }
	int GetMinY() const { return MinY; }
	int GetMaxY() const { return MaxY; }
	// The walking speeds (pixels per second).
	double WalkSpeed() const { return WalkEffect.Speed; }
	double CarrySpeed() const { return CarryEffect.Speed; }

private:
	// The deed that follows when the keys have played out, by state.
	void Finished();
	// Takes up the brick it went to and sets off (or collapses under a heavy stone).
	void PickUp();
	// Walks away from the hawker eating.
	void Eat();
	// Walks off the right edge.
	void Leave();
	// Adds the points and turns into the floating score.
	void ShowWorkerScore(int Points);
	// A fresh random tiredness countdown.
	void RenewTireTime();
	// A key showing the walk sprite's first frame, standing for Seconds.
	void Stand(double Seconds);
	// A key with the named sprite, played once from frame 0.
	void PlayOnce(const std::string &Sprite, bool Mirror);

	// The game screen (held).
	IGameScreen &Screen;
	// Where the worker is in its day, what it carries and whether it is leaving.
	uint8_t State = wsWaiting;
	IBrick *Brick = nullptr;
	int CarriedVariant = 0;
	uint8_t LeaveFlag = 0;
	double TireTime = 0;
	// The end of the sublevel: seconds to the burst and whether it scores.
	double ExplodeDelay = 0;
	bool Award = false;
	// Which of three heights the award's figure takes: workers sent away one after another show
	// theirs one above the other, never on top of each other.
	int AwardLane = 0;
	// The walking line and the band for wandering, from the level.
	int InitialY = 0;
	int MinY = 0;
	int MaxY = 0;
	// The walking motions (owned): plain, with food (none with low video memory), with a brick, off.
	TMoveEffect WalkEffect;
	std::unique_ptr<TMoveEffect> FoodEffect;
	TMoveEffect CarryEffect;
	TMoveEffect OutEffect;
	// The shadow under the feet (owned).
	std::unique_ptr<TAnimation> Shadow;
};

} // namespace vantero
