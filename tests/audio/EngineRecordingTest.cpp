// Records what the sound engine really mixes (SDL's disk audio driver) for a few tiny generated
// sounds and checks it the way tools/soundcheck does for the game's own audio.

#include "tools/soundcheck/Analysis.h"
#include "tools/soundcheck/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace vantero;
using namespace vantero::soundcheck;
namespace fs = std::filesystem;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A 44.1 kHz mono 16-bit PCM file of the given samples (-1..1).
void WriteWav(const fs::path &path, const std::vector<double> &samples)
{
	fs::create_directories(path.parent_path());
	std::ofstream out(path, std::ios::binary);
	auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
	auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
	const auto bytes = static_cast<uint32_t>(samples.size() * 2);
	out.write("RIFF", 4);
	u32(36 + bytes);
	out.write("WAVEfmt ", 8);
	u32(16);
	u16(1);         // PCM
	u16(1);         // mono
	u32(44100);
	u32(44100 * 2); // bytes per second
	u16(2);         // block align
	u16(16);
	out.write("data", 4);
	u32(bytes);
	for (const double s : samples)
		u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
}

std::vector<double> Tone(size_t frames, double hz, double amplitude, const std::function<double(size_t)> &envelope)
{
	std::vector<double> samples(frames);
	for (size_t i = 0; i < frames; ++i)
		samples[i] = amplitude * envelope(i) * std::sin(2 * Pi * hz * static_cast<double>(i) / 44100.0);
	return samples;
}

// 441 Hz repeats every 100 frames: 11000 frames loop cleanly, 11025 end on a crest and jump to 0.
const char *const Catalogue = R"(
<Sound Src="fx/blip.wav" Vol="0,8" Polyphony="2"/>
<Sound Src="fx/hush.wav"/>
<Sound Src="fx/gone.wav"/>
<Sound Src="tracks/loop.wav" IsMusic="1"/>
<Sound Src="tracks/seam.wav" IsMusic="1"/>
<Sound Src="fx/loud 1.wav" Polyphony="8"/>
<Sound Src="fx/loud 2.wav" Polyphony="8"/>
<Sound Src="fx/loud 3.wav" Polyphony="8"/>
<Sound Src="fx/blips.wav" Vol="0,8" Polyphony="8"/>
<Sound Src="tracks/tone.wav" IsMusic="1"/>
)";

class EngineRecordingTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::random_device random;
		do
			Root = fs::path("/tmp") / ("vantero-recording-" + std::to_string(random()));
		while (!fs::create_directory(Root));
		if (!DiskDriverAvailable((Root / "probe.raw").string()))
			GTEST_SKIP() << "this SDL build has no disk audio driver";

		const auto fade = [](size_t i) { return std::min(1.0, std::min(static_cast<double>(i), 4410.0 - i) / 220.0); };
		WriteWav(Root / "audio/fx/blip.wav", Tone(4410, 1000, 0.5, fade));
		WriteWav(Root / "audio/fx/hush.wav", std::vector<double>(4410, 0.0));
		const auto flat = [](size_t) { return 1.0; };
		WriteWav(Root / "audio/tracks/loop.wav", Tone(11000, 441, 0.6, flat));
		WriteWav(Root / "audio/tracks/seam.wav", Tone(11025, 441, 0.6, flat));
		for (const int n : {1, 2, 3})
			WriteWav(Root / ("audio/fx/loud " + std::to_string(n) + ".wav"), Tone(8820, 300.0 * n, 0.95, fade));
		WriteWav(Root / "audio/fx/blips.wav", Tone(4410, 1000, 0.5, fade));
		WriteWav(Root / "audio/tracks/tone.wav", Tone(11000, 441, 0.95, flat));
	}
	void TearDown() override { fs::remove_all(Root); }

	TCaptureOptions Options(const std::vector<std::string> &names) const
	{
		TCaptureOptions options;
		options.GameDir = Root.string();
		options.CatalogueText = Catalogue;
		options.Names = names;
		options.RawPath = (Root / "output.raw").string();
		options.MusicPastLoopSeconds = 0.5;
		return options;
	}

	TCheckReport Check(const std::vector<std::string> &names)
	{
		const TCaptureOptions options = Options(names);
		const TCapture capture = CaptureSounds(options);
		return CheckCapture(ReadRecording(options.RawPath), capture);
	}

	// The largest sample magnitude recorded after a burst of the names, copies times each. The
	// driver writes in real time, so that the burst falls between two of its blocks.
	int BurstPeak(const std::vector<std::string> &names, int copies)
	{
		TCaptureOptions options = Options(names);
		options.RealTime = true;
		const TBurst burst = CaptureBurst(options, copies);
		const TRecording recording = ReadRecording(options.RawPath);
		int peak = 0;
		for (size_t i = burst.PlayBefore * RecordChannels; i < recording.Samples.size(); ++i)
			peak = std::max(peak, std::abs(static_cast<int>(recording.Samples[i])));
		return peak;
	}

	// The largest step between neighbouring samples of one channel in recorded frames [from, to).
	static int LargestStep(const TRecording &recording, size_t from, size_t to)
	{
		int step = 0;
		for (size_t f = std::max<size_t>(from, 1); f < std::min(to, recording.Frames()); ++f)
			for (int c = 0; c < RecordChannels; ++c)
				step = std::max(step, std::abs(recording.At(f, c) - recording.At(f - 1, c)));
		return step;
	}

	static std::string Problems(const TSoundCheck &check)
	{
		std::string text;
		for (const std::string &p : check.Problems)
			text += p + "; ";
		return text;
	}

	fs::path Root;
};

