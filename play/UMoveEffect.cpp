#include "play/UMoveEffect.h"

#include "scene/UAnimation.h"

namespace vantero {

namespace {

// Keys that end a run of frames stop just short of the next frame.
constexpr double FrameEndGap = 0.00001;

// A key after Periods frame periods of the last key (less the gap), its frame advanced with it.
TKey &AddFramesKey(TAnimation &owner, int periods)
{
	const double delay = periods * owner.LastKey().FrameDuration() - FrameEndGap;
	return owner.AddKey(false, delay > 0 ? delay : 0);
}

} // namespace

TMoveEffect::TMoveEffect(TAnimation &Owner) : Owner(Owner) {}

void TMoveEffect::WalkToPoint(bool EndFacingRight, double X, double Y)
{
	Moved = true;
	const TKey &last = Owner.LastKey();
	const double x = last.X;
	const double y = last.Y;
	if (X <= x) {
		if (Owner.LastKey().FaceRight)
			Turn();
		Walk(x - X, Y - y);
		if (EndFacingRight)
			Turn();
	} else {
		if (!Owner.LastKey().FaceRight)
			Turn();
		Walk(X - x, Y - y);
		if (!EndFacingRight)
			Turn();
	}
}

void TMoveEffect::Walk(double Distance, double DY)
{
	if (Distance < 0.01)
		return;
	TKey &first = Owner.AddKey(false, 0);
	first.SetSprite(WalkSprite);
	first.Mirror = WalkMirror;
	if (StartFrames > 0) {
		Owner.AddKey(false, 0).Frame = 0;
		AddFramesKey(Owner, StartFrames);
	}
	double length = CycleFrames / Owner.LastKey().FrameRate * Speed;
	// A walk without speed or cycle frames would never arrive: it covers the distance in one cycle.
	if (!(length > 0))
		length = Distance;
	double covered = 0;
	bool lastCycle = false;
	while (!lastCycle) {
		if (Distance < covered + 1.5 * length) {
			lastCycle = true;
			length = Distance - covered;
		}
		TKey &start = Owner.AddKey(false, 0);
		start.Frame = StartFrames;
		const bool right = start.FaceRight;
		TKey &end = AddFramesKey(Owner, CycleFrames);
		end.X += right ? length : -length;
		end.Y += length / Distance * DY;
		covered += length;
	}
	if (EndFrames > 0) {
		Owner.AddKey(false, 0).Frame = StartFrames + CycleFrames;
		AddFramesKey(Owner, EndFrames);
	}
	Moved = true;
}

void TMoveEffect::Turn()
{
	if (!TurnSprite.empty()) {
		TKey &turn = Owner.AddKey(false, 0);
		turn.SetSprite(TurnSprite);
		turn.Mirror = TurnMirror;
		turn.Frame = 0;
		AddFramesKey(Owner, turn.FrameCount);
	}
	TKey &flipped = Owner.AddKey(false, 0);
	flipped.FaceRight = !flipped.FaceRight;
}

} // namespace vantero
