/*
 * Turns a decoded float stereo buffer into compact 16-bit PCM and reads it back into float stereo
 * blocks. CompactPcm keeps one channel when left and right match in every frame. Each
 * TMixerPcmReader holds its own position over PCM shared with the others; the mixer calls Fill for
 * each block, then TakeEnd to let the channel go.
 */
#include "platform/PMixerPcm.h"

#include <algorithm>
#include <cmath>

namespace vantero::platform {

namespace {

// The mixer's own scale between 16-bit and float samples.
constexpr float PcmScale = 32768.0f;

int16_t ToPcm(float sample)
{
	// Scales by 32768 and rounds: 0.5 gives 16384, while 1.0 gives 32768 and is clamped to 32767.
	const long scaled = std::lround(static_cast<double>(sample) * PcmScale);
	return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

} // namespace

TMixerPcm CompactPcm(const float *stereo, size_t frames)
{
	TMixerPcm pcm;
	bool mono = true;
	// Stops at the first frame whose channels differ; zero frames count as mono.
	for (size_t f = 0; f < frames && mono; ++f)
		mono = stereo[2 * f] == stereo[2 * f + 1];
	pcm.Channels = mono ? 1 : 2;
	pcm.Samples.resize(frames * static_cast<size_t>(pcm.Channels));
	if (mono)
		for (size_t f = 0; f < frames; ++f)
			pcm.Samples[f] = ToPcm(stereo[2 * f]);
	else
		for (size_t i = 0; i < 2 * frames; ++i)
			pcm.Samples[i] = ToPcm(stereo[i]);
	return pcm;
}

TMixerPcmReader::TMixerPcmReader(std::shared_ptr<const TMixerPcm> pcm, bool loop) : Pcm(std::move(pcm)), Loop(loop)
{
}

void TMixerPcmReader::Fill(float *stereo, size_t frames)
{
	const size_t length = Pcm->Frames();
	const int16_t *samples = Pcm->Samples.data();
	const bool mono = Pcm->Channels == 1;
	size_t f = 0;
	while (f < frames) {
		if (Next >= length) {
			// A looping sample with no frames would never advance, so it ends too.
			if (!Loop || length == 0)
				break;
			Next = 0;
		}
		// Copies up to the end of the block or of the sample: with 100 frames still to fill and
		// Next at 950 of 1000, 50 are copied and a loop wraps.
		const size_t run = std::min(frames - f, length - Next);
		for (size_t i = 0; i < run; ++i, ++f, ++Next) {
			if (mono)
				stereo[2 * f] = stereo[2 * f + 1] = static_cast<float>(samples[Next]) / PcmScale;
			else {
				stereo[2 * f] = static_cast<float>(samples[2 * Next]) / PcmScale;
				stereo[2 * f + 1] = static_cast<float>(samples[2 * Next + 1]) / PcmScale;
			}
		}
	}
	// Whatever the loop left unfilled after a non-looping end becomes silence.
	std::fill(stereo + 2 * f, stereo + 2 * frames, 0.0f);
}

bool TMixerPcmReader::Ended() const
{
	return Next >= Pcm->Frames() && (!Loop || Pcm->Frames() == 0);
}

bool TMixerPcmReader::TakeEnd()
{
	// EndTaken lets this return true once only.
	if (!Ended() || EndTaken)
		return false;
	EndTaken = true;
	return true;
}

} // namespace vantero::platform
