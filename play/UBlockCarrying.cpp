/*
 * Drives one box through the conveyor states with keyed animation. PushBlock plans the fall onto
 * the belt; UpdateAndSort then advances State each frame as the box's keys run out. It sends the
 * mechanic, plans the slide and tip off the belt (DropBlock), creates three carriers
 * (CallCarriers) and, once every carrier has finished walking, hands the drag to the box's own
 * keys (DragAway). AfterRender restarts the drag sound while repetitions are still due.
 */
#include "play/UBlockCarrying.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "play/IMechanic.h"
#include "play/UWorkers.h"
#include "scene/UAnimationSorter.h"

#include <algorithm>

namespace vantero {

namespace {

// The same name is used to start the sound and to ask whether it is still playing, which is how
// AfterRender knows a repetition ended.
const char *const DragSound = "fx/dragging the block";

// Where the carriers stand (added to "GameWorkersPosForBlockCarringX", minus 18) by box sprite.
constexpr int CarrierOffsets[2][3] = {{10, 37, 113}, {7, 36, 113}};
// Carriers 1 and 2 end facing right, carrier 3 facing left.
constexpr bool CarrierFacesRight[3] = {true, true, false};

std::string BoxPicture(int spriteNo, const char *look)
{
	return "elements/box" + TwoDigits(spriteNo) + look;
}

void Play(const std::string &name)
{
	if (SoundEngine)
		SoundEngine->PlaySound(name, -1);
}

} // namespace

TBlockCarrying::TBlockCarrying(IGameScreen &Screen) : Screen(Screen) {}

TBlockCarrying::~TBlockCarrying() = default;

void TBlockCarrying::Reset()
{
	Delivered = 0;
	DragRepeats = 0;
}

void TBlockCarrying::SetPaused(bool Value)
{
	// Only a busy conveyor is paused; resuming always applies, so that it never stays frozen.
	if (State != bcFree || !Value)
		IBlockCarrying::SetPaused(Value);
	for (const std::unique_ptr<TWorker> &carrier : Carriers)
		if (carrier)
			carrier->SetPaused(Value);
}

void TBlockCarrying::PushBlock(int SpriteNo, double X, double Y)
{
	// A box handed over while another is still on its way replaces it (its carriers go with it).
	for (std::unique_ptr<TWorker> &carrier : Carriers)
		carrier.reset();
	// Any number other than 2 becomes 1, so the CarrierOffsets row SpriteNo - 1 and the
	// "LeftBlockFallBound" key always exist.
	this->SpriteNo = SpriteNo == 2 ? 2 : 1;
	State = bcFalling;
	ClearKeys();
	TKey &top = LastKey();
	top.SetSprite(BoxPicture(this->SpriteNo, "dropped"));
	top.Align = 4;
	// The board position is shifted by half the picture's width and its full height: a 40 by 30
	// box at (100, 50) keys at (120, 80).
	top.X = X + top.Width / 2.0;
	top.Y = Y + top.Height;
	// The box falls at 400 pixels per second; a box already at the belt lands at once.
	TKey &landed = AddKey(false, std::max(0.0, (ConveyerY - Y) / 400.0));
	landed.Y = ConveyerY;
	landed.Sound = "fx/cube fall on conveyer";
}

void TBlockCarrying::UpdateAndSort(TAnimationSorter &Sorter)
{
	if (State == bcFree)
		return;
	// The fall counts as a delivery only once its keys have run out.
	if (State == bcFalling && IsFinished()) {
		++Delivered;
		State = bcWaitingForMechanic;
	}
	if (State == bcWaitingForMechanic) {
		IMechanic *mechanic = Screen.GetMechanic();
		if (mechanic != nullptr) {
			// State 0 is a free mechanic, who is sent to the box; a sprite 1 box is aimed 10
			// pixels further right. State 2 with finished keys means he has arrived.
			if (mechanic->GetState() == 0) {
				mechanic->GoTo(LastKey().X + (SpriteNo == 1 ? 10 : 0));
			} else if (mechanic->GetState() == 2 && mechanic->IsFinished()) {
				mechanic->Push();
				// DropBlock appends keys, so the box is unfinished again until the tip ends.
				DropBlock();
				State = bcSliding;
			}
		}
	}
	if (State == bcSliding && IsFinished()) {
		State = bcCarriersComing;
		CallCarriers();
	}
	// A missing carrier counts as arrived.
	if (State == bcCarriersComing
		&& std::all_of(Carriers.begin(), Carriers.end(), [](const std::unique_ptr<TWorker> &c) { return !c || c->IsFinished(); })) {
		State = bcDragging;
		// The walking carriers are destroyed here; from now on the box's own keys draw the drag.
		for (std::unique_ptr<TWorker> &carrier : Carriers)
			carrier.reset();
		DragAway();
	}
	if (State == bcDragging && IsFinished())
		State = bcFree;
	// The box is still added in the frame it becomes free, so its last key is drawn.
	Sorter.Add(*this);
	for (const std::unique_ptr<TWorker> &carrier : Carriers)
		if (carrier)
			Sorter.Add(*carrier);
}

void TBlockCarrying::DropBlock()
{
	// A box right of the bound first slides at 25 pixels per second: from x 300 to a bound of 250
	// takes 2 seconds.
	const double bound = ConfigReal("LeftBlockFallBound" + std::to_string(SpriteNo));
	const double x = LastKey().X;
	if (x > bound) {
		TKey &start = AddKey(false, 0);
		start.SetSprite(BoxPicture(SpriteNo, "dropped"));
		start.Frame = 0;
		AddKey(false, (x - bound) / 25.0).X = bound;
	}
	TKey &tip = AddKey(false, 0);
	tip.SetSprite(BoxPicture(SpriteNo, "rotate"));
	tip.Frame = 0;
	const int frames = tip.FrameCount;
	// The tip takes 0.125 seconds to the middle frame, then 0.3 more to the last: with 9 frames,
	// frame 4 and then 8. An empty picture ends on frame 0.
	TKey &half = AddKey(false, 0.125);
	half.X -= 10;
	half.Frame = frames / 2;
	TKey &down = AddKey(false, 0.3);
	down.X -= 30;
	down.Y = GroundY;
	down.Frame = std::max(0, frames - 1);
	down.Sound = "fx/cube fall";
}

void TBlockCarrying::CallCarriers()
{
	const int base = ConfigInteger("GameWorkersPosForBlockCarringX");
	for (size_t i = 0; i < Carriers.size(); ++i) {
		Carriers[i] = std::make_unique<TWorker>(Screen);
		Carriers[i]->Arrive();
		// For example, a base of 200 puts the second carrier of a sprite 1 box at 200 + 37 - 18 =
		// 219.
		Carriers[i]->WalkTo(CarrierFacesRight[i], base + CarrierOffsets[SpriteNo - 1][i] - 18, GroundY);
	}
}

void TBlockCarrying::DragAway()
{
	double x0 = ConfigInteger("GameWorkersPosForBlockCarringX") - 20;
	x0 += SpriteNo == 2 ? -6 : ConfigInteger("GDX");
	TKey &lift = AddKey(false, 0);
	lift.SetSprite("characters/stone" + TwoDigits(SpriteNo));
	lift.Frame = 0;
	lift.FrameRate = 10;
	lift.Align = 2;
	lift.X = x0;
	lift.Y = GroundY;
	// The stone holds for 12 frame durations before the first drag step.
	AddKey(false, 12 * lift.FrameDuration());
	const double drop = (AttributeInteger(Screen.GetLevelNode(), "WorkerInitialY") - GroundY) * 0.05;
	// Each step moves 10 pixels left and a twentieth of the way from GroundY towards
	// "WorkerInitialY". Starting at x 180, the 24th step reaches -60 and ends the loop.
	while (LastKey().X >= -50) {
		AddKey(false, 0).Frame = 13;
		TKey &step = AddKey(false, 5 * LastKey().FrameDuration());
		step.X -= 10;
		step.Y += drop;
	}
	Play(DragSound);
	// Three more plays on screens wider than 800 pixels, none otherwise.
	DragRepeats = GameWidth > 800 ? 3 : 0;
}

void TBlockCarrying::AfterRender()
{
	// A repetition starts only after the previous play has ended, so wide screens hear the sound
	// up to four times.
	if (DragRepeats <= 0 || !SoundEngine || SoundEngine->IsSoundPlaying(DragSound))
		return;
	--DragRepeats;
	Play(DragSound);
}

} // namespace vantero
