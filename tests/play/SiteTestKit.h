#pragma once
// The building site without its game screen: a fake IGameScreen whose every answer is settable and
// whose calls are recorded, blank sprites named like the game's with the shipped frame counts, a
// recording sound engine, a fixed frame time, and the shipped game data (expanded once per layout)
// for tests that need real level and tuning values. Shared by the tests of the site's objects.

#include "../scene/AnimationTestKit.h"

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UConfigLevels.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "play/IAmbulance.h"
#include "play/IBlockCarrying.h"
#include "play/IBrick.h"
#include "play/IGameScreen.h"
#include "play/IHawker.h"
#include "play/IMechanic.h"
#include "play/ITimeBar.h"
#include "play/IWorker.h"
#include "tools/botkit/UBotSite.h"
#include "render/UBlankSequence.h"
#include "render/USpritePool.h"
#include "text/UTextConvert.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vantero::sitetest {

// --- Sprites ---

// The site's pictures as blank sequences with the shipped frame counts (sizes as proposed for the art):
// the figures the bot's site has too (play/UBotSite.h), and those only these tests need.
inline void AddSiteSequences(TSpritePool &pool)
{
	const auto add = [&pool](const std::string &name, int frames, int width, int height) {
		AddBlankSequence(pool, "site", name, frames, width, height);
	};
	struct TEntry {
		const char *Name;
		int Frames;
		int Width;
		int Height;
	};
	static const TEntry entries[] = {
		{"characters/workerrunmad", 17, 40, 64},
		{"characters/prorab01", 30, 60, 64}, {"characters/prorab02", 33, 60, 64}, {"characters/prorab03", 36, 60, 64},
		{"characters/prorab04", 53, 60, 64}, {"characters/prorab05", 32, 60, 64},
		{"characters/hawkerwalk", 10, 48, 70}, {"characters/hawkerstand", 37, 48, 70},
		{"characters/hawkercallfeeder", 32, 48, 70}, {"characters/girlwalk", 16, 36, 64},
		{"characters/girlturn", 8, 36, 64}, {"characters/girlcharm", 24, 36, 64},
		{"elements/box01dropped", 1, 50, 50}, {"elements/box02dropped", 1, 50, 50},
		{"elements/box01rotate", 10, 70, 70}, {"elements/box02rotate", 10, 70, 70},
		{"stuff/bubble01", 1, 4, 4}, {"stuff/bubble02", 1, 6, 6}, {"stuff/bubble03", 1, 8, 8},
		{"stuff/life", 36, 40, 40},
	};
	for (const TEntry &e : entries)
		add(e.Name, e.Frames, e.Width, e.Height);
	for (int i = 1; i <= 6; ++i)
		add("characters/small" + TwoDigits(i), 10, 16, 24);
	// Bricks of 20 pixels here (the bot's site adds 16-pixel ones only where none are).
	for (int v = 1; v <= 4; ++v) {
		add("bricks/brickroll" + TwoDigits(v), 16, 20, 20);
		add("bricks/brickfall" + TwoDigits(v), 6, 20, 20);
		add("bricks/brickcrack" + TwoDigits(v), 8, 20, 20);
	}
	for (const int points : {30, 50, 60, 100, 150, 200, 300})
		add("scores/" + Format("%03d", points), 1, 64, 32);
	for (int n = 0; n <= 5; ++n) {
		add("stuff/life" + TwoDigits(n) + "Appear", 18, 40, 40);
		add("stuff/life" + TwoDigits(n) + "Disappear", 18, 40, 40);
	}
	for (int level = 1; level <= 7; ++level) {
		const std::string folder = "levels/" + TwoDigits(level) + "/";
		add(folder + "timeline", 1, 43, 329);
		add(folder + "timeline_leafs", 1, 43, 329);
		add(folder + "vantero", 28, 300, 300);
	}
	vantero::AddSiteSequences(pool);
}

// --- Sound ---

// Records the sounds played; IsSoundPlaying reports Playing as still playing.
class TSiteSound : public animtest::TRecordingSoundEngine {
public:
	bool IsSoundPlaying(const std::string &name) override { return Playing == name; }

	// The one sound that IsSoundPlaying reports as still playing.
	std::string Playing;
};

// --- The fake game screen ---

class TSiteScreen : public IGameScreen {
public:
	struct TMessage {
		uint8_t Number;
		bool Hold;
		bool Exclusive;
	};

