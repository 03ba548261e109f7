/*
 * The mechanic's behaviour is a series of keys appended to his own timeline. The constructor sets
 * his first key and a walk effect that appends walk cycles and turns to that same timeline. Each
 * frame, BeforeRender starts a wander when he is free and frees him once his timeline has run out
 * after a wander or a push. GoTo leaves him going to a block, which BeforeRender never clears, so
 * Push has to follow it.
 */
#include "play/UMechanic.h"

#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/UMoveEffect.h"
#include "render/USprite.h"
#include "render/USpritePool.h"

namespace vantero {

namespace {

const char *const WalkSpriteName = "characters/servicewalk";

// The width of a picture of the pool (0 when it is missing).
int PictureWidth(const std::string &name)
{
	// A missing pool or sequence gives width 0, so GoTo then aims at X itself.
	const TSequence *sequence = SpritePool != nullptr ? SpritePool->FindSequence(name) : nullptr;
	return sequence != nullptr ? sequence->Width : 0;
}

// Plays the sequence Name once from its first frame.
void PlayOnce(TAnimation &figure, const std::string &name)
{
	figure.AddKey(false, 0).SetSprite(name);
	figure.PlaySequence(false);
}

} // namespace

TMechanic::TMechanic()
{
	TKey &key = LastKey();
	key.SetSprite(WalkSpriteName);
	key.X = LeftBound;
	key.Y = MechanicY;
	key.Align = 4;
	key.FrameRate = 15;
	// The effect appends to this figure's timeline through a reference, and the member makes it
	// die with him.
	WalkEffect = std::make_unique<TMoveEffect>(*this);
	WalkEffect->WalkSprite = WalkSpriteName;
	WalkEffect->TurnSprite = "characters/serviceturn";
	// At the key's 15 frames per second, one cycle of 10 frames covers 10 / 15 * 40, about 26.7
	// pixels.
	WalkEffect->Speed = 40;
	WalkEffect->StartFrames = 3;
	WalkEffect->CycleFrames = 10;
	WalkEffect->EndFrames = 3;
}

TMechanic::~TMechanic() = default;

void TMechanic::BeforeRender()
{
	// Free only until this frame: the conveyor looks for a free mechanic between two of his frames.
	if (State == msFree)
		Wander();
	// A walk to a block is not freed here, even once it is finished; it waits for Push.
	if (IsFinished() && (State == msWandering || State == msPushing))
		State = msFree;
}

void TMechanic::Wander()
{
	State = msWandering;
	const double left = LeftBound;
	const double right = RightBound;
	if (RandomInt(4) < 3) {
		const double x = LastKey().X;
		double target = 0;
		// A short step is taken only from at least 50 pixels inside both bounds, so a step of at
		// most 50 pixels stays in range.
		if (left + 50 <= x && x <= right - 50 && RandomInt(5) < 4)
			target = x + RandomReal(20, 50) * (RandomInt(3) - 1);
		else
			target = RandomReal(left, right);
		WalkEffect->WalkToPoint(RandomBoolean(), target, MechanicY);
		// The gesture's keys come after the walk's keys, so it plays once he arrives.
		PlayOnce(*this, "characters/service" + TwoDigits(1 + RandomInt(4)));
	} else {
		WalkEffect->WalkToPoint(false, left, MechanicY);
		PlayOnce(*this, "characters/servicepraying");
	}
}

void TMechanic::GoTo(double X)
{
	State = msGoingToBlock;
	// With a walk sprite 60 pixels wide he stops at X + 30, facing left.
	WalkEffect->WalkToPoint(false, X + PictureWidth(WalkSpriteName) / 2.0, MechanicY);
}

void TMechanic::Push()
{
	State = msPushing;
	const double bound = ConfigReal("LeftPuhBlockBound");
	// Each stroke moves him 10 pixels left over 0.4 seconds. At X 200 with a bound of 175, three
	// strokes leave him at 170. If he already stands at or left of the bound, he makes no stroke.
	while (LastKey().X > bound) {
		TKey &start = AddKey(false, 0);
		start.SetSprite("characters/servicepush");
		start.Mirror = false;
		start.Frame = 11;
		TKey &end = AddKey(false, 0.4);
		end.X -= 10;
		end.Frame = 16;
	}
	// When this closing key ends, his timeline is finished and BeforeRender frees him.
	TKey &rest = AddKey(false, 0);
	rest.SetSprite("characters/servicepush");
	rest.Mirror = false;
	rest.Frame = 17;
	AddKey(false, 0.08).Frame = 19;
}

} // namespace vantero
