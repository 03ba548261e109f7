#include "platform/PMixer.h"

#include "platform/PMixLimiter.h"
#include "platform/PMixerPcm.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vantero::platform {

namespace {

thread_local int LastError = meOk;

// The mix runs in float, so that the sum of the channels is not clipped before the limiter; the
// driver converts the limited result to whatever the device takes.
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
// Frames per mixer buffer, and what PulseAudio is asked to hold ahead of the device. SDL asks
// PulseAudio for one buffer only, so that any stall of a buffer's length runs it dry. Under load the
// stall that matters is the sound server's: a scheduler trace of a dropout showed the game's audio
// thread answering every request within 1 to 4 ms while the server's own thread, held off the CPU
// by other processes, asked 36 ms late. Recordings of 80 s under five busy loops on the shared
// two-core machine, alternated: 512 frames with 35 ms held ahead dropped out 2, 2, 6 and 0 times,
// 256 frames with 45 ms held ahead never (four runs). A click sounds within 10 ms (the tick) +
// 5.8 ms (the next buffer) + about 34 ms (held ahead) + the device's own few ms: typically under
// 50 ms, 60 at the very worst. Developers may try other buffer sizes with VANTERO_AUDIO_FRAMES;
// PULSE_LATENCY_MSEC set in the environment is left as it is.
constexpr int BufferFrames = 256;
constexpr const char *PulseLatencyMs = "45";
// The limiter: nothing leaves the mix above -1 dBFS; 1.5 ms of look-ahead, 100 ms of release.
constexpr float LimiterCeiling = 0.891f;
constexpr size_t LimiterLookahead = 64;
constexpr size_t LimiterRelease = 4410;
// A channel stopped at once still ends on this ramp (5 ms) rather than mid-waveform.
constexpr int DeclickFrames = 220;
// Copies of one sample started before the next mixed block sound as one at this gain at most (+6 dB).
constexpr double MaxGroupGain = 2.0;

// One playback channel as this layer tracks it. The mixer's thread reads only the atomics, through
// the channel's de-click effect; the rest belongs to the game's threads, under ChannelLock.
struct TChannelState {
	// Shared with the mixer's thread.
	std::atomic<bool> Sounding{false}; // the mixer has mixed it at least once
	std::atomic<bool> Stopping{false}; // ramping out to its stop: no longer playing for the game
	std::atomic<int> RampLeft{0};      // frames of the ramp still to go
	std::atomic<bool> Expiring{false}; // the ramp is done and the channel asked to end
	// The game's side.
	double Volume = 100;               // the volume the engine gave (0..100)
	double Trim = 1;                   // share of the channel in its group of identical starts
};

// The channel table. Effects keep pointers to its entries past the program's statics, and a deque
// never moves what it holds: it is built in place once and never destroyed, like the stream table.
std::mutex ChannelLock;
std::deque<TChannelState> &ChannelStates()
{
	using TTable = std::deque<TChannelState>;
	alignas(TTable) static unsigned char storage[sizeof(TTable)];
	static TTable *const states = std::construct_at(reinterpret_cast<TTable *>(storage));
	return *states;
}

// Whether the open device mixes in float (the ramps and the limiter work on float only).
std::atomic<bool> FloatMix{false};

TChannelState &ChannelState(int channel)
{
	std::deque<TChannelState> &states = ChannelStates();
	while (states.size() <= static_cast<size_t>(channel))
		states.emplace_back();
	return states[static_cast<size_t>(channel)];
}

// Applies the engine's volume and the group's trim to the channel; under ChannelLock.
void ApplyVolume(int channel, const TChannelState &state)
{
	const double level = std::clamp(state.Volume * state.Trim, 0.0, 100.0);
	Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME / 100.0)));
}