	IAmbulance *GetAmbulance() override { return Ambulance; }
	double GetScore() override { return Score; }
	void SetScore(double Value) override { Score = Value; }
	double GetLifePoints() override { return LifePoints; }
	int GetLevel() override { return Level; }
	int GetSubLevelNo() override { return SubLevelNo; }
	TXMLLevelType &GetLevelNode() override
	{
		if (LevelNode == nullptr)
			RaiseGameError("TSiteScreen: no level node");
		return *LevelNode;
	}
	TXMLSubLevelType &GetSubLevel() override
	{
		if (SubLevel == nullptr)
			RaiseGameError("TSiteScreen: no sublevel");
		return *SubLevel;
	}
	IWorker *GetWorker(int Index) override { return Workers.at(static_cast<size_t>(Index)); }
	int WorkerCount() override { return static_cast<int>(Workers.size()); }
	IBrick *GetBrick(int Index) override { return Bricks.at(static_cast<size_t>(Index)); }
	int BrickCount() override { return static_cast<int>(Bricks.size()); }
	IMechanic *GetMechanic() override { return Mechanic; }
	ITimeBar *GetTimeBar() override { return TimeBar; }
	IBlockCarrying *GetBlockCarrying() override { return BlockCarrying; }
	IHawker *GetHawker() override { return Hawker; }
	uint8_t GetEndState() override { return EndState; }
	std::string GetLevelFolder() override { return "levels/" + TwoDigits(Level) + "/"; }
	int GetLives() override { return Lives; }
	void AddBrick(double X, double Y) override { BricksAdded.push_back({X, Y}); }
	void WorkerExplode(TAnimation &Figure) override { Exploded.push_back(&Figure); }
	void ShowMessage(uint8_t Number, bool Hold, bool Exclusive) override { Messages.push_back({Number, Hold, Exclusive}); }
	void WinSubLevel() override { ++Wins; }
	void LoseSubLevel() override { ++Losses; }
	void TogglePause(bool) override { ++PauseToggles; }
	void ControllerPause() override { ++ControllerPauses; }
	void LowerParchAndPause() override { ++ParchPauses; }
	bool IsGamePaused() override { return Paused; }

	// Answers (settable; the objects are held, not owned).
	IAmbulance *Ambulance = nullptr;
	IMechanic *Mechanic = nullptr;
	ITimeBar *TimeBar = nullptr;
	IBlockCarrying *BlockCarrying = nullptr;
	IHawker *Hawker = nullptr;
	std::vector<IWorker *> Workers;
	std::vector<IBrick *> Bricks;
	TXMLLevelType *LevelNode = nullptr;
	TXMLSubLevelType *SubLevel = nullptr;
	double Score = 0;
	double LifePoints = 0;
	int Level = 1;
	int SubLevelNo = 1;
	uint8_t EndState = esPlaying;
	int Lives = 3;
	bool Paused = false;

	// Calls received.
	std::vector<std::pair<double, double>> BricksAdded;
	std::vector<TAnimation *> Exploded;
	std::vector<TMessage> Messages;
	int Wins = 0;
	int Losses = 0;
	int PauseToggles = 0;
	int ControllerPauses = 0;
	int ParchPauses = 0;
};

// --- Stand-ins for the figures that other parts of the site provide ---

// A brick lying (or in any state set) at a place, that records what is done to it.
class TFakeBrick : public IBrick {
public:
	TFakeBrick(double x, double y, int variant, uint8_t state = bsLying) : Variant(variant), State(state)
	{
		LastKey().X = x;
		LastKey().Y = y;
	}
	uint8_t GetState() override { return State; }
	int GetVariant() override { return Variant; }
	bool IsUseful() override { return Useful; }
	void AssignToWorker() override
	{
		if (State != bsLying)
			RaiseGameError("AssignToWorker failed");
		State = bsAssigned;
	}
	void Remove() override { State = bsGone; }
	void Crack(double Delay) override
	{
		CrackDelay = Delay;
		if (State != bsGone)
			State = bsCracking;
	}
	bool IsNotCracking() override { return State != bsCracking; }

	int Variant;
	uint8_t State;
	bool Useful = true;
	double CrackDelay = -1;
};

// A hawker standing at a place in a settable state; it takes up to Food orders.
class TFakeHawker : public IHawker {
public:
	TFakeHawker(double x, double y)
	{
		LastKey().X = x;
		LastKey().Y = y;
	}
	uint8_t GetState() override { return State; }
	bool TakeOrder() override
	{
		if (State != 1 || Food <= 0)
			return false;
		--Food;
		++Orders;
		return true;
	}
	void Arrive() override { State = 0; }
	void Sell() override { ++Sold; }
	void ExplodeAfter(double Delay) override { ExplodeDelay = Delay; }
	bool IsAbsent() override { return State == 2 || State == 3; }

	uint8_t State = 1;
	int Food = 3;
	int Orders = 0;
	int Sold = 0;
	double ExplodeDelay = -1;
};

// Medics that note every call for help.
class TFakeAmbulance : public IAmbulance {
public:
	void Rescue(IWorker &Worker) override
	{
		++Calls;
		Patient = &Worker;
	}
	int Calls = 0;
	IWorker *Patient = nullptr;
};

// --- Shipped data ---

