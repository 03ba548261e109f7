/*
 * Builds the girl the same way as the crazy man: one walk effect and a shadow, unless
 * VideoMemoryLow is set, in which case the null Shadow makes every method a no-op. Arrive queues
 * her whole visit in one call. ExplodeAfter arms the burst and BeforeRender fires it, after which
 * Arrive does nothing.
 */
#include "scenery/UGirl.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "scenery/UAmbientCast.h"

namespace vantero {

TGirl::TGirl(IGameScreen &Screen) : Screen(Screen)
{
	if (VideoMemoryLow)
		return;
	TKey &first = LastKey();
	first.Align = 4;
	first.Y = WalkingLine(Screen);
	WalkEffect = std::make_unique<TMoveEffect>(*this);
	WalkEffect->WalkSprite = "characters/girlwalk";
	WalkEffect->TurnSprite = "characters/girlturn";
	WalkEffect->Speed = 20;
	WalkEffect->StartFrames = 0;
	WalkEffect->CycleFrames = 16;
	WalkEffect->EndFrames = 0;
	Shadow = MakeShadow();
}

TGirl::~TGirl() = default;

void TGirl::Arrive()
{
	if (IsBare() || Exploded)
		return;
	const double line = WalkingLine(Screen);
	// The same off-screen x is both where she enters and where she walks back to.
	const double outside = ConfigReal("GameScreenOverRightX");
	TKey &key = AddKey(false, 0);
	key.FaceRight = false;
	key.X = outside;
	key.Y = line;
	key.FrameRate = 18;
	WalkEffect->WalkToPoint(false, ConfigReal("GameGirlEndX"), line);
	ShowSprite(*this, "characters/girlcharm");
	PlayOnce(*this);
	Hold(1);
	PlayOnce(*this);
	WalkEffect->WalkToPoint(true, outside, line);
}

void TGirl::ExplodeAfter(double Delay)
{
	if (IsBare())
		return;
	ExplodeArmed = true;
	ExplodeTimer = Delay;
}

void TGirl::BeforeRender()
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
