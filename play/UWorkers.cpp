/*
 * Runs one worker figure as a state machine over its animation keys. Each order checks or sets
 * State and queues walks through one of its TMoveEffect walkers, or single sprite plays. In
 * BeforeRender, once the queued keys have played out, Finished picks the next deed. Examples are
 * picking up the brick walked to, eating after reaching the hawker, or being handed to the
 * ambulance after collapsing. LeaveFlag links it to the crew: 1 asks an idle worker to walk home,
 * and 2 counts down to the burst and an optional score figure.
 */
#include "play/UWorkers.h"

#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "play/IAmbulance.h"
#include "play/IBrick.h"
#include "play/IGameScreen.h"
#include "play/IHawker.h"
#include "shell/UFormShared.h"

#include <algorithm>
#include <cmath>

namespace vantero {

bool DevCollapse = false;

namespace {

constexpr const char *Unit = "UWorkers";
constexpr const char *WalkSprite = "characters/workerwalk";
// Workers leave the site this many seconds apart; their award figures take turns in three lanes,
// each this many pixels above the last.
constexpr double AwardStagger = 0.4;
constexpr int AwardLanes = 3;
constexpr int AwardLaneHeight = 30;

// How far right of a brick a worker stops to pick it up, by the brick's variant 1 to 4.
constexpr double BrickDistance[] = {19, 17, 17, 18};
// The first cycle frame of the two leaving walks "characters/workerout01" and "02".
constexpr int OutStartFrames[] = {9, 10};
// The frame where each dance "characters/workerhappy01" .. "06" starts looping.
constexpr int HappyLoopStart[] = {3, 3, 5, 15, 15, 11};
// The dance for a worker carrying a brick of variant 1 to 4.
constexpr int CarryDance[] = {4, 6, 6, 5};

// Fills all six walk settings of effect in one call; the constructor uses it for the plain and the
// food walk alike.
void SetWalkSettings(TMoveEffect &effect, const std::string &walk, const std::string &turn, double speed, int start,
	int cycle, int end)
{
	effect.WalkSprite = walk;
	effect.TurnSprite = turn;
	effect.Speed = speed;
	effect.StartFrames = start;
	effect.CycleFrames = cycle;
	effect.EndFrames = end;
}

} // namespace

TWorker::TWorker(IGameScreen &Screen)
	: Screen(Screen), WalkEffect(*this), CarryEffect(*this), OutEffect(*this), Shadow(std::make_unique<TAnimation>())
{
	// The heights come from the level node, so every worker of a level shares the walking line and
	// the wandering band.
	TXMLLevelType &level = Screen.GetLevelNode();
	InitialY = AttributeInteger(level, "WorkerInitialY");
	MinY = AttributeInteger(level, "WorkerMinY");
	MaxY = AttributeInteger(level, "WorkerMaxY");
	TKey &first = LastKey();
	first.SetSprite(WalkSprite);
	first.X = 0;
	first.Y = InitialY;
	first.FrameRate = 9;
	first.Align = 4;
	// Each worker draws its speeds once, so a crew walks at mixed paces. The food and leaving
	// walks reuse walkSpeed; the carry speed is drawn separately.
	const double walkSpeed = RandomReal(28, 52);
	const double carrySpeed = RandomReal(24.5, 45.5);
	SetWalkSettings(WalkEffect, WalkSprite, "characters/workerturn", walkSpeed, 3, 10, 3);
	// With low video memory no food walk exists, and Eat checks for that before using it.
	if (!VideoMemoryLow) {
		FoodEffect = std::make_unique<TMoveEffect>(*this);
		SetWalkSettings(*FoodEffect, "characters/workerwalkwithfood", "characters/workerturnwithfood", walkSpeed, 3, 10, 3);
	}
	CarryEffect.Speed = carrySpeed;
	CarryEffect.TurnSprite = "characters/workerturn";
	OutEffect.Speed = walkSpeed;
	OutEffect.TurnSprite = "characters/workerturn";
	Shadow->LastKey().SetSprite("characters/shadow");
}

TWorker::~TWorker() = default;

void TWorker::SetPaused(bool Value)
{
	IWorker::SetPaused(Value);
	Shadow->SetPaused(Value);
}

void TWorker::BeforeRender()
{
	// LeaveFlag 2 comes from SendAway. ExplodeDelay is stepped without the pause check that guards
	// TireTime below.
	if (LeaveFlag == 2) {
		SubFrameTime(ExplodeDelay);
		if (ExplodeDelay < 0) {
			LeaveFlag = 0;
			State = wsExploded;
			Screen.WorkerExplode(*this);
			ResetToCurrent();
			Shadow->ClearKeys();
			Shadow->LastKey().Hidden = true;
			// With Award the worker turns into its floating score; otherwise it ends on one hidden
			// key.
			if (Award)
				ShowWorkerScore(ConfigInteger("PointsForWorker"));
			else
				AddKey(false, 0).Hidden = true;
		}
	}
	if (!GetPaused())
		SubFrameTime(TireTime);
	if (IsFinished()) {
		Finished();
		// Only a worker that is free to go takes the developer's order: one waiting, gone, carrying
		// for the conveyor or lying collapsed for the medics would waste it or break their errand.
		if (DevFlag6 && State == wsIdle) {
			DevFlag6 = false;
			Leave();
			State = wsGone;
			LeaveFlag = 0;
		}
		// Finished runs first, so a worker whose wander has just ended becomes idle and leaves in
		// the same frame. A busy worker keeps LeaveFlag 1 until its errand ends idle.
		if (State == wsIdle && LeaveFlag == 1) {
			Leave();
			State = wsGone;
			LeaveFlag = 0;
		}
	}
	if (State != wsExploded) {
		const TKey &current = GetCurrent();
		TKey &shadow = Shadow->LastKey();
		// The shadow sits 2 px off in x and y at alpha 128. After the burst it keeps the hidden
		// key set there.
		shadow.X = current.X + 2;
		shadow.Y = current.Y - 2;
		shadow.Alpha = 128;
		shadow.Align = 5;
	}
	Shadow->Render();
}

void TWorker::Finished()
{
	// Only arriving, wandering and grumbling renew the tiredness countdown. Eating, carrying and
	// being held return to idle without renewing it.
	switch (State) {
	case wsArriving:
	case wsWandering:
	case wsGrumbling:
		State = wsIdle;
		RenewTireTime();
		break;
	case wsGoingToBrick:
		PickUp();
		break;
	case wsGoingToHawker:
		// The sale happens on arrival at the hawker, before the walk away eating.
		if (IHawker *hawker = Screen.GetHawker())
			hawker->Sell();
		Eat();
		break;
	case wsEating:
	case wsCarrying:
	case wsHeld:
		State = wsIdle;
		break;
	case wsCollapsed:
		// The state stays wsCollapsed here; the ambulance is handed the worker once the fall has
		// played out.
		if (IAmbulance *ambulance = Screen.GetAmbulance())
			ambulance->Rescue(*this);
		break;
	case wsWalkingOnOrder:
		State = wsArrivedOnOrder;
		break;
	default:
		break;
	}
}

void TWorker::RenewTireTime()
{
	// The range is read from the configuration on every renewal.
	TireTime = RandomReal(ConfigReal("MinTireTime"), ConfigReal("MaxTireTime"));
}

void TWorker::Stand(double Seconds)
{
	TKey &k = AddKey(false, 0);
	k.SetSprite(WalkSprite);
	k.Frame = 0;
	Hold(Seconds);
}

void TWorker::PlayOnce(const std::string &Sprite, bool Mirror)
{
	TKey &k = AddKey(false, 0);
	k.SetSprite(Sprite);
	k.Mirror = Mirror;
	// A sprite without frames still adds its key but plays nothing.
	if (k.FrameCount > 0)
		PlaySequence(false);
}

void TWorker::Arrive()
{
	VANTERO_ASSERT(State == wsWaiting, Unit);
	State = wsArriving;
	AddKey(false, RandomReal(3, 4));
}

void TWorker::WalkTo(bool EndFacingRight, double X, double Y)
{
	State = wsWalkingOnOrder;
	WalkEffect.WalkToPoint(EndFacingRight, X, Y);
}

void TWorker::Recover()
{
	VANTERO_ASSERT(State == wsCollapsed, Unit);
	TKey &k = AddKey(false, 0);
	k.SetSprite(WalkSprite);
	k.Frame = 0;
	k.Mirror = false;
	k.X = 0;
	k.Y = InitialY;
	State = wsIdle;
}

void TWorker::CarryBrick(IBrick &Target)
{
	VANTERO_ASSERT(State == wsIdle, Unit);
	// The brick is reserved before the walk begins and is remembered until PickUp takes it.
	Target.AssignToWorker();
	Brick = &Target;
	State = wsGoingToBrick;
	const TKey &at = Target.GetCurrent();
	const int variant = Target.GetVariant();
	// Example: variant 3 lying at x 200 gives a stop at x 217. A variant outside 1 to 4 uses 19.
	const double distance = variant >= 1 && variant <= 4 ? BrickDistance[variant - 1] : BrickDistance[0];
	WalkEffect.WalkToPoint(false, at.X + distance, at.Y);
}

void TWorker::PickUp()
{
	const int variant = Brick != nullptr ? Brick->GetVariant() : 1;
	// Taken: the brick is gone, and the screen may free it from now on.
	if (Brick != nullptr)
		Brick->Remove();
	Brick = nullptr;
	CarriedVariant = variant;
	CarryEffect.WalkSprite = "characters/workercarry" + TwoDigits(variant);
	// Variant 1 uses frame rate 10 and 5-frame start and cycle parts; heavier variants use 9, 9
	// and 6.
	const bool light = variant == 1;
	AddKey(false, 0).FrameRate = light ? 10 : 9;
	CarryEffect.StartFrames = light ? 5 : 9;
	CarryEffect.CycleFrames = light ? 5 : 6;
	CarryEffect.EndFrames = 0;
	const double x = LastKey().X;
	// Only variant 4, picked up right of x 150 with video memory not low, can floor its carrier.
	// DevCollapse is used up whenever this branch is reached.
	if (variant == 4 && x > 150 && !VideoMemoryLow) {
		bool floored = DevCollapse;
		DevCollapse = false;
		if (!floored)
			floored = RandomReal(0, 1) < ConfigReal("CollapseProb");
		if (floored) {
			// The collapse walk heads left to a point between 150 and the pick-up x, then the fall
			// plays mirrored.
			CarryEffect.WalkToPoint(false, RandomReal(150, x), InitialY);
			PlayOnce("characters/workertravmate", true);
			State = wsCollapsed;
			return;
		}
	}
	State = wsCarrying;
	CarryEffect.WalkToPoint(false, 0, InitialY);
}

void TWorker::GoEat()
{
	VANTERO_ASSERT(State == wsIdle, Unit);
	IHawker *hawker = Screen.GetHawker();
	// A hawker who takes no order leaves the worker idle; DispatchWorkers then sends it wandering.
	if (hawker == nullptr || !hawker->TakeOrder())
		return;
	State = wsGoingToHawker;
	const TKey &at = hawker->GetCurrent();
	// The worker stops half its width left of the hawker, facing right toward him.
	WalkEffect.WalkToPoint(true, at.X - LastKey().Width / 2.0, at.Y);
	PlayOnce("characters/workertakefood", false);
}

void TWorker::Eat()
{
	// Without the eating pictures the worker is simply idle again.
	if (VideoMemoryLow || FoodEffect == nullptr) {
		State = wsIdle;
		return;
	}
	State = wsEating;
	IHawker *const hawker = Screen.GetHawker();
	// With no hawker, -1000 lies more than 1000 px from any place drawn from 100 up, so the first
	// draw is kept.
	const double hawkerX = hawker != nullptr ? hawker->GetCurrent().X : -1000;
	const double low = 100;
	const double high = GameWidth - 200;
	double x = RandomReal(low, high);
	// Only a few tries: on a narrow site the hawker may stand where every place is near him.
	for (int tries = 0; tries < 100 && std::abs(x - hawkerX) <= 100; ++tries)
		x = RandomReal(low, high);
	FoodEffect->WalkToPoint(RandomBoolean(), x, LastKey().Y);
	PlayOnce("characters/workereat", false);
}

void TWorker::Wander()
{
	VANTERO_ASSERT(State == wsIdle, Unit);
	State = wsWandering;
	const double x = LastKey().X;
	double targetX;
	// Away from the edges the worker steps d = 50 to 100 px, with k from RandomInt(3). At x 300
	// and d 70, k = 0 gives 230 and k = 1 stays at 300. Near an edge it goes to a new place
	// between 100 and GameWidth - 200.
	if (x >= 100 && x <= GameWidth - 100) {
		const double d = RandomReal(50, 100);
		const int k = RandomInt(3);
		targetX = x + d * (k - 1);
	} else {
		targetX = RandomReal(100, GameWidth - 200);
	}
	const double targetY = RandomReal(MinY, MaxY);
	WalkEffect.WalkToPoint(RandomBoolean(), targetX, targetY);
	if (RandomInt(3) < 2)
		PlayOnce("characters/worker" + TwoDigits(1 + RandomInt(3)), false);
	else
		Stand(RandomReal(1, 3));
}

void TWorker::IdleNoBricks()
{
	VANTERO_ASSERT(State == wsIdle, Unit);
	// Right of x 100 the worker grumbles in place. Nearer the left edge it walks in on the walking
	// line instead.
	if (LastKey().X >= 100) {
		State = wsGrumbling;
		PlayOnce("characters/workerbasta02", false);
		Stand(RandomReal(1, 2));
	} else {
		State = wsWandering;
		WalkEffect.WalkToPoint(RandomBoolean(), RandomReal(100, GameWidth - 400), InitialY);
	}
}

void TWorker::Leave()
{
	// Two walks are queued: first to a place right of x 500 with a grumble, then off past
	// GameScreenOverRightX on one of the two leaving walks.
	WalkEffect.WalkToPoint(true, RandomReal(500, GameWidth - 200), RandomReal(MinY, MaxY));
	PlayOnce("characters/workerbasta02", false);
	const int out = RandomInt(2);
	OutEffect.WalkSprite = "characters/workerout" + TwoDigits(out + 1);
	OutEffect.StartFrames = OutStartFrames[out];
	OutEffect.CycleFrames = 7;
	OutEffect.EndFrames = 0;
	OutEffect.WalkToPoint(true, ConfigReal("GameScreenOverRightX"), RandomReal(MinY, MaxY));
}

void TWorker::SendAway(bool AwardPoints, double Delay)
{
	// Delays of 0.5, 0.9 and 1.3 s give lanes 1, 2 and 0: floor(1.25), floor(2.25) and floor(3.25)
	// % 3.
	LeaveFlag = 2;
	ExplodeDelay = Delay;
	Award = AwardPoints;
	// The site sends its workers away a fixed time apart: the delay tells each one's turn.
	AwardLane = static_cast<int>(std::floor(std::max(Delay, 0.0) / AwardStagger)) % AwardLanes;
}

void TWorker::Celebrate()
{
	// wsIdle and wsGone lie within wsArriving to wsEating, so they dance. Waiting, collapsed,
	// exploded, celebrating, ordered and held workers return unchanged.
	int dance;
	// A worker who went home comes back for the win: he dances and scores with the others.
	if ((State >= wsArriving && State <= wsEating) || State == wsWandering || State == wsGrumbling)
		dance = 1 + RandomInt(3);
	else if (State == wsCarrying)
		dance = CarryDance[(CarriedVariant >= 1 && CarriedVariant <= 4 ? CarriedVariant : 1) - 1];
	else
		return;
	State = wsCelebrating;
	// With low video memory the state changes but no dance keys are added.
	if (VideoMemoryLow)
		return;
	ResetToCurrent();
	TKey &start = AddKey(false, 0);
	start.SetSprite("characters/workerhappy" + TwoDigits(dance));
	start.Frame = 0;
	if (start.FrameCount <= 0)
		return;
	// Playback starts from frame 0 and then loops from the table frame to the end, clamped to the
	// last frame. For example, dance 4 with 20 frames plays 0 to 14 once and loops 15 to 19.
	const int loopStart = std::min(HappyLoopStart[dance - 1], start.FrameCount - 1);
	AddKey(false, loopStart * start.FrameDuration());
	TKey &first = AddKey(false, 0);
	first.Frame = loopStart;
	TKey &last = AddKey(false, (first.FrameCount - loopStart) * first.FrameDuration() - 0.00001);
	LoopRange(&first, &last);
}

void TWorker::ShowWorkerScore(int Points)
{
	// The points count at the burst, before the figure is seen.
	Screen.SetScore(Screen.GetScore() + Points);
	const TKey &current = GetCurrent();
	const double x = current.X;
	const double y = current.Y;
	TKey &k = AddKey(false, 0);
	// %03d pads the points to three digits: 50 gives scores/050.
	k.SetSprite("scores/" + Format("%03d", Points));
	k.Frame = 0;
	k.Mirror = false;
	k.FaceRight = true;
	k.Hidden = false;
	k.Align = 5;
	k.X = x;
	// Each lane is 30 px higher, so lane 2 starts 90 px above the worker.
	k.Y = y - 30 - AwardLane * AwardLaneHeight;
	k.Scale = 0.5;
	k.Alpha = 255;
	// Over 0.8 s the figure grows from half to full size, rises 10 px and fades to alpha 50. It
	// then vanishes over 0.2 s.
	TKey &grown = AddKey(false, 0.8);
	grown.Scale = 1.0;
	grown.Alpha = 50;
	grown.Y -= 10;
	AddKey(false, 0.2).Alpha = 0;
}

} // namespace vantero
