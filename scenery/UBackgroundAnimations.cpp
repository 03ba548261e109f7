// The background animations of a level: the shared creation and period clock, the choreography of
// each kind, the factory by engine name and the set the game screen draws.

#include "scenery/UBackgroundAnimations.h"

#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "render/USprite.h"
#include "render/USpritePool.h"

#include <cmath>

namespace vantero {

namespace {

// Whether the attribute is present and its integer value is 1.
bool AttributeIsOne(const TXMLElement &Element, std::string_view Name)
{
	const std::optional<std::string> text = Element.GetAttribute(Name);
	// A missing attribute gives false without being parsed.
	return text && ParseInteger(*text) == 1;
}

// A key after 0 whose frame is set to N (a fresh start of a step).
TKey &FrameKey(TAnimation &Object, double N)
{
	// A zero-length key changes the frame at once, so the next timed key counts its frames from N.
	TKey &key = Object.AddKey(false, 0);
	key.Frame = N;
	return key;
}

} // namespace

// --- TSimpleBgAnimation ---

TSimpleBgAnimation::TSimpleBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element)
{
	// The home position is kept apart from the key so that later triggers can restart from it.
	HomeX = AttributeInteger(Element, "X");
	HomeY = AttributeInteger(Element, "Y");
	TKey &k = AddKey(false, 0);
	k.X = HomeX;
	k.Y = HomeY;
	// Only Mask="1" selects draw mode 2; any other value keeps the default.
	if (AttributeIsOne(Element, "Mask"))
		k.DrawMode = 2;
	k.Alpha = AttributeReal(Element, "Alpha");
	// A missing Src reads as empty and is rejected just below.
	const std::string source = Element.GetAttribute("Src").value_or(std::string());
	if (source.empty())
		RaiseGameError("BackgroundAnimation: no Src");
	k.SetSprite(Prefix + source);
	// A picture the level lacks is a data error, not a scene that silently never shows.
	if (k.Sequence == nullptr && SpritePool != nullptr)
		SpritePool->GetSequence(Prefix + source);
	SourceName = source;
	// Each object starts at a random frame.
	k.Frame = RandomInt(k.FrameCount);
	if (Element.HasAttribute("FPS")) {
		k.FrameRate = AttributeInteger(Element, "FPS");
		// A rate of 0 would make every frame last for ever (and its keys infinitely late).
		if (k.FrameRate <= 0)
			RaiseGameError("BackgroundAnimation " + source + ": FPS must be above 0");
	} else {
		// Without FPS each object gets its own rate between 8 and 12 frames per second.
		k.FrameRate = RandomReal(8, 12);
	}
	Delay = Element.HasAttribute("Delay") ? AttributeReal(Element, "Delay") : 0;
	RandomMirror = AttributeIsOne(Element, "RandomMirror");
	if (Element.HasAttribute("MinPeriod")) {
		MinPeriod = AttributeReal(Element, "MinPeriod");
		MaxPeriod = AttributeReal(Element, "MaxPeriod");
		// An interval of 0 would append a whole choreography every frame, without end.
		if (MaxPeriod <= 0 || MinPeriod < 0)
			RaiseGameError("BackgroundAnimation " + source + ": MinPeriod and MaxPeriod must be above 0");
		// The first trigger comes one random interval after creation. With MinPeriod 2 and
		// MaxPeriod 6 it falls between 2 and 6 seconds in.
		PeriodClock = RandomReal(MinPeriod, MaxPeriod);
		// Periodic objects stay hidden and still between triggers. Looping ones (PeriodClock -1)
		// animate while idle and never trigger.
		k.AnimateWhenIdle = false;
		AddKey(false, 0).Hidden = true;
	} else {
		PeriodClock = -1;
		k.AnimateWhenIdle = true;
		AddKey(false, 0).Hidden = false;
	}
}

