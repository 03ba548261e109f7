#include "play/UBrick.h"

#include "config/UConfigKeys.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"

#include <algorithm>

namespace vantero {

namespace {

// Frame rates of the flight and of the settle and crack pictures.
constexpr double kRollFrameRate = 25;
constexpr double kOnceFrameRate = 10;
// Alpha of the shadow and the seconds it takes to fade when the brick cracks.
constexpr double kShadowAlpha = 127;
constexpr double kShadowFadeSeconds = 0.3;

} // namespace

TBrick::TBrick(IGameScreen &Screen, double X, double Y, bool Useful) : Screen(Screen), Useful(Useful)
{
	Variant = 1 + RandomInt(4);

	TKey &first = LastKey();
	first.SetSprite("bricks/brickroll0" + std::to_string(Variant));
	first.FrameRate = kRollFrameRate;
	first.Align = 4;
	first.X = X;
	first.Y = Y;

	double vx = RandomReal(2.2, 3);
	vx *= RandomBoolean() ? 1 : -0.8;
	const double g = RandomReal(0.17, 0.27);
	const double v = RandomReal(3, 5);
	const double ground = BrickAverageY + RandomReal(-8, 8);
	double frame = RandomInt(std::max(first.FrameCount, 1));
	double frameStep = 2;
	first.Frame = frame;

	// One key per frame period along the arc, until the brick reaches the ground; the keys are counted
	// first, so that the timeline takes its room at once (a chain of removals throws dozens of bricks).
	const auto height = [&](int t) { return -g * t * t + v * t + (ground - Y); };
	int landing = 0;
	while (height(landing) >= 0)
		++landing;
	Keys.Reserve(Keys.Count() + landing + 1);
	const double period = 1 / kRollFrameRate;
	TKey *key = &first;
	for (int t = 0;; ++t) {
		double h = height(t);
		const bool last = h < 0;
		if (last)
			h = 0;
		key = &AddKey(false, period);
		key->X = X + vx * t;
		key->Y = ground - h;
		key->Frame = frame;
		frame += frameStep;
		frameStep = std::max(frameStep - 0.1, 0.2);
		if (last)
			break;
	}

	if (Useful) {
		Shadow = std::make_unique<TAnimation>();
		TKey &shadow = Shadow->LastKey();
		shadow.SetSprite("characters/shadowsmall");
		shadow.Align = 4;
		shadow.Alpha = kShadowAlpha;
		shadow.Hidden = true;
		TKey &landed = Shadow->AddKey(false, key->Time);
		landed.X = key->X;
		landed.Y = key->Y + 1;
		landed.Hidden = false;
	}
}

void TBrick::PlayOnce(const std::string &Sprite)
{
	TKey &key = AddKey(false, 0);
	key.SetSprite(Sprite);
	key.FrameRate = kOnceFrameRate;
	key.Frame = 0;
	// A missing picture leaves the brick still for a moment rather than breaking the timeline.
	if (key.FrameCount > 0)
		PlaySequence(false);
	else
		Hold(1 / kOnceFrameRate);
}

void TBrick::BeforeRender()
{
	Update();
}

void TBrick::Update()
{
	if (BrickState == bsRolling && IsFinished()) {
		if (Useful) {
			BrickState = bsSettling;
			PlayOnce("bricks/brickfall" + TwoDigits(Variant));
			LifeTime = RandomReal(ConfigReal("BrickMinLifeTime"), ConfigReal("BrickMaxLifeTime"));
		} else {
			BrickState = bsCrumbling;
			PlayOnce("bricks/brickcrack" + TwoDigits(Variant));
		}
	}
	if (IsFinished()) {
		if (BrickState == bsCracking || BrickState == bsCrumbling)
			BrickState = bsGone;
		else if (BrickState == bsSettling)
			BrickState = bsLying;
	}
	if (BrickState == bsLying && !GetPaused()) {
		SubFrameTime(LifeTime);
		if (LifeTime < 0)
			Crack(0);
	}
	if (BrickState == bsGone && !LastKey().Hidden)
		AddKey(false, 0).Hidden = true;
	if (Shadow) {
		Shadow->SetPaused(GetPaused());
		if (BrickState != bsGone)
			Shadow->Render();
	}
}

void TBrick::SetPaused(bool Value)
{
	TAnimation::SetPaused(Value);
	if (Shadow)
		Shadow->SetPaused(Value);
}

void TBrick::AssignToWorker()
{
	if (BrickState != bsLying)
		RaiseGameError("AssignToWorker failed");
	BrickState = bsAssigned;
}

void TBrick::Remove()
{
	BrickState = bsGone;
}

void TBrick::Crack(double Delay)
{
	// A brick already breaking up finishes the picture it shows: played again it would rise from its own dust.
	if (BrickState == bsGone || BrickState == bsCracking)
		return;
	if (BrickState == bsCrumbling) {
		BrickState = bsCracking;
		return;
	}
	CrackedWhileAssigned = BrickState == bsAssigned;
	BrickState = bsCracking;
	PlayOnce("bricks/brickcrack" + TwoDigits(Variant));
	if (Shadow) {
		Shadow->Hold(std::max(Delay, 0.0));
		Shadow->AddKey(false, kShadowFadeSeconds).Alpha = 0;
	}
}

} // namespace vantero
