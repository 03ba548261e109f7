#pragma once
// The small scripted scenes of a level's backdrop: a flag raised and lowered, waves that swell and
// fade, a ship that sails off, lightning, meteors, a flower that opens, the creature behind the
// stone, a bug that crawls away, seagulls that cross the sky and now and then land on a post. Each
// BackgroundAnimation element of the level becomes one object that either loops its sequence for
// ever or, at random intervals, appends a short choreography of keys to its own timeline.
// The kinds whose names end in 1280X720 fly and crawl on paths of the 1280 x 720 layout; the seagull,
// bug and gik kinds without it on paths of the 800 x 600 layout.

#include "play/UGameScreen.h"
#include "scene/UAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace vantero {

class TXMLBackgroundAnimationType;
class TXMLLevelType;

// An animation object of the backdrop (adds nothing to TAnimation).
class TBgAnimation : public TAnimation {};

// Loops its sequence, or shows it once per trigger (and cycles Delay seconds more).
class TSimpleBgAnimation : public TBgAnimation {
public:
	// From the element: its sprite Prefix + Src at (X, Y), Alpha, Mask, FPS, Delay, RandomMirror and,
	// when MinPeriod is present, hidden until the first of its triggers. Throws on missing attributes.
	TSimpleBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element);

	// Counts the period clock down; when it runs out, draws the next interval and triggers.
	void BeforeRender() override;
	// Appends this kind's choreography to the timeline.
	virtual void Trigger();

public:
	// Home position: the element's X and Y.
	double HomeX = 0;
	double HomeY = 0;
	// The element's Src, without the level prefix ("butterfly" flies in front of the time bar).
	std::string SourceName;
	// The random interval between triggers, and the seconds left until the next (-1: never triggers).
	double MinPeriod = 0;
	double MaxPeriod = 0;
	double PeriodClock = -1;
	// A trigger may mirror the picture.
	bool RandomMirror = false;
	// Seconds the sequence keeps cycling after one pass (0: none).
	double Delay = 0;
};

// Lightning: a periodic simple animation.
class TLightningBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// A meteor: one pass at its origin moved by a random amount within +-DX, +-DY.
class TMeteorBgAnimation : public TSimpleBgAnimation {
public:
	// Also reads DX and DY; the origin is the home position.
	TMeteorBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element);
	void Trigger() override;

	double OriginX = 0;
	double OriginY = 0;
	double DX = 0;
	double DY = 0;
};

// A seagull on the 800 x 600 layout: crosses the sky either way; flying right it may swoop and sit on
// the two posts before it flies on.
class TSeagullBgAnimation : public TSimpleBgAnimation {
public:
	// Also reads DY and YForSwooping; the base height is the home height.
	TSeagullBgAnimation(const std::string &Prefix, const TXMLBackgroundAnimationType &Element);
	void Trigger() override;

	double BaseY = 0;
	double YForSwooping = 0;
	double DY = 0;

protected:
	// The flight that lands on the posts, after the gull has entered the picture.
	virtual void SwoopFlight();
	// Frame 24 to the first post at (X1, Y1), sits, hops to the second (X2, Y2), sits, takes off and
	// flies out to the right; LiftY is where it rises to from the second post.
	void LandAndFlyOn(double X1, double Y1, double Y1Sit, double X2, double Y2, double Y2Sit, double LiftY);
	// Frame 0 for ten frames to X1, then a glide (frame 10, twelve frames) or another beat to X2.
	void FlapTo(double X1, double X2);
};

// The seagull on the 1280 x 720 layout (its posts lie elsewhere).
class TSeagullBgAnimation1280X720 : public TSeagullBgAnimation {
public:
	using TSeagullBgAnimation::TSeagullBgAnimation;

protected:
	void SwoopFlight() override;
};

// A bug on the 800 x 600 layout: crawls right, up, then away up-left.
class TBugBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// The bug on the 1280 x 720 layout.
class TBugBgAnimation1280X720 : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// A flag: raised, flutters, lowered.
class TFlagBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// A ship: plays once, then drifts 50 pixels left while it fades out.
class TShipBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// Waves: fade in over 1.5 s and out over 1.5 s while the frames run on.
class TWavesBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// A flower: opens, stays open 5 s, plays on and stays visible.
class TFlowerBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// The creature behind the stone on the 800 x 600 layout: creeps out, looks, walks off behind the stone.
class TGikBgAnimation : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// The creature behind the stone on the 1280 x 720 layout.
class TGikBgAnimation1280X720 : public TSimpleBgAnimation {
public:
	using TSimpleBgAnimation::TSimpleBgAnimation;
	void Trigger() override;
};

// The object of the engine named Engine (exact, case-sensitive; "Simple" when the element has none);
// "Unknown background animation engine: " + Engine for any other name.
std::unique_ptr<TSimpleBgAnimation> CreateBgAnimation(const std::string &Engine, const std::string &Prefix,
	const TXMLBackgroundAnimationType &Element);

// One object per BackgroundAnimation element of monument Level's node, in document order.
std::vector<std::unique_ptr<TSimpleBgAnimation>> CreateBgAnimations(int Level, const TXMLLevelType &Node);

// The game screen's background animations: drawn behind the time bar with the props they pass
// behind (the stone, the posts and again the time and life panels), the butterflies in front of it.
class TBgAnimations : public IBackgroundAnimations {
public:
	// The animations of the screen's level; reads the prop positions of the layout.
	explicit TBgAnimations(IGameScreen &Screen);
	TBgAnimations(const TBgAnimations &) = delete;
	TBgAnimations &operator=(const TBgAnimations &) = delete;

	void DrawBehindTimeBar() override;
	void DrawInFrontOfTimeBar() override;
	void SetPaused(bool Value) override;

	// The objects, in the order of the elements.
	const std::vector<std::unique_ptr<TSimpleBgAnimation>> &Items() const { return BgAnimations; }

private:
	// Frame 0 of the level picture Suffix at (X, Y).
	void DrawProp(const std::string &Suffix, double X, double Y) const;

	// The objects, in the order of the elements.
	std::vector<std::unique_ptr<TSimpleBgAnimation>> BgAnimations;
	// The level folder and the places of the props and panels (game-area pixels).
	std::string Folder;
	int StoneX = 0, StoneY = 0, LeftBilletX = 0, LeftBilletY = 0, RightBilletX = 0, RightBilletY = 0;
	int LifeBackX = 0, LifeBackY = 0, TimeBackX = 0, TimeBackY = 0;
};

// Makes the game screen create its background animations (sets BackgroundAnimationsMaker).
void InstallBackgroundAnimations();

} // namespace vantero
