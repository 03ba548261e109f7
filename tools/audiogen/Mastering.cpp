#include "tools/audiogen/Mastering.h"

#include "platform/PMixLimiter.h"

#include <algorithm>
#include <cmath>

namespace vantero::audiogen {

namespace {

// Music is limited a little under the ceiling: the true peak and the encoder's overshoot sit above
// the samples.
constexpr double MusicLimitDb = -1.8;
// Effects are limited further under the ceiling: short sounds overshoot more between samples.
constexpr double EffectLimitDb = -2.0;
// The limiter: 5 ms of look-ahead; music recovers over 300 ms, an effect's attack over 50 ms.
constexpr size_t LimiterLookahead = 220;
constexpr size_t MusicRelease = 13230;
constexpr size_t EffectRelease = 2205;
// Rounds of gain and limiting until the sound sits at its target.
constexpr int LevelRounds = 3;
// The limiter takes at most this much off a sound's highest peak; a sound that would need more to
// reach its target stays below it.
constexpr double MaxLimitingDb = 6.0;
// An effect that its peaks keep below its target is saturated, gently first: the drives tried, as
// the slope of a tanh curve scaled back to the same peak (0 leaves the sound as it is). Explosions
// and stone take the most; chimes and clicks only a warmth that does not turn them harsh.
constexpr double SaturationDrives[] = {0.0, 0.75, 1.25, 1.75, 2.25};
constexpr double ImpactMostDrive = 2.25;
constexpr double ChimeMostDrive = 1.25;
// Where small speakers stop giving anything back.
constexpr double SmallSpeakerHz = 200.0;
// An impact's thump below this is halved: it takes the headroom its crack needs on small speakers.
constexpr double ThumpHz = 150.0;

// Halves what lies below ThumpHz (a low shelf of -6 dB).
void ThinThump(TAudio &audio)
{
	const TAudio highs = HighPassed(audio, ThumpHz);
	for (size_t i = 0; i < audio.Samples.size(); ++i)
		audio.Samples[i] = 0.5f * (audio.Samples[i] + highs.Samples[i]);
}

void RemoveDc(TAudio &audio)
{
	const auto channels = static_cast<size_t>(audio.Channels);
	const size_t frames = audio.Frames();
	for (size_t c = 0; c < channels; ++c) {
		double sum = 0;
		for (size_t i = c; i < audio.Samples.size(); i += channels)
			sum += audio.Samples[i];
		const auto mean = static_cast<float>(sum / static_cast<double>(std::max<size_t>(frames, 1)));
		for (size_t i = c; i < audio.Samples.size(); i += channels)
			audio.Samples[i] -= mean;
	}
}

// Peak-limits audio under ceilingDb. A loop is limited as if it had already played once, so that
// the limiter's state at its end leads into its start.
void Limit(TAudio &audio, double ceilingDb, size_t release, bool loop)
{
	const auto channels = static_cast<size_t>(audio.Channels);
	const size_t frames = audio.Frames();
	platform::TMixLimiter limiter(audio.Channels, static_cast<float>(std::pow(10.0, ceilingDb / 20.0)), LimiterLookahead,
		release);
	const size_t delay = limiter.Delay();
	std::vector<float> work;
	if (loop)
		work.insert(work.end(), audio.Samples.begin(), audio.Samples.end());
	work.insert(work.end(), audio.Samples.begin(), audio.Samples.end());
	for (size_t i = 0; i < delay; ++i)
		for (size_t c = 0; c < channels; ++c)
			work.push_back(loop ? audio.Samples[(i % frames) * channels + c] : 0.0f);
	limiter.Process(work.data(), work.size() / channels);
	const size_t first = ((loop ? frames : 0) + delay) * channels;
	std::copy(work.begin() + static_cast<std::ptrdiff_t>(first),
		work.begin() + static_cast<std::ptrdiff_t>(first + frames * channels), audio.Samples.begin());
}

// Soft saturation that keeps the highest peak where it was: the body of the sound comes up against
// its transients (a denser sound at the same peak), and its odd harmonics carry a thump to small
// speakers.
void Saturate(TAudio &audio, double drive)
{
	if (drive <= 0.0)
		return;
	float peak = 0.0f;
	for (const float s : audio.Samples)
		peak = std::max(peak, std::abs(s));
	if (peak <= 0.0f)
		return;
	const double scale = static_cast<double>(peak) / std::tanh(drive);
	for (float &s : audio.Samples)
		s = static_cast<float>(scale * std::tanh(drive * static_cast<double>(s) / static_cast<double>(peak)));
}

double Measure(TSoundRole role, const TLoudnessProfile &profile)
{
	return role == TSoundRole::Music || role == TSoundRole::Jingle ? profile.IntegratedLufs : profile.MomentaryMaxLufs;
}

} // namespace

double RoleTargetLufs(TSoundRole role)
{
	switch (role) {
	case TSoundRole::Music:
	case TSoundRole::Jingle:
		return -21.0;
	case TSoundRole::Interface:
		return -19.0;
	case TSoundRole::Board:
		return -18.0;
	case TSoundRole::Impact:
		return -17.0;
	}
	return -21.0;
}

const char *RoleName(TSoundRole role)
{
	switch (role) {
	case TSoundRole::Music:
		return "music";
	case TSoundRole::Jingle:
		return "jingle";
	case TSoundRole::Interface:
		return "interface";
	case TSoundRole::Board:
		return "board";
	case TSoundRole::Impact:
		return "impact";
	}
	return "";
}

double RoleLoudness(TSoundRole role, const TAudio &audio)
{
	if (role == TSoundRole::Impact)
		return MeasureLoudnessOnly(HighPassed(audio, SmallSpeakerHz)).MomentaryMaxLufs;
	return Measure(role, MeasureLoudnessOnly(audio));
}

void ApplyGain(TAudio &audio, double db)
{
	const auto gain = static_cast<float>(std::pow(10.0, db / 20.0));
	for (float &s : audio.Samples)
		s *= gain;
}

TMastered Master(TAudio &audio, TSoundRole role, double gainDb, bool loop)
{
	TMastered result;
	result.TargetLufs = RoleTargetLufs(role) - gainDb;
	if (RoleLoudness(role, audio) <= SilentLufs)
		return result;
	const bool music = role == TSoundRole::Music;
	if (music)
		RemoveDc(audio);
	if (role == TSoundRole::Impact)
		ThinThump(audio);
	const double ceiling = music ? MusicLimitDb : EffectLimitDb;
	const TAudio dry = audio;
	const bool effect = role != TSoundRole::Music && role != TSoundRole::Jingle;
	const double mostDrive = role == TSoundRole::Impact ? ImpactMostDrive : ChimeMostDrive;
	for (const double drive : SaturationDrives) {
		if (drive > mostDrive)
			break;
		TAudio original = dry;
		Saturate(original, drive);
		const double most = ceiling + MaxLimitingDb - MeasureProfile(original).SamplePeakDb;
		double gain = result.TargetLufs - RoleLoudness(role, original);
		for (int round = 0; round < LevelRounds; ++round) {
			result.PeakBound = gain > most;
			gain = std::min(gain, most);
			audio = original;
			ApplyGain(audio, gain);
			Limit(audio, ceiling, music ? MusicRelease : EffectRelease, loop);
			gain += result.TargetLufs - RoleLoudness(role, audio);
		}
		// Music and jingles keep their dynamics; an effect is saturated only as far as it needs.
		if (!effect || RoleLoudness(role, audio) >= result.TargetLufs - 0.5)
			break;
	}
	// Limiting one side of a lopsided wave more than the other leaves a little DC again.
	if (music)
		RemoveDc(audio);
	result.LoudnessLufs = RoleLoudness(role, audio);
	// Peaks so dense that limiting them lowers the rest as much as the gain raises it.
	result.PeakBound = result.PeakBound || result.LoudnessLufs < result.TargetLufs - 0.5;
	return result;
}

} // namespace vantero::audiogen