void TSimpleBgAnimation::BeforeRender()
{
	// -1 marks a looping object: it keeps its first keys and never gets a choreography.
	if (GetPaused() || PeriodClock == -1)
		return;
	SubFrameTime(PeriodClock);
	if (PeriodClock >= 0)
		return;
	PeriodClock = RandomReal(MinPeriod, MaxPeriod);
	const bool mirror = RandomMirror && RandomBoolean();
	// Each new key copies the one before, so every key the choreography adds carries this mirror.
	// The key after Trigger clears it for the next pass.
	AddKey(false, 0).Mirror = mirror;
	Trigger();
	AddKey(false, 0).Mirror = false;
}

void TSimpleBgAnimation::Trigger()
{
	AddKey(false, 0).Hidden = false;
	PlaySequence(false);
	if (Delay > 0) {
		TKey &k = AddKey(false, 0);
		// Setting Frame to FrameCount marks the end of the pass. The key Delay seconds later keeps
		// the sequence cycling that long before the hidden key.
		k.Frame = k.FrameCount;
		AddKey(false, Delay);
	}
	AddKey(false, 0).Hidden = true;
}

// --- Lightning, meteor, ship, waves, flower, flag ---

void TLightningBgAnimation::Trigger()
{
	TSimpleBgAnimation::Trigger();
}

TMeteorBgAnimation::TMeteorBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element)
	: TSimpleBgAnimation(Prefix, Element)
{
	// Read after the base constructor has put the first key at the home position.
	OriginX = LastKey().X;
	OriginY = LastKey().Y;
	DX = AttributeReal(Element, "DX");
	DY = AttributeReal(Element, "DY");
}

void TMeteorBgAnimation::Trigger()
{
	TKey &k = AddKey(false, 0);
	// With an origin of 400 and DX 30, each pass starts at some X between 370 and 430.
	k.X = OriginX + RandomReal(-DX, DX);
	k.Y = OriginY + RandomReal(-DY, DY);
	k.Hidden = false;
	PlaySequence(false);
	AddKey(false, 0).Hidden = true;
}

void TShipBgAnimation::Trigger()
{
	TKey &start = AddKey(false, 0);
	start.Hidden = false;
	// Full alpha and the home X undo the fade and drift that the previous pass left in the copied
	// key.
	start.Alpha = 255;
	start.X = HomeX;
	PlaySequence(false);
	// After the pass, frame 12 is held for one second while X moves 50 pixels left and alpha falls
	// from 255 to 0.
	FrameKey(*this, 12);
	TKey &gone = AddKey(false, 1);
	gone.Frame = 12;
	gone.X -= 50;
	gone.Alpha = 0;
	gone.Hidden = true;
}

void TWavesBgAnimation::Trigger()
{
	TKey &start = AddKey(false, 0);
	start.Hidden = false;
	start.Alpha = 0;
	// Alpha goes from 0 to 255 over 1.5 s, then back to 0. Frame is never pinned, so the sequence
	// keeps running.
	AddKey(false, 1.5).Alpha = 255;
	TKey &gone = AddKey(false, 1.5);
	gone.Alpha = 0;
	gone.Hidden = true;
}

void TFlowerBgAnimation::Trigger()
{
	TKey &start = AddKey(false, 0);
	start.Hidden = false;
	start.Frame = 0;
	// Seconds per frame at the key's rate: at 10 fps, the 7 frames to the open flower last 0.7 s.
	const double fd = start.FrameDuration();
	AddKey(false, 7 * fd).Frame = 7;
	AddKey(false, 5).Frame = 7;
	// Nine frames more, and no hidden key follows.
	AddKey(false, 9 * fd);
}

void TFlagBgAnimation::Trigger()
{
	TKey &start = AddKey(false, 0);
	// The rate set here is copied into the next key, so fd is 1/20 s and the raising takes 51/20 =
	// 2.55 s.
	start.FrameRate = 20;
	start.Hidden = false;
	// Raised on frames 0 to 51.
	double fd = FrameKey(*this, 0).FrameDuration();
	AddKey(false, 51 * fd);
	// Flutters on frames 54 to 58, slowly.
	AddKey(false, 0).FrameRate = 6;
	// At rate 6, fd is 1/6 s: frames 51 to 54 take 0.5 s, and the 20 flutters of 5 frames take 20
	// × 5/6 ≈ 16.7 s.
	fd = FrameKey(*this, 51).FrameDuration();
	AddKey(false, 3 * fd);
	for (int i = 0; i < 20; ++i) {
		FrameKey(*this, 54);
		AddKey(false, 5 * fd);
	}
	// Lowered: the raising played backwards.
	AddKey(false, 0).FrameRate = 20;
	fd = FrameKey(*this, 54).FrameDuration();
	// Back at rate 20, frames 54 down to 0 take 54/20 = 2.7 s.
	AddKey(true, 54 * fd).Frame = 0;
	AddKey(false, 0).Hidden = true;
}

