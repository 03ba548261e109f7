#include "scenery/UAmbulance.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "play/IWorker.h"
#include "play/UWorkers.h"
#include "scenery/UAmbientCast.h"

namespace vantero {

namespace {

// Half the distance between the two medics (their shadows lie under each).
constexpr double MedicOffset = 27;

std::unique_ptr<TMoveEffect> MakeEffect(TAnimation &Owner, const char *Walk)
{
	auto effect = std::make_unique<TMoveEffect>(Owner);
	effect->WalkSprite = Walk;
	effect->Speed = 60;
	effect->StartFrames = 3;
	effect->CycleFrames = 8;
	effect->EndFrames = 5;
	return effect;
}

} // namespace

TAmbulance::TAmbulance(IGameScreen &Screen) : Screen(Screen)
{
	if (VideoMemoryLow)
		return;
	TKey &first = Medics().LastKey();
	first.Align = 4;
	first.Y = WalkingLine(Screen);
	RunEffect = MakeEffect(Medics(), "characters/medicrun");
	CarryEffect = MakeEffect(Medics(), "characters/mediccarrying");
	LeftShadow = MakeShadow();
	RightShadow = MakeShadow();
}

TAmbulance::~TAmbulance() = default;

void TAmbulance::Rescue(IWorker &Worker)
{
	if (IsBare() || Exploded || State != asIdle)
		return;
	Patient = &Worker;
	State = asRunning;
	TKey &key = Medics().AddKey(false, 0);
	key.X = 0;
	key.Y = WalkingLine(Screen);
	key.FrameRate = 10;
	const TKey &at = Worker.GetCurrent();
	RunEffect->WalkToPoint(true, at.X, at.Y);
}

void TAmbulance::PickUp()
{
	const double y = Patient->GetCurrent().Y;
	// Only a worker still lying there is lifted: one who is up again or gone (the sublevel ended
	// while they ran) is not theirs to carry, and they run off empty-handed.
	if (Patient->GetState() != wsCollapsed) {
		Patient = nullptr;
		State = asIdle;
		RunEffect->WalkToPoint(true, ConfigReal("GameScreenOverRightX"), y);
		return;
	}
	State = asCarrying;
	ShowSprite(Medics(), "characters/medicpickingup");
	PlayOnce(Medics());
	Patient->Recover();
	CarryEffect->WalkToPoint(true, ConfigReal("GameScreenOverRightX"), y);
}

void TAmbulance::ExplodeAfter(double Delay)
{
	if (IsBare())
		return;
	ExplodeArmed = true;
	ExplodeTimer = Delay;
}

void TAmbulance::BeforeRender()
{
	if (IsBare())
		return;
	if (BurstDue(ExplodeArmed, ExplodeTimer)) {
		Exploded = true;
		BurstFigure(Screen, Medics(), {LeftShadow.get(), RightShadow.get()});
	}
	if (!Exploded && Medics().IsFinished()) {
		if (State == asRunning) {
			PickUp();
		} else if (State == asCarrying) {
			State = asIdle;
			Patient = nullptr;
		}
	}
	DrawShadow(Medics(), *LeftShadow, -MedicOffset, -3);
	DrawShadow(Medics(), *RightShadow, MedicOffset, -3);
}

} // namespace vantero
