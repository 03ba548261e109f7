#include "scenery/UHawker.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "scenery/UAmbientCast.h"

namespace vantero {

namespace {

// Pixels of one walk cycle.
constexpr double CycleLength = 20;
// Orders taken at one stop.
constexpr int OrdersPerStop = 3;
// Calls at one stop.
constexpr int CallsPerStop = 3;
// A hop that would end left of this walks him off the site.
constexpr double LastStopX = 400;

// Seconds of one pass of the last key's sequence (a second when the picture is missing).
double OnePass(const TKey &key)
{
	return key.FrameCount > 0 ? key.FrameCount * key.FrameDuration() - 0.00001 : 1.0;
}

} // namespace

THawker::THawker(IGameScreen &Screen) : Screen(Screen)
{
	if (VideoMemoryLow)
		return;
	TKey &first = LastKey();
	first.Align = 4;
	first.Y = WalkingLine(Screen);
	Shadow = MakeShadow();
}

THawker::~THawker() = default;

bool THawker::TakeOrder()
{
	if (Orders >= OrdersPerStop || State != hsSelling)
		return false;
	++Orders;
	++Pending;
	return true;
}

void THawker::Arrive()
{
	if (IsBare() || State == hsExploded)
		return;
	TKey &key = AddKey(false, 0);
	key.FaceRight = false;
	key.X = ConfigReal("GameHawkerMaxX");
	key.Y = WalkingLine(Screen);
	key.FrameRate = 20;
	WalkLeftTo(ConfigReal("GameHawkerEndX"));
	Pending = 0;
	Orders = 0;
}

void THawker::Sell()
{
	// A sale without an order taken leaves nothing pending (never a debt that holds him at the stop).
	if (Pending > 0)
		--Pending;
}

void THawker::ExplodeAfter(double Delay)
{
	if (IsBare())
		return;
	ExplodeArmed = true;
	ExplodeTimer = Delay;
}

void THawker::WalkLeftTo(double X)
{
	State = hsWalking;
	while (LastKey().X > X) {
		ShowSprite(*this, "characters/hawkerwalk");
		const double pass = OnePass(LastKey());
		AddKey(false, pass).X -= CycleLength;
	}
}

void THawker::CallCustomers()
{
	State = hsSelling;
	for (int i = 0; i < CallsPerStop; ++i) {
		ShowSprite(*this, "characters/hawkercallfeeder");
		PlayOnce(*this);
		ShowSprite(*this, "characters/hawkerstand");
		TKey &end = AddKey(false, OnePass(LastKey()));
		if (RandomBoolean())
			end.Frame = 0;
	}
}

void THawker::NextStep()
{
	if (State == hsWalking) {
		if (LastKey().X > ConfigReal("GameHawkerMinX")) {
			Orders = 0;
			CallCustomers();
		} else {
			State = hsAbsent;
		}
	} else if (State == hsSelling) {
		if (Pending <= 0) {
			double target = LastKey().X - RandomReal(50, 100);
			if (target < LastStopX)
				target = ConfigReal("GameHawkerMinX");
			WalkLeftTo(target);
		} else {
			CallCustomers();
		}
	}
}

void THawker::BeforeRender()
{
	if (IsBare())
		return;
	if (BurstDue(ExplodeArmed, ExplodeTimer)) {
		State = hsExploded;
		BurstFigure(Screen, *this, {Shadow.get()});
	}
	if (State != hsAbsent && State != hsExploded && IsFinished())
		NextStep();
	if (State != hsAbsent)
		DrawShadow(*this, *Shadow, 2, -2);
}

} // namespace vantero
