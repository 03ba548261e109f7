#include "scene/UBlink.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"

#include <memory>

namespace vantero {

TBlink::TBlink(double X, double Y) : PosX(X), PosY(Y) {}

void TBlink::BeforeRender()
{
	// Without game data (tools, tests) the sparkle stays dark.
	if (IsFinished() && Config != nullptr) {
		ClearKeys();
		// The wait bounds are read on every cycle; nothing is drawn while waiting.
		AddKey(false, RandomReal(ConfigReal("BlinkMinTime"), ConfigReal("BlinkMaxTime")));
		TKey &sparkle = AddKey(false, 0);
		sparkle.DrawMode = 2;
		sparkle.FrameRate = 15;
		sparkle.X = PosX;
		sparkle.Y = PosY;
		sparkle.SetSprite(RandomBoolean() ? "stuff/meblink01" : "stuff/meblink02");
		sparkle.Align = 5;
		PlaySequence(false);
	}
	TGWidget::BeforeRender();
}

void AddBlinks(TGWidget &Screen, const std::string &Place)
{
	if (Config == nullptr)
		return;
	for (TXMLBlinkType &blink : Config->Blink()) {
		if (blink.Place() == Place)
			Screen.AddChild<TBlink>(blink.X(), blink.Y());
	}
}

} // namespace vantero
