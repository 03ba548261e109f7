/*
 * Tests the compact PCM form in which the mixer keeps decoded sound, and the reader that plays it
 * back. CompactPcm packs float stereo frames into 16-bit samples, keeping one channel when left
 * equals right in every frame. A TMixerPcmReader shares the packed sound through a shared pointer,
 * and each Fill writes the frames asked for. A one-shot sound is padded with silence after its
 * end, and a loop wraps to its start. Ended reports the end, and TakeEnd reports it once.
 */
#include "platform/PMixerPcm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantero::platform;

namespace {

// Float stereo as the mixer decodes 16-bit samples: each value over 32768.
std::vector<float> Stereo(const std::vector<int> &left, const std::vector<int> &right)
{
	std::vector<float> out;
	for (size_t f = 0; f < left.size(); ++f) {
		// Every 16-bit value divided by 32768 is exact in a float, so packing and reading back can
		// match sample for sample.
		out.push_back(static_cast<float>(left[f]) / 32768.0f);
		out.push_back(static_cast<float>(right[f]) / 32768.0f);
	}
	return out;
}

// Reads a reader in blocks of the given sizes, one after the other, as the mixer asks.
std::vector<float> Read(TMixerPcmReader &reader, const std::vector<size_t> &blocks)
{
	std::vector<float> out;
	for (const size_t frames : blocks) {
		// Filled with 99 first, so any frame that Fill leaves unwritten shows in the comparison.
		std::vector<float> block(2 * frames, 99.0f);
		reader.Fill(block.data(), frames);
		out.insert(out.end(), block.begin(), block.end());
	}
	return out;
}

} // namespace

TEST(MixerPcm, KeepsOneChannelForMonoAndEvery16BitValueUnchanged)
{
	const std::vector<int> values = {0, 1, -1, 32767, -32768, 12345, -20000};
	const struct {
		std::vector<int> Right;
		int Channels;
	} cases[] = {
		{values, 1},
		{{0, 1, -1, 32767, -32768, 12345, -19999}, 2},
	};
	for (const auto &c : cases) {
		const std::vector<float> stereo = Stereo(values, c.Right);
		const TMixerPcm pcm = CompactPcm(stereo.data(), values.size());
		EXPECT_EQ(pcm.Channels, c.Channels);
		EXPECT_EQ(pcm.Frames(), values.size());
		// Two bytes per sample per channel: 7 frames take 14 bytes mono, 28 stereo.
		EXPECT_EQ(pcm.Bytes(), values.size() * 2 * static_cast<size_t>(c.Channels));
		// What the reader plays is what the mixer had decoded, sample for sample.
		TMixerPcmReader reader(std::make_shared<const TMixerPcm>(pcm), false);
		EXPECT_EQ(Read(reader, {values.size()}), stereo);
	}
	// 1.5 and -2.0 lie outside [-1, 1] and are clamped to 32767 and -32768. Equal channels leave
	// one sample per frame.
	const std::vector<float> loud = {1.5f, 1.5f, -2.0f, -2.0f};
	const TMixerPcm clamped = CompactPcm(loud.data(), 2);
	EXPECT_EQ(clamped.Samples, (std::vector<int16_t>{32767, -32768}));
}

TEST(MixerPcm, ASampleEndsInSilenceOnceAndALoopGoesOnWithoutAGap)
{
	const std::vector<int> values = {100, 200, 300, 400, 500};
	const std::vector<float> stereo = Stereo(values, values);
	const auto pcm = std::make_shared<const TMixerPcm>(CompactPcm(stereo.data(), values.size()));

	TMixerPcmReader once(pcm, false);
	std::vector<float> expected = stereo;
	// The expected output is the 5 frames of sound and then 3 silent frames, 16 floats in all.
	expected.resize(2 * 8, 0.0f);
	// After 3 of the 5 frames the sound has not ended. The next read of 5 gives frames 4 and 5,
	// then 3 silent frames, and ends it.
	EXPECT_EQ(Read(once, {3}), std::vector<float>(expected.begin(), expected.begin() + 6));
	EXPECT_FALSE(once.Ended());
	EXPECT_EQ(Read(once, {5}), std::vector<float>(expected.begin() + 6, expected.end()));
	EXPECT_TRUE(once.Ended());
	EXPECT_TRUE(once.TakeEnd());
	EXPECT_FALSE(once.TakeEnd());

	TMixerPcmReader looping(pcm, true);
	std::vector<float> twice = stereo;
	twice.insert(twice.end(), stereo.begin(), stereo.end());
	twice.insert(twice.end(), stereo.begin(), stereo.begin() + 2);
	// Reads of 2, 7 and 2 frames make 11 frames of a 5-frame loop: two whole passes and then the
	// first frame again, with no silence between.
	EXPECT_EQ(Read(looping, {2, 7, 2}), twice);
	EXPECT_FALSE(looping.Ended());
	EXPECT_FALSE(looping.TakeEnd());

	// A TMixerPcm with no frames gives silence and counts as ended, even when looping.
	const auto empty = std::make_shared<const TMixerPcm>();
	TMixerPcmReader nothing(empty, true);
	EXPECT_EQ(Read(nothing, {3}), std::vector<float>(6, 0.0f));
	EXPECT_TRUE(nothing.Ended());
}
