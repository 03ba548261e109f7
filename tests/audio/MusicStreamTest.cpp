// Music tracks stream from their Ogg Vorbis files: a decoder lives only while an instance plays
// (so a cross-fade holds two and a stopped track none), the loop restarts without a gap, and what
// the mixer really records is the track at its volume, going on past its end.

#include "audio/UBassEngine.h"
#include "config/UConfig.h"
#include "config/UUtils.h"
#include "platform/PMixer.h"
#include "tools/audiogen/Encode.h"
#include "tools/soundcheck/Analysis.h"
#include "tools/soundcheck/Recording.h"

#include <SDL_audio.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace vantero;
namespace fs = std::filesystem;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A mono 44.1 kHz Ogg Vorbis tone of the given frames (441 Hz: whole periods every 100 frames),
// never silent for long, with a slow swell so that every position of a pass differs.
void WriteOgg(const fs::path &path, size_t frames)
{
	audiogen::TAudio audio;
	audio.Channels = 1;
	for (size_t i = 0; i < frames; ++i) {
		const double t = static_cast<double>(i);
		audio.Samples.push_back(static_cast<float>((0.35 + 0.2 * std::sin(2 * Pi * t / frames)) * std::sin(2 * Pi * 441.0 * t / 44100.0 + 0.3)));
	}
	const std::vector<uint8_t> bytes = audiogen::EncodeVorbis(audio, 0.4f);
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class TempFolder {
public:
	TempFolder()
	{
		std::random_device random;
		do
			Root = fs::path("/tmp") / ("vantero-stream-" + std::to_string(random()));
		while (!fs::create_directory(Root));
	}
	~TempFolder() { fs::remove_all(Root); }
	fs::path Root;
};

std::vector<int16_t> Fill(platform::TMixerStreamDecoder &decoder, size_t samples, size_t blockBytes)
{
	std::vector<int16_t> out(samples);
	auto *bytes = reinterpret_cast<uint8_t *>(out.data());
	for (size_t done = 0; done < samples * 2;) {
		const size_t size = std::min(blockBytes, samples * 2 - done);
		decoder.Fill(bytes + done, size);
		done += size;
	}
	return out;
}

TEST(MusicStream, DecoderLoopsWithoutAGapInBlocksOfAnySize)
{
	TempFolder folder;
	const size_t frames = 7001;
	const fs::path file = folder.Root / "loop.ogg";
	WriteOgg(file, frames);

	// The mixer's own format: the file's PCM unchanged, pass after pass, whatever the block sizes.
	for (const size_t block : {size_t{4096}, size_t{998}, size_t{2}}) {
		SCOPED_TRACE(block);
		auto decoder = platform::TMixerStreamDecoder::Open(file.string(), 44100, AUDIO_S16LSB, 1);
		ASSERT_NE(decoder, nullptr);
		const std::vector<int16_t> out = Fill(*decoder, frames * 2 + frames / 2, block);
		int differing = 0, silentFirstPass = 0;
		for (size_t i = 0; i < frames; ++i) {
			differing += out[i] != out[i + frames];
			silentFirstPass += out[i] == 0;
		}
		for (size_t i = 0; i < frames / 2; ++i)
			differing += out[i] != out[i + 2 * frames];
		EXPECT_EQ(differing, 0);
		EXPECT_LT(silentFirstPass, 50);
	}

	// Another rate and stereo: converted, both sides alike, and no run of silence at the seams.
	auto converted = platform::TMixerStreamDecoder::Open(file.string(), 48000, AUDIO_S16LSB, 2);
	ASSERT_NE(converted, nullptr);
	const std::vector<int16_t> stereo = Fill(*converted, 2 * 3 * frames * 48000 / 44100, 4096);
	size_t run = 0, longest = 0, unlike = 0;
	for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
		unlike += stereo[i] != stereo[i + 1];
		run = stereo[i] == 0 ? run + 1 : 0;
		longest = std::max(longest, i > 2000 ? run : 0);
	}
	EXPECT_EQ(unlike, 0u);
	EXPECT_LT(longest, 4u);
}