// The mixer's effect on every channel: it marks the channel as sounding; once the channel is stopped,
// a linear ramp to silence, silence after it, and the channel asked to end.
void DeclickEffect(int channel, void *stream, int size, void *data)
{
	auto &state = *static_cast<TChannelState *>(data);
	state.Sounding.store(true, std::memory_order_release);
	if (!state.Stopping.load(std::memory_order_acquire))
		return;
	auto *samples = static_cast<float *>(stream);
	const size_t frames = static_cast<size_t>(size) / (sizeof(float) * OutputChannels);
	int left = state.RampLeft.load(std::memory_order_relaxed);
	for (size_t f = 0; f < frames; ++f) {
		const float gain = left > 0 ? static_cast<float>(left) / DeclickFrames : 0.0f;
		samples[f * OutputChannels] *= gain;
		samples[f * OutputChannels + 1] *= gain;
		if (left > 0)
			--left;
	}
	state.RampLeft.store(left, std::memory_order_relaxed);
	if (left == 0 && !state.Expiring.exchange(true))
		Mix_ExpireChannel(channel, 1);
}

// After each mixed block: the limiter.
void PostMix(void *limiter, Uint8 *stream, int size)
{
	if (limiter && FloatMix.load(std::memory_order_relaxed))
		static_cast<TMixLimiter *>(limiter)->Process(reinterpret_cast<float *>(stream),
			static_cast<size_t>(size) / (sizeof(float) * OutputChannels));
}

int ChosenBufferFrames()
{
	if (const char *text = std::getenv("VANTERO_AUDIO_FRAMES")) {
		const int frames = std::atoi(text);
		if (frames >= 256 && frames <= 16384)
			return frames;
	}
	return BufferFrames;
}

bool Fail(int code)
{
	LastError = code;
	return false;
}

bool ValidChannel(int channel)
{
	return channel >= 0 && channel < Mix_AllocateChannels(-1);
}

// Starts the audio subsystem, on the dummy driver when asked, whatever the environment chose.
bool StartAudioDriver(bool dummy)
{
	std::optional<std::string> previous;
	if (dummy) {
		if (const char *hint = SDL_GetHint(SDL_HINT_AUDIODRIVER))
			previous = hint;
		SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
	}
	if (!dummy)
		SDL_setenv("PULSE_LATENCY_MSEC", PulseLatencyMs, 0);
	const int result = SDL_InitSubSystem(SDL_INIT_AUDIO);
	if (dummy) {
		if (previous)
			SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, previous->c_str(), SDL_HINT_OVERRIDE);
		else
			SDL_ResetHint(SDL_HINT_AUDIODRIVER);
	}
	return result == 0 || Fail(meDriver);
}

// The silent buffer a streamed track's channels play under its decoder (about 23 ms of output).
constexpr int StreamChunkBytes = 4096;

// Decoded bytes of the samples in memory, and the decoders of playing stream instances.
std::atomic<size_t> SampleBytes{0};
std::atomic<int> StreamInstances{0};

// The file of every streamed track's handle. Samples may be freed during the program's exit, by
// owners destroyed after every function-local static (the global sound engine): the table is built
// in place once and never destroyed, so a late free still finds it.
std::mutex StreamLock;
std::map<const Mix_Chunk *, std::string> &StreamFiles()
{
	using TTable = std::map<const Mix_Chunk *, std::string>;
	alignas(TTable) static unsigned char storage[sizeof(TTable)];
	static TTable *const files = std::construct_at(reinterpret_cast<TTable *>(storage));
	return *files;
}

std::optional<std::string> StreamFile(const Mix_Chunk *chunk)
{
	const std::lock_guard<std::mutex> guard(StreamLock);
	const auto found = StreamFiles().find(chunk);
	if (found == StreamFiles().end())
		return std::nullopt;
	return found->second;
}

// The PCM of every compact sample's handle, under StreamLock; built once and never destroyed, like
// the stream table.
std::map<const Mix_Chunk *, std::shared_ptr<const TMixerPcm>> &CompactSamples()
{
	using TTable = std::map<const Mix_Chunk *, std::shared_ptr<const TMixerPcm>>;
	alignas(TTable) static unsigned char storage[sizeof(TTable)];
	static TTable *const samples = std::construct_at(reinterpret_cast<TTable *>(storage));
	return *samples;
}

