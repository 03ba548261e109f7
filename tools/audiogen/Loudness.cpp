/*
 * Measures loudness the BS.1770 way and supplies a high-pass for the mastering step. Each channel
 * goes through a high-shelf and then a high-pass biquad, is squared, and is summed over at most
 * two channels into a running total that is cut into overlapping 400 ms blocks. The block powers
 * feed both the gated integrated figure and the loudest-block figure. Peaks are measured
 * separately, the true peak by four-times sinc interpolation between samples.
 */
#include "tools/audiogen/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantero::audiogen {

namespace {

// One biquad section (direct form I), coefficients normalised by a0.
class TBiquad {
public:
	// Dividing every coefficient by a0 leaves Step with no division and an implied leading
	// coefficient of 1.
	TBiquad(double b0, double b1, double b2, double a0, double a1, double a2)
		: B0(b0 / a0), B1(b1 / a0), B2(b2 / a0), A1(a1 / a0), A2(a2 / a0)
	{
	}
	// Direct form I: the state holds the last two inputs and outputs, starting at zero, so one
	// instance must see one channel's samples in order and nothing else.
	double Step(double x)
	{
		const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
		X2 = X1;
		X1 = x;
		Y2 = Y1;
		Y1 = y;
		return y;
	}

private:
	double B0, B1, B2, A1, A2;
	double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// The K-weighting's two stages for the rate, derived from their analogue prototypes: the head's high
// shelf (+4 dB above about 1.7 kHz) and the high-pass around 38 Hz.
TBiquad Shelf(int rate)
{
	const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
	// k is the bilinear transform's prewarped frequency, so a filter built for one rate is wrong
	// at any other.
	const double k = std::tan(Pi * f0 / rate);
	const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
	return TBiquad(vh + vb * k / q + k * k, 2.0 * (k * k - vh), vh - vb * k / q + k * k, 1.0 + k / q + k * k,
		2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

TBiquad WeightingHighPass(int rate)
{
	const double f0 = 38.13547087602444, q = 0.5003270373238773;
	const double k = std::tan(Pi * f0 / rate);
	return TBiquad(1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

// A second-order high-pass at fc with quality q.
TBiquad HighPass(double fc, double q, int rate)
{
	const double w = 2.0 * Pi * fc / rate;
	const double alpha = std::sin(w) / (2.0 * q);
	const double c = std::cos(w);
	return TBiquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// K-weighted squares of one channel.
std::vector<double> WeightedSquares(const TAudio &audio, int channel, int rate)
{
	// Fresh filters for each call, so no state leaks from one channel into the next.
	TBiquad shelf = Shelf(rate);
	TBiquad low = WeightingHighPass(rate);
	const size_t frames = audio.Frames();
	std::vector<double> squares(frames);
	for (size_t i = 0; i < frames; ++i) {
		// Interleaved layout: frame i of channel c sits at i * Channels + c.
		const double y = low.Step(shelf.Step(audio.Samples[i * static_cast<size_t>(audio.Channels) + static_cast<size_t>(channel)]));
		squares[i] = y * y;
	}
	return squares;
}

double BlockLufs(double power)
{
	// Zero power maps to SilentLufs rather than taking the log of zero.
	return power > 0 ? -0.691 + 10.0 * std::log10(power) : SilentLufs;
}

// Mean K-weighted power (summed over the channels) of the 400 ms blocks, a block every 100 ms; a
// sound shorter than a block gives one block of its energy over 400 ms.
std::vector<double> BlockPowers(const TAudio &audio, int rate)
{
	const int channels = std::min(audio.Channels, 2);
	const size_t frames = audio.Frames();
	// sums[n] holds the weighted energy of the first n frames over all counted channels, so any
	// block's energy is one subtraction.
	std::vector<double> sums(frames + 1, 0.0);
	for (int c = 0; c < channels; ++c) {
		const std::vector<double> squares = WeightedSquares(audio, c, rate);
		for (size_t i = 0; i < frames; ++i)
			sums[i + 1] += squares[i];
	}
	for (size_t i = 0; i < frames; ++i)
		sums[i + 1] += sums[i];
	// A mono sound plays on both speakers.
	const double scale = audio.Channels == 1 ? 2.0 : 1.0;
	// At 48000 Hz a block is 19200 frames and the hop is 4800, so a 1 s sound gives (48000 -
	// 19200) / 4800 + 1 = 7 blocks.
	const auto block = static_cast<size_t>(0.4 * rate);
	const auto hop = static_cast<size_t>(0.1 * rate);
	std::vector<double> powers;
	// The energy is still divided by the full block length, so a 100 ms click reads about 6 dB
	// quieter than the same level held for 400 ms.
	if (frames < block) {
		powers.push_back(scale * sums[frames] / static_cast<double>(block));
		return powers;
	}
	for (size_t start = 0; start + block <= frames; start += hop)
		powers.push_back(scale * (sums[start + block] - sums[start]) / static_cast<double>(block));
	return powers;
}

double GatedLufs(const std::vector<double> &powers)
{
	const auto meanAbove = [&](double gate) {
		double sum = 0;
		size_t count = 0;
		for (const double p : powers)
			if (BlockLufs(p) > gate) {
				sum += p;
				++count;
			}
		return count > 0 ? sum / static_cast<double>(count) : 0.0;
	};
	// Absolute gate: blocks at or below -70 LUFS do not count.
	const double ungated = meanAbove(-70.0);
	// Nothing passed the absolute gate.
	if (ungated <= 0)
		return SilentLufs;
	// Relative gate 10 LU below the ungated result; means are taken over powers, not over LUFS
	// values.
	return BlockLufs(meanAbove(BlockLufs(ungated) - 10.0));
}

// Windowed-sinc taps for the three points between two samples (four times oversampling).
constexpr int HalfTaps = 8;
using TPhaseTaps = std::array<double, 2 * HalfTaps>;
std::array<TPhaseTaps, 3> InterpolationTaps()
{
	std::array<TPhaseTaps, 3> taps{};
	for (int phase = 0; phase < 3; ++phase) {
		// Interpolation points at 0.25, 0.5 and 0.75 of the way to the next sample.
		const double frac = (phase + 1) / 4.0;
		for (int k = 0; k < 2 * HalfTaps; ++k) {
			// x is never an integer, so the sinc never divides by zero.
			const double x = static_cast<double>(k - HalfTaps + 1) - frac;
			const double sinc = std::sin(Pi * x) / (Pi * x);
			// Hann window over plus or minus eight samples, falling to zero at the ends.
			const double window = 0.5 + 0.5 * std::cos(Pi * x / HalfTaps);
			taps[static_cast<size_t>(phase)][static_cast<size_t>(k)] = sinc * window;
		}
	}
	return taps;
}

double TruePeak(const TAudio &audio)
{
	// Computed once and shared by every call.
	static const std::array<TPhaseTaps, 3> taps = InterpolationTaps();
	const auto channels = static_cast<size_t>(audio.Channels);
	const size_t frames = audio.Frames();
	double peak = 0;
	for (size_t c = 0; c < channels; ++c)
		for (size_t i = 0; i < frames; ++i) {
			const double here = std::abs(audio.Samples[i * channels + c]);
			peak = std::max(peak, here);
			// Between two quiet samples no overshoot can reach the peak found so far.
			if (i + 1 >= frames || (here < peak * 0.5 && std::abs(audio.Samples[(i + 1) * channels + c]) < peak * 0.5))
				continue;
			for (const TPhaseTaps &phase : taps) {
				double sum = 0;
				for (int k = 0; k < 2 * HalfTaps; ++k) {
					// Taps cover samples i - 7 to i + 8; neighbours outside the sound count as
					// zero.
					const auto at = static_cast<std::ptrdiff_t>(i) + k - HalfTaps + 1;
					if (at >= 0 && at < static_cast<std::ptrdiff_t>(frames))
						sum += phase[static_cast<size_t>(k)] * audio.Samples[static_cast<size_t>(at) * channels + c];
				}
				peak = std::max(peak, std::abs(sum));
			}
		}
	return peak;
}

} // namespace

double AmplitudeDb(double amplitude)
{
	return amplitude > 0 ? 20.0 * std::log10(amplitude) : SilentLufs;
}

TLoudnessProfile MeasureLoudnessOnly(const TAudio &audio, int rate)
{
	TLoudnessProfile profile;
	if (audio.Frames() == 0)
		return profile;
	const std::vector<double> powers = BlockPowers(audio, rate);
	profile.IntegratedLufs = GatedLufs(powers);
	// powers is never empty here, because BlockPowers always yields at least one block for a
	// non-empty sound.
	profile.MomentaryMaxLufs = BlockLufs(*std::max_element(powers.begin(), powers.end()));
	return profile;
}

TLoudnessProfile MeasureProfile(const TAudio &audio, int rate)
{
	TLoudnessProfile profile = MeasureLoudnessOnly(audio, rate);
	if (audio.Frames() == 0)
		return profile;
	double peak = 0;
	for (const float s : audio.Samples)
		peak = std::max(peak, static_cast<double>(std::abs(s)));
	profile.SamplePeakDb = AmplitudeDb(peak);
	profile.TruePeakDb = AmplitudeDb(TruePeak(audio));
	const auto channels = static_cast<size_t>(audio.Channels);
	for (size_t c = 0; c < channels; ++c) {
		double sum = 0;
		for (size_t i = c; i < audio.Samples.size(); i += channels)
			sum += audio.Samples[i];
		// The worst channel's mean sets the offset.
		profile.DcOffset = std::max(profile.DcOffset, std::abs(sum / static_cast<double>(audio.Frames())));
	}
	return profile;
}

TAudio HighPassed(const TAudio &audio, double hz, int rate)
{
	TAudio out = audio;
	const auto channels = static_cast<size_t>(audio.Channels);
	for (size_t c = 0; c < channels; ++c) {
		// A new filter for each channel, so the interleaved channels do not share state.
		TBiquad filter = HighPass(hz, 0.7071, rate);
		for (size_t i = c; i < out.Samples.size(); i += channels)
			out.Samples[i] = static_cast<float>(filter.Step(out.Samples[i]));
	}
	return out;
}

} // namespace vantero::audiogen
