#pragma once
// Shared by the manager tests: a configuration with the keys the manager, the players and the
// dialogs read, the dialog pictures and the debug font, a sound engine that records the volumes,
// an unopened render device, and a manager on stand-in screens over a store file in a scratch folder.

#include "../scene/AnimationTestKit.h"

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UUtils.h"
#include "game/UManager.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"
#include "tools/botkit/UStandInScreen.h"
#include "render/UD3DDevice.h"
#include "render/UFontText.h"
#include "scene/UGWidget.h"
#include "shell/UVanteroForm.h"
#include "text/UTextConvert.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantero::managertest {

// Records the volumes the engine is given.
class TVolumeEngine : public animtest::TRecordingSoundEngine {
public:
	void SetSoundVolume(int V) override { SoundVolumes.push_back(V); }
	void SetMusicVolume(int V) override { MusicVolumes.push_back(V); }

	std::vector<int> SoundVolumes;
	std::vector<int> MusicVolumes;
};

// A stand-in game screen that counts the live ones.
class TCountedGameScreen : public TGStandInGameScreen {
public:
	TCountedGameScreen(IManager &Manager, const TGameStart &Start) : TGStandInGameScreen(Manager, Start)
	{
		Peak = std::max(Peak, ++Live);
	}
	~TCountedGameScreen() override { --Live; }

	// Game screens alive now, and the most ever alive at once.
	static inline int Live = 0;
	static inline int Peak = 0;
};

class ManagerTest : public animtest::AnimationTest {
protected:
	void SetUp() override
	{
		AnimationTest::SetUp();
		Scratch.emplace("vantero-manager-");
		Folder = Scratch->Path;
		// The debug font: 40 glyphs of 6 pixels.
		AddDebugFont(u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%>-", 6);
		AddSequence("ui/confirm/confirm", 1, 301, 250);
		AddSequence("ui/confirm/btno", 4, 100, 40);
		AddSequence("ui/confirm/btyes", 4, 100, 40);

		Engine = std::make_shared<TVolumeEngine>();
		SoundEngine = Engine;
		SavedGame = {GameWidth, GameHeight};
		GameWidth = 800;
		GameHeight = 600;
		SavedResolution = {ResolutionTag, LanguageFolder};
		ResolutionTag = "R800x600";
		LanguageFolder = "L1033";
		SavedDevice = RenderDevice;
		RenderDevice = &Device;
		SavedCapture = CapturedWidget;
		SetCapture(nullptr);
		SavedIdle = IdleCountdown;
		SavedFullScreen = FullScreenSetting;
		SavedConfig = Config;
		const char *xml = R"(<Vantero ShowHighScoresTime="1000" InitialLevel="1" InitialSubLevel="1"
			InitialLifeCount="3" InitialPass="0" Ranks="300, 200, 100" ButtonPressSound="" BlinkMinTime="1" BlinkMaxTime="2">
			<ExitText X="10" Y="20" Width="280">EXIT</ExitText>
			<ChangeResolutionText1 X="10" Y="20" Width="280">KEEP</ChangeResolutionText1>
			<ChangeResolutionText2 X="10" Y="60" Width="280">%d</ChangeResolutionText2>
			<Tip Id="1">T1</Tip><Tip Id="2">T2</Tip><Tip Id="3">T3</Tip><Tip Id="4">T4</Tip><Tip Id="5">T5</Tip>
			<Tip Id="6">T6</Tip><Tip Id="7">T7</Tip><Tip Id="8">T8</Tip><Tip Id="9">T9</Tip><Tip Id="10">T10</Tip>
			</Vantero>)";
		ASSERT_TRUE(Document.load_string(xml));
		Root = GetVantero(Document);
		Config = Root.get();
		SavedTemplate = ChangeResolutionTemplate;
		ChangeResolutionTemplate = u"%d";
		TCountedGameScreen::Live = 0;
		TCountedGameScreen::Peak = 0;
	}

	void TearDown() override
	{
		Manager.reset();
		FreeSharedFonts();
		ChangeResolutionTemplate = SavedTemplate;
		Config = SavedConfig;
		FullScreenSetting = SavedFullScreen;
		IdleCountdown = SavedIdle;
		SetCapture(SavedCapture);
		RenderDevice = SavedDevice;
		ResolutionTag = SavedResolution[0];
		LanguageFolder = SavedResolution[1];
		GameWidth = SavedGame[0];
		GameHeight = SavedGame[1];
		Scratch.reset();
		AnimationTest::TearDown();
	}

	// The store file of the tests (created by the first store opened on it).
	std::string StoreFile() const { return (Folder / "store/Vantero Vista_16.store").string(); }

	// Stand-in screens; the game screens are counted.
	static TScreenFactory Screens()
	{
		TScreenFactory factory = StandInScreenFactory();
		factory.GameScreen = [](IManager &m, const TGameStart &start) {
			return MakeScreen<IGameScreenControl, TCountedGameScreen>(m, start);
		};
		return factory;
	}

	// A new manager over the test store (the previous one is freed first, which stores its data);
	// bundle loads and removals are logged as "+id" and "-id".
	TManager &MakeManager()
	{
		Manager.reset();
		Manager = std::make_unique<TManager>([this](bool on) { InputSwitches.push_back(on); }, Screens(),
			std::make_unique<TPlayerStore>(StoreFile()));
		Manager->LoadPack = [this](const std::string &id) { Bundles.push_back("+" + id); };
		Manager->RemovePack = [this](const std::string &id) { Bundles.push_back("-" + id); };
		return *Manager;
	}

	// One frame of the manager with the frame time.
	void Frame(double seconds)
	{
		FrameTime = seconds;
		Manager->RenderCurrent();
	}

	// Frames of Step seconds until Seconds have passed.
	void Frames(double seconds, double step = 0.1)
	{
		for (double t = 0; t < seconds - 1e-9; t += step)
			Frame(step);
	}

	// A named profile in slot Index (as the player selection makes one).
	void AddProfile(int Index, const std::u16string &Name)
	{
		TPlayer &player = Manager->GetPlayer(Index);
		player.Empty = false;
		player.Name = Name;
	}

	TD3DDevice Device;
	std::shared_ptr<TVolumeEngine> Engine;
	std::unique_ptr<TManager> Manager;
	std::vector<bool> InputSwitches;
	std::vector<std::string> Bundles;
	std::filesystem::path Folder;

private:
	std::optional<animtest::TScratchFolder> Scratch;
	std::array<int, 2> SavedGame{};
	std::array<std::string, 2> SavedResolution;
	TD3DDevice *SavedDevice = nullptr;
	TGWidget *SavedCapture = nullptr;
	double SavedIdle = 0;
	bool SavedFullScreen = false;
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	TXMLVanteroType *SavedConfig = nullptr;
	std::u16string SavedTemplate;
};

} // namespace vantero::managertest
