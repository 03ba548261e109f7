#pragma once
// What a listener would say of a stretch of the game's mixed output: its loudness (BS.1770), its
// true peak, the samples that hit full scale, and the gaps where the output dropped out.

#include "tools/audiogen/Dsp.h"

#include <cstddef>
#include <vector>

namespace vantero::soundcheck {

// A stretch of digital silence inside sound: the output was not fed in time.
struct TGap {
	double AtSeconds = 0;
	double Milliseconds = 0;
};

struct TMixReport {
	double Seconds = 0;
	double IntegratedLufs = -200;
	double MomentaryMaxLufs = -200;
	double TruePeakDb = -200;
	double SamplePeakDb = -200;
	size_t ClippedSamples = 0; // samples at full scale (clipped by the mix or the converter)
	std::vector<TGap> Gaps;
};

// Gaps are runs of exact silence from 2 ms to 300 ms with sound on both sides (longer silences are
// pauses of the game's own, between screens).
TMixReport AnalyseMix(const audiogen::TAudio &audio, int rate);

} // namespace vantero::soundcheck
