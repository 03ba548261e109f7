#pragma once
// The time bar as the game screen sees it: the clock of a sublevel, a bar of liquid that fills,
// runs down during play and drains at the end.

#include <cstdint>

namespace vantero {

// The states of the time bar.
enum TTimeBarState : uint8_t {
	tbFilling = 0,
	tbRunning = 1,
	tbDraining = 2,
	tbEmpty = 3,
};

class ITimeBar {
public:
	ITimeBar() = default;
	virtual ~ITimeBar() = default;
	ITimeBar(const ITimeBar &) = delete;
	ITimeBar &operator=(const ITimeBar &) = delete;

	// 0: whether the bar is paused.
	virtual bool IsPaused() = 0;
	// 1: pauses or resumes the bar.
	virtual void SetPaused(bool Value) = 0;
	// 2: the state (TTimeBarState).
	virtual uint8_t GetState() = 0;
	// 3: running and below the scary rest.
	virtual bool IsScary() = 0;
	// 4: starts filling; only from tbEmpty.
	virtual void Fill() = 0;
	// 5: state changes at the limits, then draws the bar.
	virtual void Draw() = 0;
	// 6: advances the bar by the frame time.
	virtual void Update() = 0;
	// 7: stops the countdown until the next Fill or Drain.
	virtual void Freeze() = 0;
	// 8: empties the bar at the end of a sublevel, turning the rest into points when asked.
	virtual void Drain(bool AwardPoints) = 0;
	// 9: leaves a tenth of the bar (a developer key).
	virtual void SetAlmostEmpty() = 0;
};

} // namespace vantero
