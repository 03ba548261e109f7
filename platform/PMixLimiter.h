#pragma once
// The last stage of the mix: a look-ahead peak limiter on the summed float output. Below its
// ceiling it passes the signal through unchanged (only delayed by the look-ahead); a pile-up of
// sounds above it is turned down smoothly, both channels alike, so that no sample reaches it.

#include <cstddef>
#include <vector>

namespace vantero::platform {

class TMixLimiter {
public:
	// ceiling: the largest magnitude let out (of full scale 1.0); lookahead and release in frames.
	TMixLimiter(int channels, float ceiling, size_t lookahead, size_t release);
	TMixLimiter(const TMixLimiter &) = delete;
	TMixLimiter &operator=(const TMixLimiter &) = delete;

	// Limits frames of interleaved samples in place; the output lags the input by Delay() frames.
	void Process(float *samples, size_t frames);
	// Frames by which the output lags the input.
	size_t Delay() const { return Lookahead; }
	// The gain applied to the last frame let out (1 when nothing is being turned down).
	float Gain() const { return LastGain; }

private:
	// The gain that brings one frame's peak under the ceiling.
	float Required(const float *frame) const;
	// Adds the newest frame's required gain to the window; the smallest over the window.
	float WindowMinimum(float required);

	// Settings.
	int Channels;
	float Ceiling;
	size_t Lookahead;
	float ReleaseStep;
	// The delayed samples (Lookahead frames).
	std::vector<float> Delayed;
	size_t Position = 0;
	// The window's rising minima (gain and frame), a ring of Lookahead + 2 entries from MinFirst.
	std::vector<float> MinGain;
	std::vector<size_t> MinFrame;
	size_t MinFirst = 0, MinCount = 0;
	// The envelope, and the running box average over the look-ahead that turns its steps into ramps.
	float Envelope = 1.0f;
	std::vector<float> History;
	double HistorySum = 0;
	float LastGain = 1.0f;
};

} // namespace vantero::platform
