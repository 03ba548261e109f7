#include "platform/PMixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vantero::platform;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float Ceiling = 0.891f;
constexpr size_t Lookahead = 64;

// Stereo frames of a sum of sines of the given amplitudes (Hz, amplitude).
std::vector<float> Sines(size_t frames, const std::vector<std::pair<double, double>> &tones)
{
	std::vector<float> samples(frames * 2);
	for (size_t f = 0; f < frames; ++f) {
		double sum = 0;
		for (const auto &[hz, amplitude] : tones)
			sum += amplitude * std::sin(2 * Pi * hz * static_cast<double>(f) / 44100.0);
		samples[2 * f] = samples[2 * f + 1] = static_cast<float>(sum);
	}
	return samples;
}

// Runs the limiter over the samples in blocks of the given size, as the mixer would.
std::vector<float> Limited(std::vector<float> samples, size_t block)
{
	TMixLimiter limiter(2, Ceiling, Lookahead, 4410);
	for (size_t at = 0; at < samples.size(); at += block * 2)
		limiter.Process(samples.data() + at, std::min(block, (samples.size() - at) / 2));
	return samples;
}

} // namespace

// Under the ceiling the mix comes out exactly as it went in, only later by the look-ahead.
TEST(MixLimiter, PassesQuietMixUntouchedApartFromTheDelay)
{
	const std::vector<float> in = Sines(20000, {{440, 0.4}, {1200, 0.4}});
	const std::vector<float> out = Limited(in, 1024);
	for (size_t i = 0; i < 2 * Lookahead; ++i)
		ASSERT_EQ(out[i], 0.0f) << i;
	for (size_t i = 2 * Lookahead; i < out.size(); ++i)
		ASSERT_EQ(out[i], in[i - 2 * Lookahead]) << i;
}

// A pile-up far over full scale never passes the ceiling, whatever the block size, and the gain
// moves in ramps rather than steps: the output's steps stay those of the tones themselves.
TEST(MixLimiter, KeepsPileUpsUnderTheCeilingWithoutSteps)
{
	std::vector<float> in(4000 * 2, 0.0f);
	const std::vector<float> loud = Sines(30000, {{300, 1.5}, {450, 1.5}, {600, 1.0}, {2000, 0.5}});
	in.insert(in.end(), loud.begin(), loud.end());
	for (const size_t block : {size_t{1}, size_t{256}, size_t{1024}, size_t{4096}}) {
		SCOPED_TRACE(block);
		const std::vector<float> out = Limited(in, block);
		float peak = 0, step = 0;
		for (size_t i = 0; i < out.size(); ++i) {
			peak = std::max(peak, std::abs(out[i]));
			if (i >= 2)
				step = std::max(step, std::abs(out[i] - out[i - 2]));
		}
		EXPECT_LE(peak, Ceiling);
		EXPECT_GT(peak, Ceiling * 0.95f);
		// The loudest step of the raw tones is about 2 * pi * (1.5 * 300 + 1.5 * 450 + 600 + 1000) / 44100.
		EXPECT_LT(step, 0.4f);
	}
}
