// The loudness measures audiogen levels the sounds by, and what its mastering leaves of a loop.

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Mastering.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantero::audiogen;

namespace {

// Stereo (or mono) sine of the given peak amplitude in dBFS, plus an offset.
TAudio Sine(double seconds, double hz, double peakDb, int channels = 2, double offset = 0, double phase = 0)
{
	TAudio audio;
	audio.Channels = channels;
	const size_t frames = Frames(seconds);
	const double amplitude = std::pow(10.0, peakDb / 20.0);
	for (size_t f = 0; f < frames; ++f)
		for (int c = 0; c < channels; ++c)
			audio.Samples.push_back(static_cast<float>(offset + amplitude * std::sin(2 * Pi * hz * f / SampleRate + phase)));
	return audio;
}

} // namespace

// The reference points of the method: a stereo 1 kHz sine with peaks at -23 dBFS is -23 LUFS; the
// K-weighting lifts highs and cuts lows; a sine at a quarter of the rate sampled beside its crests
// has its true peak 3 dB over its samples.
TEST(Loudness, MeasuresLikeTheBroadcastMethod)
{
	struct Case {
		double Hz, PeakDb;
		int Channels;
		double Lufs;
	};
	const Case cases[] = {
		{997, -23, 2, -23.0},
		{997, -20, 2, -20.0},
		{997, -20, 1, -20.0}, // mono plays on both speakers
		{40, -20, 2, -26.25},  // the high-pass around 38 Hz
		{8000, -20, 2, -16.65}, // the shelf above 1.7 kHz
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.Hz);
		const TLoudnessProfile profile = MeasureProfile(Sine(3.0, c.Hz, c.PeakDb, c.Channels));
		EXPECT_NEAR(profile.IntegratedLufs, c.Lufs, 0.1);
		EXPECT_NEAR(profile.MomentaryMaxLufs, profile.IntegratedLufs, 0.1);
	}
	const TLoudnessProfile quarter = MeasureProfile(Sine(1.0, SampleRate / 4.0, -6, 2, 0, Pi / 4));
	EXPECT_NEAR(quarter.SamplePeakDb, -9.0, 0.05);
	EXPECT_NEAR(quarter.TruePeakDb, -6.0, 0.5);
	// Silence, and the gate: half a second of tone before nine seconds of near-silence counts only
	// the five blocks that hold some of the tone (full, full, 3/4, 1/2, 1/4: 10 log 0.7 under it).
	EXPECT_EQ(MeasureProfile(Sine(1.0, 997, -200)).IntegratedLufs, SilentLufs);
	TAudio gated = Sine(0.5, 997, -20);
	const TAudio hush = Sine(9.5, 997, -90);
	gated.Samples.insert(gated.Samples.end(), hush.Samples.begin(), hush.Samples.end());
	EXPECT_NEAR(MeasureProfile(gated).IntegratedLufs, -21.55, 0.1);
}

// A small speaker hears the highs of an impact, not its thump.
TEST(Loudness, HighPassLeavesWhatSmallSpeakersPlay)
{
	EXPECT_LT(MeasureLoudnessOnly(HighPassed(Sine(2.0, 60, -10), 200)).IntegratedLufs, -30.0);
	EXPECT_NEAR(MeasureLoudnessOnly(HighPassed(Sine(2.0, 2000, -10), 200)).IntegratedLufs,
		MeasureLoudnessOnly(Sine(2.0, 2000, -10)).IntegratedLufs, 0.2);
}