std::shared_ptr<const TMixerPcm> CompactSample(const Mix_Chunk *chunk)
{
	const std::lock_guard<std::mutex> guard(StreamLock);
	const auto found = CompactSamples().find(chunk);
	return found == CompactSamples().end() ? nullptr : found->second;
}

// The silent buffer a streamed track's or a compact sample's channels play under the effect that
// writes their sound; owned by the chunk (Mix_FreeChunk frees both). Null when out of memory.
Mix_Chunk *NewCarrier()
{
	auto *buffer = static_cast<Uint8 *>(SDL_calloc(1, StreamChunkBytes));
	auto *chunk = static_cast<Mix_Chunk *>(SDL_calloc(1, sizeof(Mix_Chunk)));
	if (!buffer || !chunk) {
		SDL_free(buffer);
		SDL_free(chunk);
		return nullptr;
	}
	chunk->allocated = 1;
	chunk->abuf = buffer;
	chunk->alen = StreamChunkBytes;
	chunk->volume = MIX_MAX_VOLUME;
	return chunk;
}

// The mixer's effect hook on a compact sample's channel: the sample's next frames replace the
// carrier's silence; at its end the channel is let go.
void CompactEffect(int channel, void *stream, int size, void *reader)
{
	auto &instance = *static_cast<TMixerPcmReader *>(reader);
	instance.Fill(static_cast<float *>(stream), static_cast<size_t>(size) / (sizeof(float) * OutputChannels));
	if (instance.TakeEnd())
		Mix_ExpireChannel(channel, 1);
}

// Called by the mixer when a compact sample's channel stops: its reader goes.
void CompactDone(int /*channel*/, void *reader)
{
	std::unique_ptr<TMixerPcmReader>(static_cast<TMixerPcmReader *>(reader)).reset();
}

// Halts every channel that plays the handle, so that its effects' readers and decoders go.
void HaltEveryInstance(const Mix_Chunk *chunk)
{
	const int channels = Mix_AllocateChannels(-1);
	for (int channel = 0; channel < channels; ++channel)
		if (Mix_GetChunk(channel) == chunk && Mix_Playing(channel))
			Mix_HaltChannel(channel);
}

// The mixer's effect hook on a stream instance's channel: the channel's (silent) data is replaced
// by the decoder's output before the channel's volume applies.
void StreamEffect(int /*channel*/, void *stream, int size, void *decoder)
{
	static_cast<TMixerStreamDecoder *>(decoder)->Fill(static_cast<uint8_t *>(stream), static_cast<size_t>(size));
}

// Called by the mixer when the channel stops (halted, or replaced): the decoder goes.
void StreamDone(int /*channel*/, void *decoder)
{
	std::unique_ptr<TMixerStreamDecoder>(static_cast<TMixerStreamDecoder *>(decoder)).reset();
}

} // namespace

// --- Streamed tracks ---

struct TMixerStreamDecoder::TState {
	OggVorbis_File File{};
	bool FileOpen = false;
	SDL_AudioStream *Converter = nullptr;
	bool Failed = false;

	~TState()
	{
		if (Converter)
			SDL_FreeAudioStream(Converter);
		if (FileOpen)
			ov_clear(&File);
	}
};

TMixerStreamDecoder::TMixerStreamDecoder(std::unique_ptr<TState> state) : FState(std::move(state))
{
	++StreamInstances;
}

TMixerStreamDecoder::~TMixerStreamDecoder()
{
	--StreamInstances;
}

std::unique_ptr<TMixerStreamDecoder> TMixerStreamDecoder::Open(const std::string &path, int rate, uint16_t format,
	int channels)
{
	auto state = std::make_unique<TState>();
	if (ov_fopen(path.c_str(), &state->File) != 0)
		return nullptr;
	state->FileOpen = true;
	const vorbis_info *info = ov_info(&state->File, -1);
	if (!info || info->channels < 1)
		return nullptr;
	if (info->rate != rate || info->channels != channels || format != AUDIO_S16LSB) {
		state->Converter = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels),
			static_cast<int>(info->rate), format, static_cast<Uint8>(channels), rate);
		if (!state->Converter)
			return nullptr;
	}
	return std::unique_ptr<TMixerStreamDecoder>(new TMixerStreamDecoder(std::move(state)));
}