TEST_F(EngineRecordingTest, CleanSoundsPlayAtTheEngineVolumeAndTheMusicLoopsSeamlessly)
{
	const TCheckReport report = Check({"fx/blip", "tracks/loop"});
	ASSERT_EQ(report.Sounds.size(), 2u);
	EXPECT_TRUE(report.Problems.empty());
	EXPECT_EQ(report.LeadInLsb, 0);

	const TSoundCheck &blip = report.Sounds[0];
	EXPECT_TRUE(blip.Problems.empty()) << Problems(blip);
	EXPECT_TRUE(blip.Audible);
	// Vol 0,8 x SoundVolume 55 = 44, a mixer volume of 56/128: 16384 (0.5 of full scale) becomes 7168.
	EXPECT_NEAR(blip.PeakDb, SampleDb(7168), 0.05);
	EXPECT_NEAR(blip.ExpectedPeakDb, blip.PeakDb, 0.05);
	EXPECT_LT(blip.RmsDb, blip.PeakDb - 2.0);
	EXPECT_EQ(blip.NoiseLsb, 0); // nothing after its end, nor after the stop

	const TSoundCheck &loop = report.Sounds[1];
	EXPECT_TRUE(loop.Problems.empty()) << Problems(loop);
	EXPECT_EQ(loop.LoopFrames, 11000u);
	EXPECT_EQ(loop.PeriodFrames, 11000u);
	EXPECT_TRUE(loop.PlayingPastLoop);
	EXPECT_LE(loop.SeamStep, loop.NeighbourStep);
	EXPECT_GT(loop.NeighbourStep, 0);
	EXPECT_NEAR(loop.SecondPassRmsDb, loop.FirstPassRmsDb, 0.01);
	EXPECT_EQ(loop.NoiseLsb, 0); // StopSound silenced it
	EXPECT_TRUE(report.Ok());
}

TEST_F(EngineRecordingTest, SilenceMissingFilesAndAClickingLoopFailTheCheck)
{
	const TCheckReport report = Check({"fx/hush", "fx/gone", "tracks/seam", "fx/blip"});
	ASSERT_EQ(report.Sounds.size(), 4u);
	EXPECT_FALSE(report.Ok());

	struct Expected {
		const char *Name;
		std::vector<std::string> Problems; // the start of each problem text, in order
	};
	const Expected expected[] = {
		{"fx/hush", {"recorded silence"}},
		{"fx/gone", {"the engine did not load its file", "recorded silence"}},
		{"tracks/seam", {"clicks at the loop point"}},
		{"fx/blip", {}}, // what comes after the faulty sounds is still judged on its own
	};
	for (size_t i = 0; i < std::size(expected); ++i) {
		const TSoundCheck &check = report.Sounds[i];
		SCOPED_TRACE(check.Name);
		EXPECT_EQ(check.Name, expected[i].Name);
		ASSERT_EQ(check.Problems.size(), expected[i].Problems.size()) << Problems(check);
		for (size_t p = 0; p < check.Problems.size(); ++p)
			EXPECT_EQ(check.Problems[p].rfind(expected[i].Problems[p], 0), 0u) << check.Problems[p];
	}
	// The clicking track still loops and plays on: only its seam is wrong.
	const TSoundCheck &seam = report.Sounds[2];
	EXPECT_EQ(seam.PeriodFrames, 11025u);
	EXPECT_TRUE(seam.PlayingPastLoop);
	EXPECT_GT(seam.SeamStep, 10 * seam.NeighbourStep);
}

// The mix never reaches full scale: not when one sound starts eight times in one frame, nor when
// every sound does. Three near-full-scale tones at the effect volume are 0.5 of full scale each.
TEST_F(EngineRecordingTest, NoPileUpOfSoundsStartedInOneFrameReachesFullScale)
{
	const int ceiling = static_cast<int>(32768 * 0.892);
	struct Case {
		std::vector<std::string> Names;
		int Copies;
	};
	const Case cases[] = {
		{{"fx/loud 1"}, 8},
		{{"fx/loud 1", "fx/loud 2", "fx/loud 3", "fx/blip", "fx/blips"}, 8},
		{{}, 1}, // every effect of the catalogue once
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.Names.size());
		const int peak = BurstPeak(c.Names, c.Copies);
		EXPECT_GT(peak, 10000);
		EXPECT_LE(peak, ceiling);
	}
}

// Copies started in one frame sound as one copy turned up by the square root of their number, at
// most 6 dB: eight blips (7168 alone) peak at twice one, far from eight times. (The mixer's volume
// has 128 steps; a burst that a mixer block happens to split is tried once more.)
TEST_F(EngineRecordingTest, IdenticalSoundsStartedTogetherPlayAsOneGroup)
{
	const auto quieter = [this](int copies) { return std::min(BurstPeak({"fx/blips"}, copies), BurstPeak({"fx/blips"}, copies)); };
	EXPECT_NEAR(quieter(1), 7168, 40);
	EXPECT_NEAR(quieter(2), 7168 * std::sqrt(2.0), 7168 * 0.02);
	EXPECT_NEAR(quieter(8), 2 * 7168, 7168 * 0.02);
}

// A loud tone stopped at once, mid-waveform, ends on a ramp: no step in the output is much larger
// than the steps of the tone itself.
TEST_F(EngineRecordingTest, AStopWithoutFadeEndsWithoutAClick)
{
	const TCaptureOptions options = Options({"tracks/tone"});
	const TCapture capture = CaptureSounds(options);
	const TRecording recording = ReadRecording(options.RawPath);
	const TCapturedSound &tone = capture.Sounds.at(0);
	const int playing = LargestStep(recording, tone.PlayAfter + 5000, tone.StopBefore);
	EXPECT_GT(playing, 500);
	EXPECT_LE(LargestStep(recording, tone.StopBefore, capture.EndFrames), playing + playing / 5);
}

} // namespace
