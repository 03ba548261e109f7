#pragma once
// The time bar: a vertical bar of liquid on the left of the game screen. It fills when a sublevel
// begins, runs down over the sublevel's "TimeLimit" while the player works, and drains at the end,
// turning what is left into points after a win. Bubbles rise in the liquid; leaves hang in front.

#include "play/ITimeBar.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantero {

class IGameScreen;
class IManager;
class TSequence;

// One bubble rising in the liquid.
struct TTimeBarBubble {
	bool Active = false;
	// Fill units: 0 at the bottom of the bar, 1 at the top.
	double Height = 0;
	// Fill units per second.
	double Speed = 0;
	// Pixels to the side, and the phase of the sideways wobble (radians).
	double Offset = 0;
	double Phase = 0;
	// 1 to 3: the picture "stuff/bubble01" .. "stuff/bubble03".
	int Size = 1;
};

class TTimeBar : public ITimeBar {
public:
	// Height and width of the liquid's pictures, pixels.
	static constexpr int BarHeight = 329;
	static constexpr int BarWidth = 43;

	// Empty, not paused.
	TTimeBar(IGameScreen &Screen, IManager &Manager);

	// --- ITimeBar ---
	bool IsPaused() override { return Paused; }
	void SetPaused(bool Value) override { Paused = Value; }
	uint8_t GetState() override { return State; }
	// Running and below "TimebarScaryRest".
	bool IsScary() override;
	// Empty -> filling ("TTimeBar.Fill failed" in any other state); the countdown runs again.
	void Fill() override;
	// Full -> running, the time tip, running out or drained -> empty; then the liquid, bubbles, leaves.
	void Draw() override;
	// Fills, counts down or drains by the frame time (points while draining after a win); moves the bubbles.
	void Update() override;
	// The countdown stops until the next Fill or Drain.
	void Freeze() override { Frozen = true; }
	// Nothing when empty; else drains, turning the rest into points when AwardPoints.
	void Drain(bool AwardPoints) override;
	// A tenth of the bar is left.
	void SetAlmostEmpty() override { FillLevel = 0.1; }
	// The points the drain in progress is still to turn the rest of the bar into (0 when none).
	double PointsToCome() const;

public:
	// 0 empty, 1 full.
	double FillLevel = 0;
	bool Paused = false;
	uint8_t State = tbEmpty;
	bool Frozen = false;
	std::array<TTimeBarBubble, 10> Bubbles{};
	// Seconds until the next bubble may start.
	double NextBubble = 0;
	// The drain in progress turns the rest into points.
	bool AwardPoints = false;

private:
	// Starts the first inactive bubble, if any.
	void StartBubble();
	// The pictures for the current level folder, found again when the pool changes.
	void FindPictures();
	// Draws rows Top..329 of a liquid picture standing on the bar's base line.
	static void DrawPart(TSequence *Picture, int Top);

	// Given at creation (held).
	IGameScreen &Screen;
	IManager &Manager;

	// Pictures found in the sprite pool (not owned; null when missing) and what they were found for.
	TSequence *Liquid = nullptr;
	TSequence *Leaves = nullptr;
	std::array<TSequence *, 3> BubblePictures{};
	std::string PicturesFolder;
	uint64_t PicturesGeneration = 0;
};

} // namespace vantero
