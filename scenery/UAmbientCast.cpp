/*
 * Installs the makers the game screen calls for each attempt's cast and for its message roll, and
 * holds the helpers the cast's figures share. A figure's burst takes two steps: BurstDue counts an
 * armed timer down once per frame and fires in one frame only, then BurstFigure leaves the figure
 * standing, hides it and clears its shadows. After that the hidden current key makes DrawShadow
 * skip the figure.
 */
#include "scenery/UAmbientCast.h"

#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"
#include "scene/UAnimation.h"
#include "scenery/UAmbulance.h"
#include "scenery/UCrazyMan.h"
#include "scenery/UGirl.h"
#include "scenery/UHawker.h"
#include "scenery/UMessageRoll.h"

namespace vantero {

void InstallScenery()
{
	AmbientCastMaker = MakeAmbientCast;
	MessageRollMaker = MakeMessageRoll;
}

TAmbientCast MakeAmbientCast(IGameScreen &Screen)
{
	TAmbientCast cast;
	cast.Hawker = std::make_unique<THawker>(Screen);
	cast.Girl = std::make_unique<TGirl>(Screen);
	cast.CrazyMan = std::make_unique<TCrazyMan>(Screen);
	cast.Ambulance = std::make_unique<TAmbulance>(Screen);
	return cast;
}

std::unique_ptr<IMessageRoll> MakeMessageRoll(IGameScreen &)
{
	return std::make_unique<TMessageRoll>();
}

double WalkingLine(IGameScreen &Screen)
{
	// The integer attribute of the level node, widened to double.
	return AttributeInteger(Screen.GetLevelNode(), "WorkerInitialY");
}

std::unique_ptr<TAnimation> MakeShadow()
{
	auto shadow = std::make_unique<TAnimation>();
	// Sets up the key LastKey returns instead of adding one, so the shadow keeps a single key.
	TKey &key = shadow->LastKey();
	key.SetSprite("characters/shadow");
	key.Alpha = 128;
	key.Align = 5;
	return shadow;
}

void DrawShadow(TAnimation &Figure, TAnimation &Shadow, double DX, double DY)
{
	const TKey &current = Figure.GetCurrent();
	if (current.Hidden || current.Sequence == nullptr || current.FrameCount <= 0)
		return;
	// The shadow's one key follows the figure (no key piles up frame after frame).
	TKey &key = Shadow.LastKey();
	key.X = current.X + DX;
	key.Y = current.Y + DY;
	key.Alpha = 128;
	key.Align = 5;
	Shadow.Render();
}

bool BurstDue(bool &Armed, double &Timer)
{
	if (!Armed)
		return false;
	SubFrameTime(Timer);
	if (Timer >= 0)
		return false;
	// Disarming here makes later calls return false at once, so the burst fires only once.
	Armed = false;
	return true;
}

void BurstFigure(IGameScreen &Screen, TAnimation &Figure, std::initializer_list<TAnimation *> Shadows)
{
	const TKey &current = Figure.GetCurrent();
	// A figure that shows nothing now (not come yet, gone) leaves no particles behind.
	if (!current.Hidden && current.Sequence != nullptr && current.FrameCount > 0)
		Screen.WorkerExplode(Figure);
	// The figure stops at its current key; the hidden key added after it makes it vanish there.
	Figure.ResetToCurrent();
	for (TAnimation *shadow : Shadows)
		if (shadow != nullptr)
			shadow->ClearKeys();
	Figure.AddKey(false, 0).Hidden = true;
}

void PlayOnce(TAnimation &Figure)
{
	// A key without frames has nothing to play; holding it one second still lets the timeline come
	// to an end.
	if (Figure.LastKey().FrameCount > 0)
		Figure.PlaySequence(false);
	else
		Figure.Hold(1);
}

void ShowSprite(TAnimation &Figure, const std::string &Sprite)
{
	TKey &key = Figure.AddKey(false, 0);
	key.SetSprite(Sprite);
	key.Frame = 0;
}

} // namespace vantero
