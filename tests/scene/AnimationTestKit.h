#pragma once
// Test doubles for animation tests: a sprite pool of recording sprites, a recording sound
// engine and a fixture that installs both and drives the frame timer by hand.

#include "audio/IGSoundEngine.h"
#include "config/UUtils.h"
#include "render/USpritePool.h"
#include "scene/UAnimation.h"
#include "text/UTextConvert.h"
#include "text/UUnicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vantero::animtest {

// One recorded TSprite::Draw call.
struct TDrawCall {
	std::string Sequence;
	int Frame = 0;
	TRect Source;
	int Alpha = 0;
	uint8_t Mode = 0;
	double Scale = 0;
	double X = 0;
	double Y = 0;
};

inline std::vector<TDrawCall> &DrawLog()
{
	static std::vector<TDrawCall> log;
	return log;
}

class TRecordingSprite : public TSprite {
public:
	TRecordingSprite(std::string sequence, int frame, int width, int height) : Sequence(std::move(sequence)), FrameNo(frame)
	{
		Width = width;
		Height = height;
	}
	void Draw(TRect sourceRect, int alpha, uint8_t mode, double scale, double x, double y) override
	{
		DrawLog().push_back(TDrawCall{Sequence, FrameNo, sourceRect, alpha, mode, scale, x, y});
	}

private:
	std::string Sequence;
	int FrameNo;
};

class TRecordingSoundEngine : public IGSoundEngine {
public:
	void LoadSounds() override {}
	bool IsSoundPlaying(const std::string &) override { return false; }
	void SetSoundVolume(int) override {}
	void PlaySound(const std::string &name, int volume) override
	{
		Played.push_back(name);
		Volumes.push_back(volume);
	}
	void StopSound(const std::string &, double) override {}
	void StopAllSounds(bool) override {}
	void FadeSound(const std::string &, bool, double) override {}
	void SetMusicVolume(int) override {}
	// How often the sound was played.
	int Count(const std::string &name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

	std::vector<std::string> Played;
	std::vector<int> Volumes;
};

// A fresh folder under the temporary folder, the working folder for the life of the object; then the
// previous working folder comes back and the folder is removed.
class TScratchFolder {
public:
	explicit TScratchFolder(const std::string &prefix)
		: Saved(std::filesystem::current_path()),
		  Path(std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device()())))
	{
		std::filesystem::create_directories(Path);
		std::filesystem::current_path(Path);
	}
	~TScratchFolder()
	{
		std::error_code ignored;
		std::filesystem::current_path(Saved, ignored);
		std::filesystem::remove_all(Path, ignored);
	}
	TScratchFolder(const TScratchFolder &) = delete;
	TScratchFolder &operator=(const TScratchFolder &) = delete;

	const std::filesystem::path Saved;
	const std::filesystem::path Path;
};

// Installs a pool with "box" (1 frame 40x30), "walk" (4 frames 20x10) and "spin" (10 frames
// 16x16), and a recording sound engine; restores the globals afterwards.
class AnimationTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		SavedPool = SpritePool;
		SavedEngine = SoundEngine;
		AddSequence("box", 1, 40, 30);
		AddSequence("walk", 4, 20, 10);
		AddSequence("spin", 10, 16, 16);
		SpritePool = &Pool;
		Sound = std::make_shared<TRecordingSoundEngine>();
		SoundEngine = Sound;
		DrawLog().clear();
		FrameTime = 0;
		ErrorRaised = false;
	}
	void TearDown() override
	{
		SpritePool = SavedPool;
		SoundEngine = SavedEngine;
		FrameTime = 0;
		ErrorRaised = false;
	}

	void AddSequence(const std::string &name, int frames, int width, int height)
	{
		auto sequence = std::make_unique<TSequence>(name, true);
		for (int i = 0; i < frames; ++i)
			sequence->AddFrame(std::make_unique<TRecordingSprite>(name, i, width, height));
		Pool.AddSequence("test", std::move(sequence));
	}

	// Writes the bitmap font "DebugFont" of the glyphs, each GlyphWidth pixels wide, into cfg/no-tfx/fonts
	// of the working folder, and adds its picture "fonts/debugfont" (the glyphs in one row, 10 high).
	void AddDebugFont(const std::u16string &glyphs, int glyphWidth)
	{
		const std::u16string width = Utf8ToUtf16(std::to_string(glyphWidth));
		std::u16string widths;
		for (size_t i = 0; i < glyphs.size(); ++i)
			widths += (i ? u"*" : u"") + width;
		std::filesystem::create_directories("cfg/no-tfx/fonts");
		WriteWideTextFile("cfg/no-tfx/fonts/DebugFont.des", glyphs + u"\r\n" + widths);
		AddSequence("fonts/debugfont", 1, static_cast<int>(glyphs.size()) * glyphWidth, 10);
	}

	// Renders once with the given frame time and returns the draw calls of that frame.
	std::vector<TDrawCall> RenderFrame(TAnimation &animation, double frameTime)
	{
		FrameTime = frameTime;
		DrawLog().clear();
		animation.Render();
		return DrawLog();
	}

	// Renders once and returns the single draw of that frame (fails when there is not exactly one).
	TDrawCall RenderOne(TAnimation &animation, double frameTime)
	{
		const std::vector<TDrawCall> calls = RenderFrame(animation, frameTime);
		EXPECT_EQ(calls.size(), 1u);
		return calls.empty() ? TDrawCall{} : calls.front();
	}

	TSpritePool Pool{true};
	std::shared_ptr<TRecordingSoundEngine> Sound;

private:
	TSpritePool *SavedPool = nullptr;
	std::shared_ptr<IGSoundEngine> SavedEngine;
};

// Expects the call to raise the game error with the message and set ErrorRaised.
template <typename Call>
void ExpectGameError(Call call, const std::string &message)
{
	ErrorRaised = false;
	try {
		call();
		ADD_FAILURE() << "no error, expected " << message;
	} catch (const EGameError &error) {
		EXPECT_EQ(error.what(), message);
	}
	EXPECT_TRUE(ErrorRaised);
	ErrorRaised = false;
}

} // namespace vantero::animtest