// The shipped configuration expanded for a layout ("R800x600", "R1280x720"), parsed once per process.
inline TXMLVanteroType &ShippedData(const std::string &resolutionTag)
{
	struct TLoaded {
		pugi::xml_document Document;
		std::unique_ptr<TXMLVanteroType> Root;
	};
	static std::map<std::string, std::unique_ptr<TLoaded>> loaded;
	auto found = loaded.find(resolutionTag);
	if (found != loaded.end())
		return *found->second->Root;
	namespace fs = std::filesystem;
	const fs::path folder = fs::temp_directory_path() / ("vantero-site-" + std::to_string(std::random_device{}()));
	fs::create_directories(folder);
	fs::copy(fs::path(VANTERO_SOURCE_DIR) / "data", folder, fs::copy_options::recursive);
	const fs::path previous = fs::current_path();
	const std::string savedTag = ResolutionTag;
	const std::string savedLanguage = LanguageFolder;
	ResolutionTag = resolutionTag;
	LanguageFolder = "L1033";
	std::string text;
	fs::current_path(folder);
	try {
		text = Utf16ToUtf8(ExpandConfigFile());
	} catch (...) {
		fs::current_path(previous);
		ResolutionTag = savedTag;
		LanguageFolder = savedLanguage;
		throw;
	}
	fs::current_path(previous);
	ResolutionTag = savedTag;
	LanguageFolder = savedLanguage;
	std::error_code ignored;
	fs::remove_all(folder, ignored);
	auto entry = std::make_unique<TLoaded>();
	if (!entry->Document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
		throw EGameError("shipped configuration is not well-formed");
	entry->Root = GetVantero(entry->Document);
	TXMLVanteroType &root = *entry->Root;
	loaded[resolutionTag] = std::move(entry);
	return root;
}

// --- The fixture ---

class SiteTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		SavedPool = SpritePool;
		SavedSound = SoundEngine;
		SavedConfig = Config;
		sitetest::AddSiteSequences(Pool);
		SpritePool = &Pool;
		Sound = std::make_shared<TSiteSound>();
		SoundEngine = Sound;
		GameWidth = 800;
		GameHeight = 600;
		FrameTime = 0.01;
		VideoMemoryLow = false;
		SeedRandom(11);
		ErrorRaised = false;
	}
	void TearDown() override
	{
		SpritePool = SavedPool;
		SoundEngine = SavedSound;
		Config = SavedConfig;
		FrameTime = 0;
		VideoMemoryLow = false;
		ErrorRaised = false;
	}

	// Makes the shipped data of a layout the configuration, with its layout values and game size, and
	// points the screen at a level (1 to 7), pass 1, sublevel (1 to 7).
	void UseShippedData(int level = 1, int subLevel = 1, const std::string &resolutionTag = "R800x600")
	{
		TXMLVanteroType &root = ShippedData(resolutionTag);
		Config = &root;
		GameWidth = resolutionTag == "R1280x720" ? 1280 : 800;
		GameHeight = resolutionTag == "R1280x720" ? 720 : 600;
		ReadLayoutValues();
		Screen.Level = level;
		Screen.SubLevelNo = subLevel;
		Screen.LevelNode = &root.Level().Item(level - 1);
		Screen.SubLevel = &Screen.LevelNode->Pass().Item(0).Item(subLevel - 1);
	}

	// Loads a small document of one level with one sublevel: Keys are attributes of the root,
	// LevelAttributes of the Level, SubLevelAttributes and SubLevelChildren of the SubLevel.
	void UseDocument(const std::string &keys, const std::string &levelAttributes, const std::string &subLevelAttributes = "",
		const std::string &subLevelChildren = "")
	{
		const std::string xml = "<Vantero " + keys + "><Level " + levelAttributes + "><Pass><SubLevel TimeLimit=\"100\" "
			+ subLevelAttributes + ">" + subLevelChildren + "</SubLevel></Pass></Level></Vantero>";
		Document = std::make_unique<pugi::xml_document>();
		ASSERT_TRUE(Document->load_string(xml.c_str()));
		Root = GetVantero(*Document);
		Config = Root.get();
		Screen.LevelNode = &Root->Level().Item(0);
		Screen.SubLevel = &Screen.LevelNode->Pass().Item(0).Item(0);
	}

	// Renders the objects frame by frame for Seconds (the frame time is fixed).
	void Run(double seconds, const std::vector<TAnimation *> &objects)
	{
		const int frames = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < frames; ++i)
			for (TAnimation *a : objects)
				a->Render();
	}

	// Renders the objects frame by frame until the predicate holds (at most Seconds); true when it held.
	template <class P>
	bool RunUntil(P predicate, const std::vector<TAnimation *> &objects, double seconds = 60)
	{
		const int frames = static_cast<int>(seconds / FrameTime + 0.5);
		for (int i = 0; i < frames; ++i) {
			if (predicate())
				return true;
			for (TAnimation *a : objects)
				a->Render();
		}
		return predicate();
	}

	TSpritePool Pool{true};
	std::shared_ptr<TSiteSound> Sound;
	TSiteScreen Screen;
	std::unique_ptr<pugi::xml_document> Document;
	std::unique_ptr<TXMLVanteroType> Root;

private:
	TSpritePool *SavedPool = nullptr;
	std::shared_ptr<IGSoundEngine> SavedSound;
	TXMLVanteroType *SavedConfig = nullptr;
};

} // namespace vantero::sitetest