size_t TMixerStreamDecoder::Decode(uint8_t *out, size_t size)
{
	// At most one rewind per call: a file that yields nothing after its start is damaged.
	bool rewound = false;
	while (!FState->Failed) {
		int section = 0;
		const long got = ov_read(&FState->File, reinterpret_cast<char *>(out), static_cast<int>(std::min<size_t>(size, 1 << 20)),
			0, 2, 1, &section);
		if (got > 0)
			return static_cast<size_t>(got);
		if (got == OV_HOLE)
			continue;
		if (got == 0 && !rewound && ov_pcm_seek(&FState->File, 0) == 0) {
			rewound = true;
			continue;
		}
		FState->Failed = true;
	}
	return 0;
}

void TMixerStreamDecoder::Fill(uint8_t *out, size_t size)
{
	uint8_t buffer[8192];
	while (size > 0) {
		if (!FState->Converter) {
			const size_t got = Decode(out, size);
			if (got == 0)
				break;
			out += got;
			size -= got;
			continue;
		}
		const int available = SDL_AudioStreamAvailable(FState->Converter);
		if (available > 0) {
			const int got = SDL_AudioStreamGet(FState->Converter, out, static_cast<int>(std::min<size_t>(size, static_cast<size_t>(available))));
			if (got <= 0)
				break;
			out += got;
			size -= static_cast<size_t>(got);
			continue;
		}
		const size_t decoded = Decode(buffer, sizeof buffer);
		if (decoded == 0 || SDL_AudioStreamPut(FState->Converter, buffer, static_cast<int>(decoded)) != 0)
			break;
	}
	if (size > 0)
		std::memset(out, 0, size);
}

TMixerSample MixerOpenStream(const std::string &path)
{
	OggVorbis_File probe;
	if (FILE *file = std::fopen(path.c_str(), "rb")) {
		// ov_test reads only the headers; the file is closed again by ov_clear.
		if (ov_test(file, &probe, nullptr, 0) != 0) {
			std::fclose(file);
			Fail(meFileFormat);
			return nullptr;
		}
		ov_clear(&probe);
	} else {
		Fail(meFileOpen);
		return nullptr;
	}
	Mix_Chunk *chunk = NewCarrier();
	if (!chunk) {
		Fail(meMemory);
		return nullptr;
	}
	const std::lock_guard<std::mutex> guard(StreamLock);
	StreamFiles()[chunk] = path;
	return TMixerSample(chunk);
}

bool MixerIsStream(const Mix_Chunk *sample)
{
	return sample && StreamFile(sample).has_value();
}

int MixerStreamInstances()
{
	return StreamInstances.load();
}

size_t MixerSampleBytes()
{
	return SampleBytes.load();
}

int MixerLastError()
{
	return LastError;
}

std::string MixerErrorText()
{
	return Mix_GetError();
}

void TMixerSampleDeleter::operator()(Mix_Chunk *chunk) const
{
	if (!chunk)
		return;
	// Freeing a chunk stops its channels without telling their effects: streamed and compact handles
	// halt theirs first, so that their decoders and readers go.
	if (MixerIsStream(chunk)) {
		HaltEveryInstance(chunk);
		const std::lock_guard<std::mutex> guard(StreamLock);
		StreamFiles().erase(chunk);
	} else if (const std::shared_ptr<const TMixerPcm> pcm = CompactSample(chunk)) {
		HaltEveryInstance(chunk);
		SampleBytes -= pcm->Bytes();
		const std::lock_guard<std::mutex> guard(StreamLock);
		CompactSamples().erase(chunk);
	} else
		SampleBytes -= chunk->alen;
	Mix_FreeChunk(chunk);
}

