#pragma once
// The thin audio layer under the sound engine: the output device, samples decoded into
// memory, and a pool of playback channels addressed by index. Volumes are on the game's
// scale 0..100. The only place (with the rest of platform/) that includes SDL_mixer.
// The mix itself is made in float and passes a limiter, so no pile-up of sounds clips; a channel
// stopped at once ends on a short ramp; identical sounds started together sound as one group.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace vantero::platform {

class TMixLimiter;

// Error codes of the audio layer, reported by MixerLastError (per thread).
enum TMixerError : int {
	meOk = 0,
	meMemory = 1,       // out of memory
	meFileOpen = 2,     // the file could not be opened
	meDriver = 3,       // no audio driver could be started
	meHandle = 5,       // no such sample or channel
	meInit = 8,         // the device is not open
	meStart = 9,        // the channel would not start
	meNoChannel = 18,   // no free channel
	meIllegalParam = 20, // an argument out of range
	meDevice = 23,      // the output device could not be opened
	meFileFormat = 41,  // the file's format is not supported
};

// The code of the last failed call of this layer on the calling thread (meOk when none failed).
int MixerLastError();
// The audio library's own text for the last failure (for debug output).
std::string MixerErrorText();

// A sample decoded into memory; freed (and stopped wherever it plays) by its deleter.
struct TMixerSampleDeleter {
	void operator()(Mix_Chunk *chunk) const;
};
using TMixerSample = std::unique_ptr<Mix_Chunk, TMixerSampleDeleter>;
// A sample as the engine refers to it (not owned); nullptr for none.
using TMixerSampleHandle = Mix_Chunk *;

// The opened output device; closing it releases the audio driver.
class TMixerDevice {
public:
	// Opens the default output at 44100 Hz stereo, or the silent dummy driver when noSound is set;
	// nullptr on failure (MixerLastError tells why). The buffer holds 256 frames unless the
	// environment's VANTERO_AUDIO_FRAMES (256..16384) asks for another size, for measuring; a
	// PulseAudio output is asked to hold 45 ms ahead unless PULSE_LATENCY_MSEC says otherwise.
	static std::unique_ptr<TMixerDevice> Open(bool noSound);
	~TMixerDevice();
	TMixerDevice(const TMixerDevice &) = delete;
	TMixerDevice &operator=(const TMixerDevice &) = delete;

	// The name of the audio driver in use ("dummy" for the silent one).
	std::string DriverName() const;

private:
	struct TOpened {};
	// The limiter on the final mix, fed by the mixer's thread while the device is open.
	std::unique_ptr<TMixLimiter> Limiter;

public:
	explicit TMixerDevice(TOpened);
};

// Decodes the whole file into memory; empty on failure (meFileOpen, meFileFormat). With the float mix
// it is kept as 16-bit PCM at the file's own channel count and read into the mix as it plays (the
// handle's channels play a short silent buffer under it), else in the device's format.
TMixerSample MixerLoadSample(const std::string &path);

// A track streamed from its file: the handle is played on channels like a sample but holds only a
// short silent buffer; every playing instance decodes the Ogg Vorbis file from its start as the
// mixer asks for it and loops without a gap (a streamed track always loops). The decoder goes when
// the instance stops. Empty when the file is not Ogg Vorbis (meFileFormat) or cannot be opened.
TMixerSample MixerOpenStream(const std::string &path);
// Whether the handle is a streamed track.
bool MixerIsStream(const Mix_Chunk *sample);
// Number of stream decoders alive (one per playing instance of a streamed track).
int MixerStreamInstances();
// Bytes of decoded sample data held by every sample in memory.
size_t MixerSampleBytes();

// The decoder of one playing instance of a streamed track: Ogg Vorbis read a little at a time and
// converted to the output format.
class TMixerStreamDecoder {
public:
	// Opens the file for output at rate Hz, SDL audio format and channel count; null when it is not
	// Ogg Vorbis or the conversion cannot be made.
	static std::unique_ptr<TMixerStreamDecoder> Open(const std::string &path, int rate, uint16_t format, int channels);
	~TMixerStreamDecoder();
	TMixerStreamDecoder(const TMixerStreamDecoder &) = delete;
	TMixerStreamDecoder &operator=(const TMixerStreamDecoder &) = delete;

	// Fills size bytes with the next output, going on from the start after the end; silence once
	// the file turns out damaged.
	void Fill(uint8_t *out, size_t size);

private:
	struct TState;
	explicit TMixerStreamDecoder(std::unique_ptr<TState> state);
	// Up to size bytes of the file's own PCM (16-bit), from the start again at its end; 0 when it fails.
	size_t Decode(uint8_t *out, size_t size);

	// The Vorbis file, and the converter when the output format differs from the file's.
	std::unique_ptr<TState> FState;
};

// Number of playback channels; channels are numbered 0 .. count-1.
int MixerChannelCount();
// Grows the channel pool to at least count channels (never shrinks).
void MixerAllocateChannels(int count);
// Whether the channel is playing (a channel ramping out after MixerHalt no longer is).
bool MixerIsPlaying(int channel);
// Whether the channel is free for a new sound: not playing and not ramping out either.
bool MixerIsIdle(int channel);
// The share of the level each of copies identical sounds started before the mixer's next block
// gets, so that the group sounds like one copy turned up by the square root of their number, at
// most 6 dB (started together they would add up sample for sample: 18 dB for eight).
double MixerGroupTrim(int copies);
// The sample last started on the channel (nullptr when none).
const Mix_Chunk *MixerChannelSample(int channel);
// Starts the sample on the channel, looping forever when loop is set; false on failure (meStart).
bool MixerPlay(int channel, Mix_Chunk *sample, bool loop);
// Sets the channel's volume (0..100, clamped).
void MixerSetVolume(int channel, double volume);
// Stops the channel at once for the game; what it plays ends on a ramp of 5 ms, not mid-waveform.
void MixerHalt(int channel);

} // namespace vantero::platform