// --- The creature behind the stone ---

namespace {

// Out from (HomeX, HomeY): Steps[0] frames to (X1, Y), Steps[1] and Steps[2] frames in place, Steps[3]
// frames to (X2, Y) behind the stone, hidden.
void GikWalk(TSimpleBgAnimation &Gik, const int (&Steps)[4], double X1, double X2, double Y)
{
	TKey &start = Gik.AddKey(false, 0);
	start.Hidden = false;
	start.X = Gik.HomeX;
	start.Y = Gik.HomeY;
	start.Frame = 0;
	// Steps are frame counts, turned into seconds with the rate of the start key.
	const double fd = start.FrameDuration();
	TKey &out = Gik.AddKey(false, Steps[0] * fd);
	out.X = X1;
	out.Y = Y;
	Gik.AddKey(false, Steps[1] * fd);
	Gik.AddKey(false, Steps[2] * fd);
	TKey &gone = Gik.AddKey(false, Steps[3] * fd);
	gone.X = X2;
	gone.Y = Y;
	// The walk ends hidden at X2, behind the stone, which DrawBehindTimeBar draws after the
	// creature. For TGikBgAnimation: 22 frames out to (108, 498), then 18 and 8 frames in place,
	// then 23 frames to (178, 498).
	gone.Hidden = true;
}

} // namespace

void TGikBgAnimation::Trigger()
{
	GikWalk(*this, {22, 18, 8, 23}, 108, 178, 498);
}

void TGikBgAnimation1280X720::Trigger()
{
	// Passing HomeY keeps the whole walk at its home height.
	GikWalk(*this, {21, 19, 8, 22}, 598, 657, HomeY);
}

// --- The bug ---

namespace {

// From home: 11 frames right to X1, 15 frames to (X2, Y2), then Legs crawls of 13 frames, each
// (StepX, StepY) further up-left, on frames from 27; hidden.
void BugCrawl(TSimpleBgAnimation &Bug, double X1, double X2, double Y2, int Legs, double StepX, double StepY)
{
	TKey &start = Bug.AddKey(false, 0);
	start.X = Bug.HomeX;
	start.Y = Bug.HomeY;
	start.Frame = 0;
	start.Hidden = false;
	const double fd = start.FrameDuration();
	Bug.AddKey(false, 11 * fd).X = X1;
	TKey &up = Bug.AddKey(false, 15 * fd);
	up.X = X2;
	up.Y = Y2;
	for (int i = 1; i <= Legs; ++i) {
		// Every crawl restarts at frame 27, so each leg repeats the same frames.
		FrameKey(Bug, 27);
		TKey &k = Bug.AddKey(false, 13 * fd);
		k.X = X2 - StepX * i;
		k.Y = Y2 - StepY * i;
	}
	Bug.AddKey(false, 0).Hidden = true;
}

} // namespace

void TBugBgAnimation::Trigger()
{
	// Two crawls from (238, 32): to (198, -0.5), then to (158, -33).
	BugCrawl(*this, 238, 238, 32, 2, 40, 32.5);
}

void TBugBgAnimation1280X720::Trigger()
{
	// Five crawls of 70 and 18 from (875, 60), ending at (525, -30).
	BugCrawl(*this, 885, 875, 60, 5, 70, 18);
}

// --- The seagulls ---

TSeagullBgAnimation::TSeagullBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element)
	: TSimpleBgAnimation(Prefix, Element)
{
	BaseY = LastKey().Y;
	DY = AttributeReal(Element, "DY");
	YForSwooping = AttributeReal(Element, "YForSwooping");
}

