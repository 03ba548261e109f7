#pragma once
// A full-window fade to or from black: plain (the window darkens or clears evenly) or an iris
// (a soft, wavy hole that closes on or opens from a point). Rendered like any animation object;
// its AfterRender advances the fade and draws it over the whole back buffer.

#include "scene/UGWidget.h"

#include <cstdint>
#include <optional>

namespace vantero {

// Fade kinds (TFader::Kind).
constexpr uint8_t FK_None = 0;
constexpr uint8_t FK_Iris = 1;
constexpr uint8_t FK_Plain = 2;

class TFader : public TGWidget {
public:
	// Idle: kind none, done.
	TFader() = default;
	std::string GetTypeName() const override { return "TFader"; }

	// Starts a fade unless one is running; Center (game-area pixels) is the iris centre.
	void Start(bool fadeIn, std::optional<TGPoint> center, double duration, uint8_t kind, double holdTime);
	// Whether no fade is running (also true once the fade and its hold time have passed).
	bool IsDone() const { return Done; }
	// Kind none, done: nothing is drawn.
	void Reset();
	// Advances the fade and draws its current state.
	void AfterRender() override;

public:
	// 0 none, 1 iris, 2 plain.
	uint8_t Kind = FK_None;
	// True when no fade is running.
	bool Done = true;
	// From black to clear (true) or from clear to black.
	bool FadeIn = false;
	// Length of the fade and how long its final state lasts before Done, seconds.
	double Duration = 0;
	double HoldTime = 0;
	// Iris centre in window pixels.
	int CenterX = 0;
	int CenterY = 0;
	// Seconds since Start.
	double Elapsed = 0;

private:
	// Elapsed / Duration (1 for a fade without length).
	double Progress() const;
	// Draws the plain fade (one black rectangle).
	void DrawPlain();
	// Draws the iris as 10 x 10 cells whose corner alphas shape the hole.
	void DrawIris();
};

} // namespace vantero