TEST(MusicStream, FilesThatAreNotVorbisDoNotStream)
{
	TempFolder folder;
	const fs::path file = folder.Root / "fake.ogg";
	std::ofstream(file) << "RIFF but not really";
	EXPECT_FALSE(platform::MixerOpenStream(file.string()));
	EXPECT_EQ(platform::TMixerStreamDecoder::Open(file.string(), 44100, AUDIO_S16LSB, 2), nullptr);
	EXPECT_FALSE(platform::MixerOpenStream((folder.Root / "missing.ogg").string()));
}

// Owned at namespace scope, like the global sound engine's samples: destroyed during the exit after
// every function-local static of the mixer.
platform::TMixerSample TrackFreedAtExit;

// A streamed track freed during the program's exit, after the mixer's own tables would have gone,
// ends the program cleanly (the sanitizer build reports any touch of freed memory).
TEST(MusicStreamDeathTest, ATrackFreedDuringTheExitEndsCleanly)
{
	TempFolder folder;
	const fs::path file = folder.Root / "late.ogg";
	WriteOgg(file, 4410);
	EXPECT_EXIT(
		{
			TrackFreedAtExit = platform::MixerOpenStream(file.string());
			std::exit(TrackFreedAtExit && platform::MixerIsStream(TrackFreedAtExit.get()) ? 0 : 3);
		},
		::testing::ExitedWithCode(0), "");
}

class MusicEngineTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		Previous = fs::current_path();
		WriteOgg(Folder.Root / "audio/tracks/menu.ogg", 44100 * 3);
		WriteOgg(Folder.Root / "audio/tracks/level01.ogg", 44100 * 3);
		WriteOgg(Folder.Root / "audio/fx/pop.ogg", 4410);
		fs::current_path(Folder.Root);
		ASSERT_TRUE(Document.load_string(R"(<Vantero>
			<Sound Src="tracks/menu.ogg" IsMusic="1"/>
			<Sound Src="tracks/level01.ogg" IsMusic="1" Vol="0,5"/>
			<Sound Src="fx/pop.ogg" Polyphony="2"/>
		</Vantero>)"));
		Root = GetVantero(Document);
		Engine = std::make_unique<TGBassEngine>(*Root, platform::TWindowHandle{}, 55, 45, [this] { return Clock.load(); });
		Engine->LoadSounds();
	}
	void TearDown() override
	{
		Engine.reset();
		fs::current_path(Previous);
		ErrorRaised = false;
	}
	void AdvanceClock(double ms)
	{
		Clock = Clock + ms;
		Engine->UpdateSlides();
	}
	// Whether the live stream decoders come down to count within a second of real time.
	static bool DecodersComeDownTo(int count)
	{
		for (int i = 0; i < 200 && platform::MixerStreamInstances() != count; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		return platform::MixerStreamInstances() == count;
	}

	TempFolder Folder;
	fs::path Previous;
	std::atomic<double> Clock{1000.0};
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	std::unique_ptr<TGBassEngine> Engine;
};