void TSeagullBgAnimation::FlapTo(double X1, double X2)
{
	double fd = FrameKey(*this, 0).FrameDuration();
	AddKey(false, 10 * fd).X = X1;
	// Half of the beats end in a twelve-frame glide on frame 10; the others are another ten-frame
	// flap.
	if (RandomBoolean()) {
		fd = FrameKey(*this, 10).FrameDuration();
		AddKey(false, 12 * fd).X = X2;
	} else {
		fd = FrameKey(*this, 0).FrameDuration();
		AddKey(false, 10 * fd).X = X2;
	}
}

void TSeagullBgAnimation::Trigger()
{
	// The seagull draws its next interval itself, replacing the one BeforeRender drew.
	PeriodClock = RandomReal(MinPeriod, MaxPeriod);
	const bool rightwards = RandomBoolean();
	// Only rightward flights may swoop, and about 60 % of them do.
	const bool swoop = rightwards && RandomReal(0, 1) > 0.4;
	// side mirrors X for leftward flights: side(-80) is -80 flying right and GameWidth + 80 flying
	// left, so both start 80 pixels outside.
	const auto side = [rightwards](double x) { return rightwards ? x : GameWidth - x; };
	const double dy = RandomReal(-DY, DY);

	TKey &start = AddKey(false, 0);
	start.X = side(-80);
	// This replaces the random mirror that BeforeRender put in the copied key.
	start.Mirror = !rightwards;
	start.Y = swoop ? YForSwooping : BaseY + dy;
	start.Hidden = false;
	start.Frame = 0;
	double fd = FrameKey(*this, 0).FrameDuration();
	AddKey(false, 10 * fd).X = side(0);
	if (swoop) {
		SwoopFlight();
		return;
	}
	for (int i = 1; i <= 7; ++i) {
		// Seven beats, each ending at i/7 of the width with its first half ending half a beat
		// earlier. i = 1 gives 1/14 and then 2/14 of GameWidth.
		FlapTo(side(GameWidth * (i / 7.0 - 1 / 14.0)), side(GameWidth * i / 7.0));
		// On beats 2, 4 and 6, and again at the exit, the gull sinks by dy/4. That adds dy in all,
		// so it leaves at BaseY + 2·dy.
		if (i % 2 == 0)
			AddKey(false, 0).Y += dy / 4;
	}
	fd = FrameKey(*this, 0).FrameDuration();
	TKey &out = AddKey(false, 10 * fd);
	out.X = side(GameWidth + 80);
	out.Y += dy / 4;
	AddKey(false, 0).Hidden = true;
}

void TSeagullBgAnimation::LandAndFlyOn(double X1, double Y1, double Y1Sit, double X2, double Y2, double Y2Sit,
	double LiftY)
{
	// Glides down onto the first post and settles.
	double fd = FrameKey(*this, 24).FrameDuration();
	TKey &glide = AddKey(false, 7 * fd);
	glide.X = X1;
	glide.Y = Y1;
	fd = FrameKey(*this, 32).FrameDuration();
	AddKey(false, 19 * fd);
	fd = FrameKey(*this, 52).FrameDuration();
	TKey &land = AddKey(false, 2 * fd);
	land.X = X1;
	land.Y = Y1Sit;
	// Sits a while.
	FrameKey(*this, 62);
	// It sits on the first post between 0 and 5 seconds, and on the second between 3 and 7.
	AddKey(false, RandomReal(0, 5)).Frame = 62;
	// Hops to the second post and sits again.
	fd = FrameKey(*this, 61).FrameDuration();
	TKey &hop = AddKey(false, 12 * fd);
	hop.X = X2;
	hop.Y = Y2;
	TKey &sit = AddKey(false, 0);
	sit.Y = Y2Sit;
	sit.Frame = 62;
	AddKey(false, RandomReal(3, 7)).Frame = 62;
	// Takes off.
	fd = FrameKey(*this, 81).FrameDuration();
	TKey &lift = AddKey(false, 14 * fd);
	lift.X = X2;
	lift.Y = LiftY;
	fd = FrameKey(*this, 96).FrameDuration();
	// Nine frames from frame 96, each 2.5 pixels further right: 22.5 pixels in all.
	for (int i = 0; i < 9; ++i)
		AddKey(false, fd).X += 2.5;
	// Flies out to the right.
	for (int i = 1; i <= 6; ++i)
		FlapTo(X2 + (GameWidth - X2) * (i / 6.0 - 1 / 12.0), X2 + (GameWidth - X2) * i / 6.0);
	fd = FrameKey(*this, 0).FrameDuration();
	AddKey(false, 10 * fd).X = GameWidth + 80;
	AddKey(false, 0).Hidden = true;
}

