/*
 * Runs one fade at a time. Start arms it only once the previous fade is done. Each AfterRender
 * adds the frame time to Elapsed and marks the fade done after Duration plus HoldTime, then draws
 * the chosen kind. The plain kind fills the device with one black rectangle whose alpha follows
 * Elapsed over Duration. The iris kind covers the window with 10-pixel cells whose corner alphas
 * rise with distance from the centre. Without a render device, time still advances but nothing is
 * drawn.
 */
#include "scene/UFader.h"

#include "config/UUtils.h"
#include "render/UD3DDevice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantero {

namespace {

// Black with the given alpha (0..255).
uint32_t Black(int alpha)
{
	// Alpha goes in the top byte and the colour bytes stay zero, e.g. alpha 128 gives 0x80000000.
	return static_cast<uint32_t>(alpha) << 24;
}

} // namespace

void TFader::Start(bool fadeIn, std::optional<TGPoint> center, double duration, uint8_t kind, double holdTime)
{
	// A running fade is neither restarted nor changed; Reset sets Done so a new fade can start.
	if (!Done)
		return;
	Kind = kind;
	// Without a centre the previous iris centre is kept.
	if (center) {
		CenterX = center->X + GameOffsetX;
		CenterY = center->Y + GameOffsetY;
	}
	Duration = duration;
	HoldTime = holdTime;
	FadeIn = fadeIn;
	Elapsed = 0;
	Done = false;
}

void TFader::Reset()
{
	Kind = FK_None;
	Done = true;
}

void TFader::AfterRender()
{
	TGWidget::AfterRender();
	// Done does not stop drawing: the final state stays on screen until Reset sets the kind to
	// none.
	AddFrameTime(Elapsed);
	if (Elapsed > Duration + HoldTime)
		Done = true;
	if (RenderDevice == nullptr)
		return;
	if (Kind == FK_Plain)
		DrawPlain();
	else if (Kind == FK_Iris)
		DrawIris();
}

double TFader::Progress() const
{
	// A fade without length is complete at once (no division by zero).
	return Duration > 0 ? Elapsed / Duration : 1.0;
}

void TFader::DrawPlain()
{
	// Example: Duration 2 and Elapsed 1 give 127.5, which rounds half-even to 128; a fade-in then
	// uses 127.
	int alpha = Duration > 0 ? RoundHalfEven(std::min(Elapsed * 255.0 / Duration, 255.0)) : 255;
	if (FadeIn)
		alpha = 255 - alpha;
	// A fade-in that has come through leaves the picture as it is: nothing to blend.
	if (alpha == 0)
		return;
	const uint32_t colour = Black(alpha);
	RenderDevice->FillRect(TRect{0, 0, RenderDevice->Width, RenderDevice->Height}, {colour, colour, colour, colour});
}

void TFader::DrawIris()
{
	const double h = 0.5 * RenderDevice->Width;
	// h is half the window width. A fade-out shrinks r from h to 0, clamped once Progress passes
	// 1, and a fade-in grows it from 0 to h.
	double r = std::max((1.0 - Progress()) * h, 0.0);
	if (FadeIn)
		r = h - r;
	if (r >= h - 1)
		return;
	const auto cornerColour = [this, r](int px, int py) {
		// A closed hole is solid black everywhere.
		if (r <= 0.01)
			return Black(255);
		const int dx = px - CenterX;
		const int dy = py - CenterY;
		const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
		const double theta = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
		// The edge wobbles in five lobes that move with time, between r + 50 and r + 70 pixels.
		// Alpha rises linearly up to it, e.g. d 30 with edge 60 gives 128.
		const double edge = std::fabs(std::sin(5.0 * theta + 20.0 * Elapsed)) * 20.0 + r + 50.0;
		return Black(d >= edge ? 255 : RoundHalfEven(d / edge * 255.0));
	};
	const int columns = RenderDevice->Width / 10;
	const int rows = RenderDevice->Height / 10;
	// The inclusive bounds add a row and a column of cells, so the right and bottom strips are
	// covered even when the size is not a multiple of 10.
	for (int i = 0; i <= columns; ++i) {
		for (int j = 0; j <= rows; ++j) {
			const int left = 10 * i;
			const int top = 10 * j;
			const int right = left + 10;
			const int bottom = top + 10;
			RenderDevice->FillRect(TRect{left, top, right, bottom},
				{cornerColour(left, top), cornerColour(right, top), cornerColour(right, bottom),
					cornerColour(left, bottom)});
		}
	}
}

} // namespace vantero
