#pragma once
// Loudness as a listener hears it (ITU-R BS.1770): K-weighted mean square over 400 ms blocks,
// gated integrated loudness, the loudest momentary block, and the true peak between samples.

#include "tools/audiogen/Dsp.h"

#include <cstddef>
#include <vector>

namespace vantero::audiogen {

// Below this a measure reports silence.
constexpr double SilentLufs = -200.0;

struct TLoudnessProfile {
	double IntegratedLufs = SilentLufs; // gated (absolute -70 LUFS, relative -10 LU) over the whole sound
	double MomentaryMaxLufs = SilentLufs; // the loudest 400 ms block (a shorter sound: its whole length in 400 ms)
	double TruePeakDb = SilentLufs;     // largest magnitude with four times oversampling, dBTP
	double SamplePeakDb = SilentLufs;   // largest sample, dBFS
	double DcOffset = 0;                // largest mean of one channel, of full scale
};

// Measures audio of the given sample rate (mono or stereo; more channels count like the first two).
TLoudnessProfile MeasureProfile(const TAudio &audio, int rate = SampleRate);
// Only the two loudness figures of the profile (no peaks: much quicker).
TLoudnessProfile MeasureLoudnessOnly(const TAudio &audio, int rate = SampleRate);

// The same audio through a second-order high-pass at hz: what a small speaker leaves of it.
TAudio HighPassed(const TAudio &audio, double hz, int rate = SampleRate);

// Decibels of an amplitude (of full scale 1), SilentLufs for 0.
double AmplitudeDb(double amplitude);

} // namespace vantero::audiogen