std::unique_ptr<TMixerDevice> TMixerDevice::Open(bool noSound)
{
	if (!StartAudioDriver(noSound))
		return nullptr;
	// Format changes are not allowed: the mix stays in float and SDL converts for the device.
	if (Mix_OpenAudioDevice(OutputRate, AUDIO_F32SYS, OutputChannels, ChosenBufferFrames(), nullptr,
			SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		Fail(meDevice);
		return nullptr;
	}
	Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
	int rate = 0, channels = 0;
	Uint16 format = 0;
	Mix_QuerySpec(&rate, &format, &channels);
	FloatMix = format == AUDIO_F32SYS && channels == OutputChannels;
	auto device = std::make_unique<TMixerDevice>(TOpened{});
	device->Limiter = std::make_unique<TMixLimiter>(OutputChannels, LimiterCeiling, LimiterLookahead, LimiterRelease);
	Mix_SetPostMix(PostMix, device->Limiter.get());
	LastError = meOk;
	return device;
}

TMixerDevice::TMixerDevice(TOpened) {}

TMixerDevice::~TMixerDevice()
{
	Mix_SetPostMix(nullptr, nullptr);
	Mix_CloseAudio();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string TMixerDevice::DriverName() const
{
	const char *name = SDL_GetCurrentAudioDriver();
	return name ? name : "";
}

TMixerSample MixerLoadSample(const std::string &path)
{
	SDL_RWops *file = SDL_RWFromFile(path.c_str(), "rb");
	if (!file) {
		SDL_Log("The sound file \"%s\" cannot be opened (%s); that sound stays silent", path.c_str(), SDL_GetError());
		Fail(meFileOpen);
		return nullptr;
	}
	Mix_Chunk *chunk = Mix_LoadWAV_RW(file, 1);
	if (!chunk) {
		SDL_Log("The sound file \"%s\" cannot be played (%s); that sound stays silent", path.c_str(), Mix_GetError());
		Fail(meFileFormat);
		return nullptr;
	}
	if (!FloatMix) {
		SampleBytes += chunk->alen;
		return TMixerSample(chunk);
	}
	// Kept as 16-bit PCM at the sound's own channel count, and read into the float mix as it plays.
	auto pcm = std::make_shared<const TMixerPcm>(
		CompactPcm(reinterpret_cast<const float *>(chunk->abuf), chunk->alen / (sizeof(float) * OutputChannels)));
	Mix_FreeChunk(chunk);
	Mix_Chunk *carrier = NewCarrier();
	if (!carrier) {
		Fail(meMemory);
		return nullptr;
	}
	SampleBytes += pcm->Bytes();
	const std::lock_guard<std::mutex> guard(StreamLock);
	CompactSamples()[carrier] = std::move(pcm);
	return TMixerSample(carrier);
}

int MixerChannelCount()
{
	return Mix_AllocateChannels(-1);
}

void MixerAllocateChannels(int count)
{
	const std::lock_guard<std::mutex> guard(ChannelLock);
	if (count > Mix_AllocateChannels(-1))
		Mix_AllocateChannels(count);
	if (count > 0)
		ChannelState(count - 1);
}

bool MixerIsPlaying(int channel)
{
	if (!ValidChannel(channel) || Mix_Playing(channel) == 0)
		return false;
	const std::lock_guard<std::mutex> guard(ChannelLock);
	return !ChannelState(channel).Stopping.load();
}

bool MixerIsIdle(int channel)
{
	return ValidChannel(channel) && Mix_Playing(channel) == 0;
}

double MixerGroupTrim(int copies)
{
	return copies <= 1 ? 1.0 : std::min(std::sqrt(static_cast<double>(copies)), MaxGroupGain) / copies;
}


const Mix_Chunk *MixerChannelSample(int channel)
{
	return ValidChannel(channel) ? Mix_GetChunk(channel) : nullptr;
}

// The channel's de-click effect, in place before it starts; its state ready for a new instance.
bool PrepareChannel(int channel)
{
	const std::lock_guard<std::mutex> guard(ChannelLock);
	TChannelState &state = ChannelState(channel);
	state.Stopping = false;
	state.Expiring = false;
	state.RampLeft = DeclickFrames;
	state.Trim = 1;
	state.Sounding = false;
	ApplyVolume(channel, state);
	return !FloatMix || Mix_RegisterEffect(channel, DeclickEffect, nullptr, &state);
}

// Identical copies of the sample that the mixer has not begun yet will begin on the same sample:
// they share one level. (A copy already sounding is out of step with them and adds no more than noise.)
void TrimGroup(const Mix_Chunk *sample)
{
	const std::lock_guard<std::mutex> guard(ChannelLock);
	std::vector<int> group;
	const int channels = Mix_AllocateChannels(-1);
	for (int other = 0; other < channels; ++other) {
		if (!Mix_Playing(other) || Mix_GetChunk(other) != sample)
			continue;
		const TChannelState &state = ChannelState(other);
		if (!state.Stopping && !state.Sounding)
			group.push_back(other);
	}
	const double trim = MixerGroupTrim(static_cast<int>(group.size()));
	for (const int member : group) {
		TChannelState &state = ChannelState(member);
		state.Trim = trim;
		ApplyVolume(member, state);
	}
}

bool MixerPlay(int channel, Mix_Chunk *sample, bool loop)
{
	if (!ValidChannel(channel) || !sample)
		return Fail(meHandle);
	// A channel that is stopped has no effect left, unless its chunk was freed under it: clear it.
	if (Mix_Playing(channel))
		Mix_HaltChannel(channel);
	Mix_UnregisterAllEffects(channel);
	if (const std::optional<std::string> file = StreamFile(sample)) {
		int rate = 0, channels = 0;
		Uint16 format = 0;
		if (!Mix_QuerySpec(&rate, &format, &channels))
			return Fail(meInit);
		std::unique_ptr<TMixerStreamDecoder> decoder = TMixerStreamDecoder::Open(*file, rate, format, channels);
		if (!decoder)
			return Fail(meFileFormat);
		// The effects are in place before the channel starts, so the first mixed block is already the track.
		if (!Mix_RegisterEffect(channel, StreamEffect, StreamDone, decoder.get()))
			return Fail(meStart);
		decoder.release();
		if (!PrepareChannel(channel) || Mix_PlayChannel(channel, sample, -1) != channel) {
			Mix_UnregisterAllEffects(channel);
			return Fail(meStart);
		}
		return true;
	}
	if (std::shared_ptr<const TMixerPcm> pcm = CompactSample(sample)) {
		// The reader goes with the channel (the effect's done hook), once it is registered.
		auto reader = std::make_unique<TMixerPcmReader>(std::move(pcm), loop);
		if (!Mix_RegisterEffect(channel, CompactEffect, CompactDone, reader.get()))
			return Fail(meStart);
		reader.release();
		loop = true;
	}
	if (!PrepareChannel(channel) || Mix_PlayChannel(channel, sample, loop ? -1 : 0) != channel) {
		Mix_UnregisterAllEffects(channel);
		return Fail(meStart);
	}
	TrimGroup(sample);
	return true;
}

void MixerSetVolume(int channel, double volume)
{
	if (!ValidChannel(channel))
		return;
	const std::lock_guard<std::mutex> guard(ChannelLock);
	TChannelState &state = ChannelState(channel);
	state.Volume = std::clamp(volume, 0.0, 100.0);
	ApplyVolume(channel, state);
}

void MixerHalt(int channel)
{
	if (!ValidChannel(channel) || !Mix_Playing(channel))
		return;
	if (!FloatMix) {
		Mix_HaltChannel(channel);
		return;
	}
	const std::lock_guard<std::mutex> guard(ChannelLock);
	ChannelState(channel).Stopping.store(true, std::memory_order_release);
}

} // namespace vantero::platform
