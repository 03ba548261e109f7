/*
 * Measures a mixed recording: the loudness figures come from the audiogen loudness profile,
 * clipped samples are counted against a threshold just under full scale, and a single pass over
 * the frames finds dropouts, which are runs of exact digital silence with sound on both sides.
 */
#include "tools/soundcheck/MixReport.h"

#include "tools/audiogen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace vantero::soundcheck {

namespace {

constexpr double ShortestGapSeconds = 0.002;
constexpr double LongestGapSeconds = 0.3;
// A sample this close to full scale counts as clipped (16-bit full scale is 32767 of 32768).
constexpr float ClipLevel = 32766.5f / 32768.0f;

bool SilentFrame(const audiogen::TAudio &audio, size_t frame)
{
	const auto channels = static_cast<size_t>(audio.Channels);
	for (size_t c = 0; c < channels; ++c)
		if (audio.Samples[frame * channels + c] != 0.0f)
			return false;
	return true;
}

} // namespace

TMixReport AnalyseMix(const audiogen::TAudio &audio, int rate)
{
	TMixReport report;
	const size_t frames = audio.Frames();
	report.Seconds = static_cast<double>(frames) / rate;
	const audiogen::TLoudnessProfile profile = audiogen::MeasureProfile(audio, rate);
	report.IntegratedLufs = profile.IntegratedLufs;
	report.MomentaryMaxLufs = profile.MomentaryMaxLufs;
	report.TruePeakDb = profile.TruePeakDb;
	report.SamplePeakDb = profile.SamplePeakDb;
	report.ClippedSamples = static_cast<size_t>(std::count_if(audio.Samples.begin(), audio.Samples.end(),
		[](float s) { return std::abs(s) >= ClipLevel; }));

	// At 44100 Hz the bounds come to 88 and 13230 frames, because 0.002 × 44100 = 88.2 is
	// truncated.
	const auto shortest = static_cast<size_t>(ShortestGapSeconds * rate);
	const auto longest = static_cast<size_t>(LongestGapSeconds * rate);
	size_t frame = 0;
	// Leading silence is skipped, so the quiet before the first sound is never reported as a gap.
	while (frame < frames && SilentFrame(audio, frame))
		++frame;
	while (frame < frames) {
		if (!SilentFrame(audio, frame)) {
			++frame;
			continue;
		}
		const size_t start = frame;
		while (frame < frames && SilentFrame(audio, frame))
			++frame;
		const size_t length = frame - start;
		// The test frame < frames requires sound after the run, so trailing silence is never a
		// gap; a run of 441 silent frames at 44100 Hz is reported as 10 ms.
		if (frame < frames && length >= shortest && length <= longest)
			report.Gaps.push_back({static_cast<double>(start) / rate, 1000.0 * static_cast<double>(length) / rate});
	}
	return report;
}

} // namespace vantero::soundcheck
