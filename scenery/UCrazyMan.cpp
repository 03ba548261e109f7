/*
 * A figure that, unless VideoMemoryLow is set at construction, gets a slow walk effect, a fast run
 * effect and a shadow. A null Shadow marks the bare figure and makes every method return at once.
 * Arrive queues the whole visit on the timeline in one call. ExplodeAfter only arms a timer, which
 * BeforeRender checks on each frame; once the burst fires, later visits are blocked.
 */
#include "scenery/UCrazyMan.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "scenery/UAmbientCast.h"

namespace vantero {

namespace {

// Where he stops to gesture.
constexpr double GestureX = 200;

// Both effects turn with the same sprite; Start, Cycle and End are the frame counts handed to the
// effect.
std::unique_ptr<TMoveEffect> MakeEffect(TAnimation &Owner, const char *Walk, double Speed, int Start, int Cycle, int End)
{
	auto effect = std::make_unique<TMoveEffect>(Owner);
	effect->WalkSprite = Walk;
	effect->TurnSprite = "characters/workerturn";
	effect->Speed = Speed;
	effect->StartFrames = Start;
	effect->CycleFrames = Cycle;
	effect->EndFrames = End;
	return effect;
}

} // namespace

TCrazyMan::TCrazyMan(IGameScreen &Screen) : Screen(Screen)
{
	if (VideoMemoryLow)
		return;
	TKey &first = LastKey();
	first.Align = 4;
	first.Y = WalkingLine(Screen);
	RunEffect = MakeEffect(*this, "characters/workerrunmad", 70, 3, 10, 4);
	WalkEffect = MakeEffect(*this, "characters/workerwalk", 30, 3, 10, 3);
	Shadow = MakeShadow();
}

TCrazyMan::~TCrazyMan() = default;

void TCrazyMan::Arrive()
{
	if (IsBare() || Exploded)
		return;
	const double line = WalkingLine(Screen);
	TKey &key = AddKey(false, 0);
	key.Frame = 0;
	key.FaceRight = true;
	key.X = 0;
	key.Y = line;
	key.FrameRate = 15;
	WalkEffect->WalkToPoint(true, GestureX, line);
	ShowSprite(*this, "characters/worker04");
	PlayOnce(*this);
	Hold(2);
	PlayOnce(*this);
	Hold(2);
	PlayOnce(*this);
	RunEffect->WalkToPoint(true, ConfigReal("GameScreenOverRightX"), line);
}

void TCrazyMan::ExplodeAfter(double Delay)
{
	if (IsBare())
		return;
	ExplodeArmed = true;
	ExplodeTimer = Delay;
}

void TCrazyMan::BeforeRender()
{
	if (IsBare())
		return;
	if (BurstDue(ExplodeArmed, ExplodeTimer)) {
		Exploded = true;
		BurstFigure(Screen, *this, {Shadow.get()});
	}
	DrawShadow(*this, *Shadow, 2, -2);
}

} // namespace vantero
