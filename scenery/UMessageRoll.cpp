#include "scenery/UMessageRoll.h"

#include "scene/UAnimation.h"

#include <string>

namespace vantero {

namespace {

// Where the unrolled roll and its message lie.
constexpr double RollX = 10;
constexpr double RollY = 200;
// Seconds to slide in (or out) and to unroll (or roll up).
constexpr double SlideTime = 0.3;
// Seconds a message is shown unless held.
constexpr double ShowTime = 2.5;

const char *const RollSprite = "stuff/msgrollani";

} // namespace

TMessageRoll::TMessageRoll() : Roll(std::make_unique<TAnimation>()), Message(std::make_unique<TAnimation>()) {}

TMessageRoll::~TMessageRoll() = default;

void TMessageRoll::Show(uint8_t Number, bool Hold, bool Exclusive)
{
	if (IsExclusive && Phase != rpIdle)
		return;
	Phase = rpUnrolling;
	this->Number = Number < Names.size() ? Number : 0;
	KeepShown = Hold;
	IsExclusive = Exclusive;
	// The message that was up (perhaps held, looping) makes way for this one.
	Message->ClearKeys();
	TKey &start = Roll->AddKey(false, 0);
	start.SetSprite(RollSprite);
	start.Frame = 0;
	start.FrameRate = 0;
	start.X = -start.Width;
	start.Y = RollY;
	Roll->AddKey(false, SlideTime).X = RollX;
	Roll->AddKey(false, SlideTime).Frame = start.FrameCount > 0 ? start.FrameCount - 1 : 0;
}

void TMessageRoll::Hide()
{
	Roll->ClearKeys();
	Message->ClearKeys();
	Phase = rpIdle;
}

void TMessageRoll::Update()
{
	if (Phase == rpUnrolling && Roll->IsFinished()) {
		Phase = rpShowing;
		TKey &first = Message->AddKey(false, 0);
		first.SetSprite(std::string("stuff/msg") + Names[Number]);
		first.X = RollX;
		first.Y = RollY;
		first.Frame = 0;
		first.FrameRate = 8;
		Message->AddKey(false, ShowTime);
		if (KeepShown)
			Message->LoopRange(&first, &Message->AddKey(false, 0));
	}
	if (Phase == rpShowing && Message->IsFinished() && !KeepShown) {
		Phase = rpRollingUp;
		TKey &start = Roll->AddKey(false, 0);
		start.SetSprite(RollSprite);
		start.Frame = start.FrameCount > 0 ? start.FrameCount - 1 : 0;
		start.FrameRate = 0;
		start.X = RollX;
		start.Y = RollY;
		Roll->AddKey(false, SlideTime).Frame = 0;
		Roll->AddKey(false, SlideTime).X = -start.Width;
	}
	if (Phase == rpRollingUp && Roll->IsFinished())
		Phase = rpIdle;
	if (Phase != rpIdle)
		Roll->Render();
	if (Phase == rpShowing)
		Message->Render();
}

void TMessageRoll::SetPaused(bool Value)
{
	Roll->SetPaused(Value);
	Message->SetPaused(Value);
}

} // namespace vantero
