#include "platform/PMixLimiter.h"

#include <algorithm>
#include <cmath>

namespace vantero::platform {

// Every frame's required gain stays in the window for Lookahead frames after it arrived; the
// envelope never rises above the window's minimum, and the gain let out is the envelope averaged
// over the last Lookahead frames. So when a frame leaves the delay line, each of the values averaged
// for it was already at or below what it needs: the gain falls in a ramp and never too late.

TMixLimiter::TMixLimiter(int channels, float ceiling, size_t lookahead, size_t release)
	: Channels(std::max(channels, 1)), Ceiling(ceiling), Lookahead(std::max<size_t>(lookahead, 1)),
	  ReleaseStep(static_cast<float>(1.0 - std::exp(-1.0 / static_cast<double>(std::max<size_t>(release, 1))))),
	  Delayed(Lookahead * static_cast<size_t>(Channels), 0.0f), MinGain(Lookahead + 2, 1.0f), MinFrame(Lookahead + 2, 0),
	  History(Lookahead, 1.0f), HistorySum(static_cast<double>(Lookahead))
{
}

float TMixLimiter::Required(const float *frame) const
{
	float peak = 0;
	for (int c = 0; c < Channels; ++c)
		peak = std::max(peak, std::abs(frame[c]));
	return peak > Ceiling ? Ceiling / peak : 1.0f;
}

float TMixLimiter::WindowMinimum(float required)
{
	const size_t ring = MinGain.size();
	// Entries no smaller than the new one can never be the minimum again.
	while (MinCount > 0 && MinGain[(MinFirst + MinCount - 1) % ring] >= required)
		--MinCount;
	MinGain[(MinFirst + MinCount) % ring] = required;
	MinFrame[(MinFirst + MinCount) % ring] = Position;
	++MinCount;
	// The window holds the newest frame and the Lookahead frames before it.
	while (MinFrame[MinFirst] + Lookahead < Position) {
		MinFirst = (MinFirst + 1) % ring;
		--MinCount;
	}
	return MinGain[MinFirst];
}

void TMixLimiter::Process(float *samples, size_t frames)
{
	const auto channels = static_cast<size_t>(Channels);
	for (size_t f = 0; f < frames; ++f) {
		float *frame = samples + f * channels;
		const float minimum = WindowMinimum(Required(frame));
		Envelope = minimum < Envelope ? minimum : Envelope + (minimum - Envelope) * ReleaseStep;
		// The last millionth of the way back is not waited for: then the signal passes untouched again.
		if (Envelope > 0.999999f && minimum >= 1.0f)
			Envelope = 1.0f;

		const size_t slot = Position % Lookahead;
		HistorySum += Envelope - History[slot];
		History[slot] = Envelope;
		const float gain = std::min(1.0f, static_cast<float>(HistorySum / static_cast<double>(Lookahead)));
		LastGain = gain;

		float *delayed = Delayed.data() + slot * channels;
		for (size_t c = 0; c < channels; ++c) {
			const float out = gain >= 1.0f ? delayed[c] : std::clamp(delayed[c] * gain, -Ceiling, Ceiling);
			delayed[c] = frame[c];
			frame[c] = out;
		}
		++Position;
		// The running sum drifts with rounding: start it afresh now and then.
		if (Position % 65536 == 0) {
			HistorySum = 0;
			for (const float h : History)
				HistorySum += h;
		}
	}
}

} // namespace vantero::platform
