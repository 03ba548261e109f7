/*
 * Drives the game's sound engine on SDL's disk audio driver and reads back what the driver wrote.
 * Environment variables and the working directory are changed for a single run by small guards
 * that restore them on destruction, and WithEngine builds the engine under those guards before
 * handing it to a body. Progress is measured only by the size of the raw output file: the capture
 * functions note the recorded frame count around each engine call and poll that size until enough
 * frames exist. The raw, WAV and Ogg readers work without the engine and supply the lengths the
 * captures wait on.
 */
#include "tools/soundcheck/Recording.h"

#include "audio/UBassEngine.h"
#include "audio/USoundCatalogue.h"
#include "config/UConfig.h"
#include "config/UUtils.h"
#include "platform/PMixer.h"
#include "tools/audiogen/Encode.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace vantero::soundcheck {

namespace fs = std::filesystem;

namespace {

// How long the driver may go without writing before the run is given up.
constexpr auto StallLimit = std::chrono::seconds(10);

std::vector<uint8_t> ReadBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw EGameError("cannot read " + path);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes little-endian; the top byte is widened to uint32_t first, so the shift by 24
// stays unsigned. The bytes 44 AC 00 00 give 44100.
uint32_t Le32(const std::vector<uint8_t> &b, size_t at)
{
	return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Le16(const std::vector<uint8_t> &b, size_t at)
{
	return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Sets environment variables for the run and puts the previous values back.
class TEnvironment {
public:
	// The value from before the change is kept as an optional, so a variable that was unset is
	// unset again later instead of being set to an empty string.
	void Set(const char *name, const std::string &value)
	{
		const char *old = std::getenv(name);
		Saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
		setenv(name, value.c_str(), 1);
	}
	~TEnvironment()
	{
		// Restores in reverse order, so a name set twice ends at the value it had before its first
		// Set.
		for (auto it = Saved.rbegin(); it != Saved.rend(); ++it) {
			if (it->second)
				setenv(it->first.c_str(), it->second->c_str(), 1);
			else
				unsetenv(it->first.c_str());
		}
	}

private:
	std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// Both variables must be in place before the mixer device opens, which is why WithEngine and
// DiskDriverAvailable call this first.
void UseDiskDriver(TEnvironment &environment, const std::string &rawPath, bool realTime)
{
	environment.Set("SDL_AUDIODRIVER", "disk");
	environment.Set("SDL_DISKAUDIOFILE", rawPath);
	// A millisecond per 1024-frame buffer runs about twenty times faster than real time. With no
	// pause at all the driver's thread takes the mixer lock back at once, and every PlaySound or
	// StopSound waits many seconds of recorded output for it.
	if (!realTime)
		environment.Set("SDL_DISKAUDIODELAY", "1");
}

// Makes the game folder the working directory for the engine's relative paths.
class TWorkingDirectory {
public:
	explicit TWorkingDirectory(const fs::path &dir) : Previous(fs::current_path()) { fs::current_path(dir); }
	~TWorkingDirectory()
	{
		std::error_code ignored;
		fs::current_path(Previous, ignored);
	}
	TWorkingDirectory(const TWorkingDirectory &) = delete;
	TWorkingDirectory &operator=(const TWorkingDirectory &) = delete;

private:
	fs::path Previous;
};

// Frames the driver has written so far.
size_t RecordedFrames(const std::string &rawPath)
{
	std::error_code error;
	const auto bytes = fs::file_size(rawPath, error);
	// A file not yet created counts as 0 frames, and a partly written frame is not counted: 20
	// bytes give 2 frames.
	return error ? 0 : static_cast<size_t>(bytes) / RecordFrameBytes;
}

// Waits until the recording holds at least target frames.
void WaitForFrames(const std::string &rawPath, size_t target, bool realTime)
{
	using Clock = std::chrono::steady_clock;
	size_t last = RecordedFrames(rawPath);
	auto progressed = Clock::now();
	// Any growth resets the stall clock, so an exception is thrown only after ten seconds without
	// a single new frame; a slow but moving driver is waited for without limit.
	while (last < target) {
		std::this_thread::sleep_for(realTime ? std::chrono::microseconds(2000) : std::chrono::microseconds(100));
		const size_t now = RecordedFrames(rawPath);
		if (now != last) {
			last = now;
			progressed = Clock::now();
		} else if (Clock::now() - progressed > StallLimit)
			throw EGameError("the disk audio driver stopped writing " + rawPath);
	}
}

size_t SecondsToFrames(double seconds)
{
	return static_cast<size_t>(std::max(seconds, 0.0) * RecordRate);
}

// The channel gain of a sound started with volume -1, as the engine and the mixer compute it.
double ChannelGain(const TGSound &sound, int soundVolume, int musicVolume)
{
	// Vol scales the category volume, which is clamped to 0..100, rounded half to even and mapped
	// to 128 steps. With Vol 1 and sound volume 55 the level is 55, then 55 × 128 / 100 = 70.4
	// rounds to 70, giving a gain of 70 / 128 = 0.546875.
	const int base = sound.IsMusic ? musicVolume : soundVolume;
	const int level = RoundHalfEven(std::clamp(sound.Vol * base, 0.0, 100.0));
	return std::lround(level * 128.0 / 100.0) / 128.0;
}

} // namespace

TRecording ReadRecording(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw EGameError("cannot read the recording " + path);
	const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Only whole frames are kept, bytes / 8 of them with two floats each; the floats are copied in
	// the machine's own byte order, as the driver wrote them.
	std::vector<float> samples(bytes.size() / RecordFrameBytes * RecordChannels);
	std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
	TRecording recording;
	recording.Samples.reserve(samples.size());
	for (const float s : samples)
		recording.Samples.push_back(static_cast<int16_t>(std::clamp(std::lround(s * 32768.0), -32768L, 32767L)));
	return recording;
}

audiogen::TAudio ReadWavAudio(const std::string &path, int &rate)
{
	const std::vector<uint8_t> bytes = ReadBytes(path);
	if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
		throw EGameError(path + ": not a WAV file");
	int format = 0, channels = 0, bits = 0;
	size_t at = 12;
	// Walks the RIFF chunks after the 12-byte header; fmt must come before data, otherwise format
	// is still 0 and the data chunk is rejected.
	while (at + 8 <= bytes.size()) {
		const std::string id(reinterpret_cast<const char *>(&bytes[at]), 4);
		const size_t size = Le32(bytes, at + 4);
		const size_t body = at + 8;
		// A chunk that runs past the end stops the walk, except data, whose length is cut to the
		// file below.
		if (body + size > bytes.size() && id != "data")
			break;
		if (id == "fmt " && size >= 16) {
			format = Le16(bytes, body);
			channels = Le16(bytes, body + 2);
			rate = static_cast<int>(Le32(bytes, body + 4));
			bits = Le16(bytes, body + 14);
		} else if (id == "data") {
			const bool pcm = format == 1 && (bits == 8 || bits == 16);
			const bool real = format == 3 && bits == 32;
			if (channels < 1 || (!pcm && !real))
				throw EGameError(path + ": only 8- and 16-bit PCM and 32-bit float WAV files are read");
			const size_t sampleBytes = static_cast<size_t>(bits / 8);
			// A recording stopped by a signal leaves the data size unset: take what is there.
			const size_t length = (size == 0 || size == 0xFFFFFFFFu) ? bytes.size() - body : std::min(size, bytes.size() - body);
			audiogen::TAudio audio;
			audio.Channels = channels;
			// Rounded down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4
			// are kept.
			const size_t samples = length / sampleBytes / static_cast<size_t>(channels) * static_cast<size_t>(channels);
			audio.Samples.resize(samples);
			for (size_t i = 0; i < samples; ++i) {
				const size_t from = body + sampleBytes * i;
				float value = 0;
				if (bits == 8)
					value = static_cast<float>((bytes[from] - 128) / 128.0);
				else if (bits == 16)
					value = static_cast<float>(static_cast<int16_t>(Le16(bytes, from)) / 32768.0);
				else {
					const uint32_t raw = Le32(bytes, from);
					std::memcpy(&value, &raw, sizeof value);
				}
				audio.Samples[i] = value;
			}
			return audio;
		}
		// Chunks are padded to an even size, so an odd size skips one extra byte.
		at = body + size + (size & 1);
	}
	throw EGameError(path + ": WAV file without data");
}

TSourceInfo ReadSourceInfo(const std::string &path)
{
	const std::vector<uint8_t> bytes = ReadBytes(path);
	TSourceInfo info;
	audiogen::TAudio audio;
	// The format is chosen by the leading magic bytes and not by the file name; Ogg files are
	// decoded at audiogen's SampleRate.
	if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0)
		audio = ReadWavAudio(path, info.Rate);
	else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
		audio = audiogen::DecodeVorbis(bytes);
		info.Rate = audiogen::SampleRate;
	} else
		throw EGameError(path + ": neither Ogg Vorbis nor WAV");
	info.Frames = audio.Frames();
	for (const float s : audio.Samples)
		info.Peak = std::max(info.Peak, static_cast<double>(std::abs(s)));
	return info;
}

size_t RecordedLength(const TSourceInfo &source)
{
	if (source.Rate <= 0)
		return 0;
	// Converts to the mixer's rate: 22050 frames at 22050 Hz become 44100 recorded frames.
	return static_cast<size_t>(std::llround(static_cast<double>(source.Frames) * RecordRate / source.Rate));
}

bool DiskDriverAvailable(const std::string &rawPath)
{
	TEnvironment environment;
	UseDiskDriver(environment, rawPath, false);
	// The device is closed and the environment restored when the function returns.
	const std::unique_ptr<platform::TMixerDevice> device = platform::TMixerDevice::Open(false);
	return device && device->DriverName() == "disk";
}

namespace {

// Runs body(engine, entries) with the engine on the disk driver in the game folder, the catalogue loaded.
template <typename Body>
void WithEngine(const TCaptureOptions &options, Body body)
{
	const std::vector<TSoundCatalogueEntry> entries = ParseSoundCatalogue(options.CatalogueText);
	pugi::xml_document document;
	// The catalogue text is a list of elements, so it is wrapped in a single root element to parse
	// as one document.
	const std::string wrapped = "<Vantero>" + options.CatalogueText + "</Vantero>";
	if (!document.load_buffer(wrapped.data(), wrapped.size()))
		throw EGameError("the catalogue is not well-formed XML");
	const std::unique_ptr<TXMLVanteroType> root = GetVantero(document);

	// Declaration order sets destruction order: the engine goes first, then the working directory
	// and the driver variables are restored, and the document and root it was built from outlive
	// it.
	TEnvironment environment;
	UseDiskDriver(environment, options.RawPath, options.RealTime);
	const TWorkingDirectory here(options.GameDir);
	TGBassEngine engine(*root, platform::TWindowHandle{}, options.SoundVolume, options.MusicVolume);
	// The engine falls back to a silent device when it cannot open one, and that case is treated
	// as an error here.
	if (engine.OnNoSoundDevice())
		throw EGameError("the disk audio driver could not be opened; the engine fell back to the silent device");
	engine.LoadSounds();
	body(engine, entries);
}

// The names to play: the given ones, or every effect of the catalogue once.
std::vector<std::string> EffectNames(const std::vector<std::string> &names, const std::vector<TSoundCatalogueEntry> &entries)
{
	if (!names.empty())
		return names;
	std::vector<std::string> effects;
	for (const TSoundCatalogueEntry &entry : entries)
		if (!entry.IsMusic && std::find(effects.begin(), effects.end(), entry.Name) == effects.end())
			effects.push_back(entry.Name);
	return effects;
}

} // namespace

TCapture CaptureSounds(const TCaptureOptions &options)
{
	TCapture capture;
	WithEngine(options, [&](TGBassEngine &engine, const std::vector<TSoundCatalogueEntry> &entries) {
		std::vector<std::string> names = EffectNames(options.Names, entries);
		// The menu track follows the effects only when no names were given.
		if (options.Names.empty())
			names.push_back("tracks/menu");
		const std::string &raw = options.RawPath;
		const bool realTime = options.RealTime;

		// Every sound is looked up first, so that a wrong name fails before anything is recorded.
		for (const std::string &name : names) {
			const TGSound &sound = engine.GetSound(name);
			TCapturedSound captured;
			captured.Name = name;
			// When several entries share the name, the Src of the last one is kept.
			for (const TSoundCatalogueEntry &entry : entries)
				if (entry.Name == name)
					captured.Src = entry.Src;
			captured.IsMusic = sound.IsMusic;
			captured.Loaded = sound.Sample != nullptr;
			captured.Gain = ChannelGain(sound, options.SoundVolume, options.MusicVolume);
			try {
				captured.Source = ReadSourceInfo("audio/" + captured.Src);
			} catch (const EGameError &) {
				captured.Source = TSourceInfo{};
			}
			capture.Sounds.push_back(captured);
		}

		const size_t gap = SecondsToFrames(options.GapSeconds);
		WaitForFrames(raw, gap, realTime);
		for (TCapturedSound &sound : capture.Sounds) {
			const size_t length = RecordedLength(sound.Source) ? RecordedLength(sound.Source) : SecondsToFrames(0.5);
			// PlayBefore and PlayAfter bracket the call, so the sound's start lies between them
			// even when the driver keeps writing while PlaySound waits.
			sound.PlayBefore = RecordedFrames(raw);
			engine.PlaySound(sound.Name, -1);
			sound.PlayAfter = RecordedFrames(raw);
			sound.PlayingAtStart = engine.IsSoundPlaying(sound.Name);
			if (sound.IsMusic) {
				const size_t past = SecondsToFrames(options.MusicPastLoopSeconds);
				// Halfway through the time past the loop point the engine is asked whether the
				// music is still playing, which shows whether it looped or ended.
				WaitForFrames(raw, sound.PlayAfter + length + past / 2, realTime);
				sound.PlayingPastLoop = engine.IsSoundPlaying(sound.Name);
				WaitForFrames(raw, sound.PlayAfter + length + past, realTime);
			} else
				WaitForFrames(raw, sound.PlayAfter + length + SecondsToFrames(options.EffectTailSeconds), realTime);
			sound.StopBefore = RecordedFrames(raw);
			engine.StopSound(sound.Name, 0);
			sound.StopAfter = RecordedFrames(raw);
			// Every stop is followed by another GapSeconds of output before the next sound starts.
			WaitForFrames(raw, sound.StopAfter + gap, realTime);
		}
		capture.EndFrames = RecordedFrames(raw);
	});
	return capture;
}

TBurst CaptureBurst(const TCaptureOptions &options, int copies)
{
	TBurst burst;
	WithEngine(options, [&](TGBassEngine &engine, const std::vector<TSoundCatalogueEntry> &entries) {
		const std::vector<std::string> names = EffectNames(options.Names, entries);
		// Only the longest readable file sets the wait; unreadable files are skipped, and if none
		// can be read only the tail is waited for.
		size_t longest = 0;
		for (const std::string &name : names) {
			// Looked up only so that an unknown name fails before the burst starts.
			engine.GetSound(name);
			for (const TSoundCatalogueEntry &entry : entries)
				if (entry.Name == name) {
					try {
						longest = std::max(longest, RecordedLength(ReadSourceInfo("audio/" + entry.Src)));
					} catch (const EGameError &) {
					}
				}
		}
		const std::string &raw = options.RawPath;
		WaitForFrames(raw, SecondsToFrames(options.GapSeconds), options.RealTime);
		burst.PlayBefore = RecordedFrames(raw);
		for (const std::string &name : names)
			for (int copy = 0; copy < copies; ++copy)
				engine.PlaySound(name, -1);
		// Counted from after the burst was started, so the longest sound and its tail fit in the
		// recording.
		WaitForFrames(raw, RecordedFrames(raw) + longest + SecondsToFrames(options.EffectTailSeconds), options.RealTime);
		engine.StopAllSounds(true);
		burst.EndFrames = RecordedFrames(raw);
	});
	return burst;
}

} // namespace vantero::soundcheck