TEST_F(MusicEngineTest, OnlyTheTracksThatPlayOrCrossFadeHoldADecoder)
{
	// Loaded: the effect is decoded (0.1 s of mono, kept as 16-bit: a quarter of the mixer's float
	// stereo), the tracks are not.
	EXPECT_TRUE(platform::MixerIsStream(Engine->GetSound("tracks/menu").Sample));
	EXPECT_FALSE(platform::MixerIsStream(Engine->GetSound("fx/pop").Sample));
	EXPECT_EQ(platform::MixerSampleBytes(), 4410u * 2);
	EXPECT_EQ(platform::MixerStreamInstances(), 0);

	// The screens' way: start the menu music once; an effect beside it changes nothing.
	Engine->PlaySound("tracks/menu", -1);
	Engine->PlaySound("tracks/menu", -1);
	Engine->PlaySound("fx/pop", -1);
	EXPECT_TRUE(Engine->IsSoundPlaying("tracks/menu"));
	EXPECT_EQ(platform::MixerStreamInstances(), 1);
	EXPECT_EQ(Engine->InstanceVolumes("tracks/menu"), std::vector<double>{45});

	// Cross-fade to the level music: both play until the fade-out ends, then the menu's decoder goes
	// (once the mixer has played the last few milliseconds' ramp of a stopped channel).
	Engine->StopSound("tracks/menu", 1.0);
	Engine->PlaySound("tracks/level01", -1);
	EXPECT_EQ(platform::MixerStreamInstances(), 2);
	AdvanceClock(500);
	EXPECT_TRUE(Engine->IsSoundPlaying("tracks/menu"));
	EXPECT_NEAR(Engine->InstanceVolumes("tracks/menu").at(0), 22.5, 0.01);
	EXPECT_EQ(Engine->InstanceVolumes("tracks/level01"), std::vector<double>{22}); // 0,5 x 45 = 22.5, to even
	AdvanceClock(500);
	EXPECT_FALSE(Engine->IsSoundPlaying("tracks/menu"));
	EXPECT_TRUE(Engine->IsSoundPlaying("tracks/level01"));
	EXPECT_TRUE(DecodersComeDownTo(1));

	// A fade to silence keeps the track (and its decoder); a fade back in needs nothing new.
	Engine->FadeSound("tracks/level01", false, 0.2);
	AdvanceClock(300);
	EXPECT_TRUE(Engine->IsSoundPlaying("tracks/level01"));
	EXPECT_EQ(platform::MixerStreamInstances(), 1);

	// Effects alone stop; the music stops with everything, and starts again from a fresh decoder.
	Engine->StopAllSounds(false);
	EXPECT_EQ(platform::MixerStreamInstances(), 1);
	Engine->StopAllSounds(true);
	EXPECT_TRUE(DecodersComeDownTo(0));
	Engine->PlaySound("tracks/menu", -1);
	EXPECT_TRUE(Engine->IsSoundPlaying("tracks/menu"));
	EXPECT_EQ(platform::MixerStreamInstances(), 1);

	// The engine's end stops what plays and leaves no decoder behind.
	Engine.reset();
	EXPECT_EQ(platform::MixerStreamInstances(), 0);
}

// What the mixer records (SDL's disk driver): the streamed track at the music volume, looping past
// its end with a period of exactly its length, and silent after the stop.
TEST(MusicStreamRecording, AStreamedTrackLoopsSeamlesslyInTheMix)
{
	TempFolder folder;
	if (!soundcheck::DiskDriverAvailable((folder.Root / "probe.raw").string()))
		GTEST_SKIP() << "this SDL build has no disk audio driver";
	WriteOgg(folder.Root / "audio/tracks/stream.ogg", 11000);
	soundcheck::TCaptureOptions options;
	options.GameDir = folder.Root.string();
	options.CatalogueText = R"(<Sound Src="tracks/stream.ogg" IsMusic="1"/>)";
	options.Names = {"tracks/stream"};
	options.RawPath = (folder.Root / "output.raw").string();
	options.MusicPastLoopSeconds = 0.5;
	const soundcheck::TCapture capture = soundcheck::CaptureSounds(options);
	const soundcheck::TCheckReport report = soundcheck::CheckCapture(soundcheck::ReadRecording(options.RawPath), capture);
	ASSERT_EQ(report.Sounds.size(), 1u);
	const soundcheck::TSoundCheck &track = report.Sounds[0];
	std::string problems;
	for (const std::string &p : track.Problems)
		problems += p + "; ";
	EXPECT_TRUE(track.Problems.empty()) << problems;
	EXPECT_TRUE(track.Audible);
	EXPECT_EQ(track.LoopFrames, 11000u);
	EXPECT_EQ(track.PeriodFrames, 11000u);
	EXPECT_TRUE(track.PlayingPastLoop);
	EXPECT_EQ(track.NoiseLsb, 0);
}

} // namespace
