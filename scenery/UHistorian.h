#pragma once
// The historian who stands on the map and gestures: one gesture after another, picked at random
// with the weights of his gesture table, drawn mirrored at ("MapHistorianX", "MapHistorianY").

#include "scene/UAnimation.h"

#include <array>

namespace vantero {

class THistorian : public TAnimation {
public:
	// Stands at ("MapHistorianX", "MapHistorianY") at 10 frames a second and starts a gesture.
	THistorian();

	// Starts the next gesture when the current one has finished, then draws the historian.
	void Update();
	// Plays one gesture, "characters/master" plus the two-digit picture number, once.
	void NextGesture();

	// The gesture pictures drawn from (an even pick among ten entries weighs 4 three times as 3).
	static constexpr std::array<int, 10> Gestures = {1, 1, 2, 2, 3, 4, 4, 4, 5, 5};
};

} // namespace vantero