void TSeagullBgAnimation::SwoopFlight()
{
	// The low pass at YForSwooping, then up to (62, 36), on to X 125, and down onto the posts at X
	// 185 and 232.
	TKey &low = FrameKey(*this, 0);
	low.Y = YForSwooping;
	const double fd = low.FrameDuration();
	TKey &a = AddKey(false, 10 * fd);
	a.X = 62;
	a.Y = 36;
	AddKey(false, 10 * fd).X = 125;
	LandAndFlyOn(185, 36, 40, 232, 30, 34, 6);
}

void TSeagullBgAnimation1280X720::SwoopFlight()
{
	// Seven beats at YForSwooping up to X 536, then the posts at X 538 and 586.
	FrameKey(*this, 0).Y = YForSwooping;
	for (int i = 1; i <= 7; ++i)
		FlapTo(536 * (i / 7.0 - 1 / 14.0), 536 * i / 7.0);
	LandAndFlyOn(538, 155, 160, 586, 149, 153, 131);
}

// --- Creation ---

std::unique_ptr<TSimpleBgAnimation> CreateBgAnimation(const std::string &Engine, const std::string &Prefix,
	const TXMLBackgroundAnimationType &Element)
{
	if (Engine == "Simple")
		return std::make_unique<TSimpleBgAnimation>(Prefix, Element);
	if (Engine == "Lightning")
		return std::make_unique<TLightningBgAnimation>(Prefix, Element);
	if (Engine == "Meteor")
		return std::make_unique<TMeteorBgAnimation>(Prefix, Element);
	if (Engine == "Seagull800X600")
		return std::make_unique<TSeagullBgAnimation>(Prefix, Element);
	if (Engine == "Bug800X600")
		return std::make_unique<TBugBgAnimation>(Prefix, Element);
	if (Engine == "Flag")
		return std::make_unique<TFlagBgAnimation>(Prefix, Element);
	if (Engine == "Ship")
		return std::make_unique<TShipBgAnimation>(Prefix, Element);
	if (Engine == "Wave")
		return std::make_unique<TWavesBgAnimation>(Prefix, Element);
	if (Engine == "Bug1280X720")
		return std::make_unique<TBugBgAnimation1280X720>(Prefix, Element);
	if (Engine == "Seagull1280X720")
		return std::make_unique<TSeagullBgAnimation1280X720>(Prefix, Element);
	if (Engine == "Flower")
		return std::make_unique<TFlowerBgAnimation>(Prefix, Element);
	if (Engine == "Gik")
		return std::make_unique<TGikBgAnimation>(Prefix, Element);
	if (Engine == "Gik1280X720")
		return std::make_unique<TGikBgAnimation1280X720>(Prefix, Element);
	// Reached only by a name none of the comparisons above matched.
	RaiseGameError("Unknown background animation engine: " + Engine);
}

std::vector<std::unique_ptr<TSimpleBgAnimation>> CreateBgAnimations(int Level, const TXMLLevelType &Node)
{
	const std::string prefix = "levels/" + TwoDigits(Level) + "/";
	std::vector<std::unique_ptr<TSimpleBgAnimation>> result;
	for (TXMLBackgroundAnimationType &element : Node.BackgroundAnimation()) {
		// An element without Engine gets the simple kind.
		const std::string engine = element.GetAttribute("Engine").value_or("Simple");
		result.push_back(CreateBgAnimation(engine, prefix, element));
	}
	return result;
}

