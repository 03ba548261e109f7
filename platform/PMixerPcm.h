#pragma once
// A sample kept in memory as 16-bit PCM at its own channel count (one for a mono sound): a quarter
// of the float stereo the mixer plays. Each playing instance reads it into the mix as it goes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantero::platform {

// A sound's frames as interleaved 16-bit PCM, mono or stereo.
struct TMixerPcm {
	std::vector<int16_t> Samples;
	int Channels = 1;

	// Frames held.
	size_t Frames() const { return Samples.size() / static_cast<size_t>(Channels); }
	// Bytes of PCM held.
	size_t Bytes() const { return Samples.size() * sizeof(int16_t); }
};

// The PCM of a float stereo buffer as the mixer decodes a file: one channel when both channels are
// the same throughout. 16-bit samples the mixer converted to float come back unchanged.
TMixerPcm CompactPcm(const float *stereo, size_t frames);

// One playing instance of a compact sample: fills the mixer's float stereo blocks from it.
class TMixerPcmReader {
public:
	TMixerPcmReader(std::shared_ptr<const TMixerPcm> pcm, bool loop);
	TMixerPcmReader(const TMixerPcmReader &) = delete;
	TMixerPcmReader &operator=(const TMixerPcmReader &) = delete;

	// Writes the next frames as float stereo: from the start again after the end of a loop, silence
	// after the end of a sample that does not loop.
	void Fill(float *stereo, size_t frames);
	// Whether a sample that does not loop has been read to its end.
	bool Ended() const;
	// True the first time it is asked after the end: the instance's channel is then let go once.
	bool TakeEnd();

private:
	// The sample, shared with its handle and its other instances.
	std::shared_ptr<const TMixerPcm> Pcm;
	// How it is read: whether it wraps, the next frame, and whether its end was taken.
	bool Loop;
	size_t Next = 0;
	bool EndTaken = false;
};

} // namespace vantero::platform