// Music is brought to its target with its DC gone and its peaks limited, and a loop's seam stays
// as smooth as the music around it; an effect stops at the true-peak ceiling rather than clip.
TEST(Mastering, MusicReachesItsTargetAsASeamlessLoopAndEffectsStayUnderTheCeiling)
{
	// 441 Hz repeats every 100 frames: two seconds loop cleanly. Spikes make the peaks high.
	const auto spiky = [](double spike) {
		TAudio audio = Sine(2.0, 441, -20, 2, 0.02);
		for (size_t f = 2500; f < audio.Frames(); f += 22050)
			audio.Samples[2 * f] = audio.Samples[2 * f + 1] = static_cast<float>(spike);
		return audio;
	};
	TAudio music = spiky(0.5);
	const TMastered level = Master(music, TSoundRole::Music, -7.0, true);
	EXPECT_FALSE(level.PeakBound);
	EXPECT_NEAR(level.LoudnessLufs, RoleTargetLufs(TSoundRole::Music) + 7.0, 0.5);
	const TLoudnessProfile profile = MeasureProfile(music);
	EXPECT_LT(profile.DcOffset, 1e-4);
	EXPECT_LE(profile.SamplePeakDb, -1.7);
	const size_t last = music.Samples.size() - 2;
	float seam = std::abs(music.Samples[0] - music.Samples[last]);
	float around = 0;
	for (size_t i = 2; i < 400; i += 2)
		around = std::max(around, std::abs(music.Samples[i] - music.Samples[i - 2]));
	EXPECT_LE(seam, around * 1.1f);
	// Music that would need its peaks cut by more than 6 dB stays quieter than its target.
	TAudio peaky = spiky(0.95);
	const TMastered bounded = Master(peaky, TSoundRole::Music, -7.0, true);
	EXPECT_TRUE(bounded.PeakBound);
	EXPECT_LT(bounded.LoudnessLufs, RoleTargetLufs(TSoundRole::Music) + 7.0 - 1.0);

	TAudio click = Sine(0.05, 3000, -6, 1);
	const TMastered bound = Master(click, TSoundRole::Interface, -20.0, false);
	EXPECT_TRUE(bound.PeakBound);
	EXPECT_LE(MeasureProfile(click).TruePeakDb, -1.25);
	TAudio quiet = Sine(0.3, 1000, -30, 1);
	const TMastered free = Master(quiet, TSoundRole::Board, 0.0, false);
	EXPECT_FALSE(free.PeakBound);
	EXPECT_NEAR(free.LoudnessLufs, RoleTargetLufs(TSoundRole::Board), 0.1);
}

// A stone's crack whose body sits far under its first spike: plain limiting (at most 6 dB) leaves it
// short of its target; saturation brings the body up to it under the same true-peak ceiling. A
// chime is saturated only lightly, so the same wave as a click stays quieter.
TEST(Mastering, ImpactsAreSaturatedToTheirTargetWithinTheCeiling)
{
	const auto crack = [] {
		TAudio audio = Sine(0.6, 800, -16, 2);
		for (size_t f = 0; f < audio.Frames(); ++f) {
			const auto decay = static_cast<float>(std::exp(-3.0 * static_cast<double>(f) / SampleRate));
			audio.Samples[2 * f] *= decay;
			audio.Samples[2 * f + 1] *= decay;
		}
		for (size_t f = 100; f < 200; ++f)
			audio.Samples[2 * f] = audio.Samples[2 * f + 1] = static_cast<float>(0.9 * std::sin(2 * Pi * 2000 * f / SampleRate));
		return audio;
	};
	// Both aim at -11 LUFS for the file.
	TAudio impact = crack();
	const TMastered loud = Master(impact, TSoundRole::Impact, RoleTargetLufs(TSoundRole::Impact) + 11.0, false);
	EXPECT_FALSE(loud.PeakBound);
	EXPECT_NEAR(loud.LoudnessLufs, loud.TargetLufs, 0.5);
	EXPECT_LE(MeasureProfile(impact).TruePeakDb, -1.25);

	TAudio click = crack();
	const TMastered chime = Master(click, TSoundRole::Interface, RoleTargetLufs(TSoundRole::Interface) + 11.0, false);
	EXPECT_TRUE(chime.PeakBound);
	EXPECT_LE(MeasureProfile(click).TruePeakDb, -1.25);
}
