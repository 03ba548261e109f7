#pragma once
// A sparkle that flashes at a fixed place after random pauses; the places of each screen are the
// Blink elements of the game data.

#include "scene/UGWidget.h"

#include <string>

namespace vantero {

class TBlink : public TGWidget {
public:
	// A sparkle centred on (X, Y) in game-area pixels; its first render starts a cycle.
	TBlink(double X, double Y);
	std::string GetTypeName() const override { return "TBlink"; }
	// When the timeline has ended: a random wait ("BlinkMinTime".."BlinkMaxTime"), then one sparkle.
	void BeforeRender() override;

public:
	// Centre of the sparkle.
	double PosX = 0;
	double PosY = 0;
};

// Adds one TBlink to Screen for every Blink element whose Place equals Place, in document order.
void AddBlinks(TGWidget &Screen, const std::string &Place);

} // namespace vantero