// --- The set the game screen draws ---

namespace {

bool IsGik(const TSimpleBgAnimation &A)
{
	// The two gik kinds both derive directly from TSimpleBgAnimation, so each needs its own test.
	return dynamic_cast<const TGikBgAnimation *>(&A) != nullptr
		|| dynamic_cast<const TGikBgAnimation1280X720 *>(&A) != nullptr;
}

bool IsSeagull(const TSimpleBgAnimation &A)
{
	// The 1280 x 720 kind derives from the 800 x 600 one.
	return dynamic_cast<const TSeagullBgAnimation *>(&A) != nullptr;
}

bool IsButterfly(const TSimpleBgAnimation &A)
{
	// Butterflies are recognised by Src alone, whatever their engine.
	return A.SourceName == "butterfly";
}

} // namespace

TBgAnimations::TBgAnimations(IGameScreen &Screen)
	: BgAnimations(CreateBgAnimations(Screen.GetLevel(), Screen.GetLevelNode())), Folder(Screen.GetLevelFolder())
{
	// The panel positions are always read. The stone and post positions are read only when a gik
	// or seagull is present; otherwise they stay 0 and are never drawn.
	LifeBackX = ConfigInteger("GameScreenLifeX");
	LifeBackY = ConfigInteger("GameScreenLifeY");
	TimeBackX = ConfigInteger("GameScreenTimeX");
	TimeBackY = ConfigInteger("GameScreenTimeY");
	for (const std::unique_ptr<TSimpleBgAnimation> &a : BgAnimations) {
		if (IsGik(*a)) {
			StoneX = ConfigInteger("GameStoneX");
			StoneY = ConfigInteger("GameStoneY");
		}
		if (IsSeagull(*a)) {
			LeftBilletX = ConfigInteger("GameLeftBilletX");
			LeftBilletY = ConfigInteger("GameLeftBilletY");
			RightBilletX = ConfigInteger("GameRightBilletX");
			RightBilletY = ConfigInteger("GameRightBilletY");
		}
	}
}

void TBgAnimations::DrawProp(const std::string &Suffix, double X, double Y) const
{
	if (SpritePool == nullptr)
		return;
	// Each prop is frame 0 of the level's own picture Folder + Suffix.
	DrawSpriteAt(SpritePool->GetSequence(Folder + Suffix).Frame(0), X, Y);
}

void TBgAnimations::DrawBehindTimeBar()
{
	for (const std::unique_ptr<TSimpleBgAnimation> &a : BgAnimations) {
		if (IsButterfly(*a))
			continue;
		a->Render();
		// Each prop is drawn right after its animation, so that the animation passes behind it. A
		// seagull also redraws the life and time panels over itself.
		if (IsGik(*a))
			DrawProp("stone", StoneX, StoneY);
		if (IsSeagull(*a)) {
			DrawProp("leftbillet", LeftBilletX, LeftBilletY);
			DrawProp("rightbillet", RightBilletX, RightBilletY);
			DrawProp("back_life", LifeBackX, LifeBackY);
			DrawProp("back_time", TimeBackX, TimeBackY);
		}
	}
}

void TBgAnimations::DrawInFrontOfTimeBar()
{
	// The second pass draws only the butterflies, which DrawBehindTimeBar skipped.
	for (const std::unique_ptr<TSimpleBgAnimation> &a : BgAnimations)
		if (IsButterfly(*a))
			a->Render();
}

void TBgAnimations::SetPaused(bool Value)
{
	// A paused object stops counting its period clock, so no trigger is appended while paused.
	for (const std::unique_ptr<TSimpleBgAnimation> &a : BgAnimations)
		a->SetPaused(Value);
}

void InstallBackgroundAnimations()
{
	// The maker builds a fresh set from the screen's level each time the screen calls it.
	BackgroundAnimationsMaker = [](IGameScreen &Screen) -> std::unique_ptr<IBackgroundAnimations> {
		return std::make_unique<TBgAnimations>(Screen);
	};
}

} // namespace vantero
