/*
 * Places the foreman at the level's SupervisorX and SupervisorY with a half-transparent shadow
 * offset 17 right and 51 down, and keeps him gesturing. Each Draw starts a new random gesture once
 * the last has finished, then renders the shadow before the foreman so he stands on it. Pausing
 * him pauses the shadow too.
 */
#include "play/USupervisor.h"

#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UUtils.h"
#include "play/IGameScreen.h"

namespace vantero {

namespace {

// The gestures "characters/prorab01" .. "05", weighted by how often each appears here.
constexpr int GestureTable[] = {1, 1, 1, 1, 2, 2, 3, 4, 5, 5};

} // namespace

TSupervisor::TSupervisor(IGameScreen &Screen) : Shadow(std::make_unique<TAnimation>())
{
	TXMLLevelType &level = Screen.GetLevelNode();
	const double x = AttributeReal(level, "SupervisorX");
	const double y = AttributeReal(level, "SupervisorY");
	TKey &first = LastKey();
	first.X = x;
	first.Y = y;
	first.FrameRate = 10;
	Gesture();
	TKey &shadow = Shadow->LastKey();
	shadow.SetSprite("characters/shadow");
	shadow.Alpha = 128;
	shadow.X = x + 17;
	shadow.Y = y + 51;
}

TSupervisor::~TSupervisor() = default;

void TSupervisor::Gesture()
{
	// Of the table's ten entries, gesture 1 holds four, 2 and 5 two each, and 3 and 4 one each.
	const int number = VideoMemoryLow ? 1 : GestureTable[RandomInt(10)];
	TKey &k = AddKey(false, 0);
	k.SetSprite("characters/prorab" + TwoDigits(number));
	if (k.FrameCount > 0)
		PlaySequence(false);
}

void TSupervisor::Draw()
{
	if (IsFinished())
		Gesture();
	Shadow->Render();
	Render();
}

void TSupervisor::SetPaused(bool Value)
{
	TAnimation::SetPaused(Value);
	Shadow->SetPaused(Value);
}

} // namespace vantero
