#include "scenery/UHistorian.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"

namespace vantero {

THistorian::THistorian()
{
	TKey &key = AddKey(false, 0);
	key.X = ConfigReal("MapHistorianX");
	key.Y = ConfigReal("MapHistorianY");
	key.FrameRate = 10;
	NextGesture();
}

void THistorian::NextGesture()
{
	const int picture = Gestures[static_cast<size_t>(RandomInt(static_cast<int>(Gestures.size())))];
	TKey &key = AddKey(false, 0);
	key.SetSprite("characters/master" + TwoDigits(picture));
	// After the sprite: SetSprite resets the mirroring.
	key.Mirror = true;
	// A picture missing from the pool stands for a second instead of playing no frames.
	if (key.FrameCount > 0)
		PlaySequence(false);
	else
		Hold(1);
}

void THistorian::Update()
{
	if (IsFinished())
		NextGesture();
	Render();
}

} // namespace vantero
