#pragma once
// The game screen under the real manager, headless: the shipped data of a layout, blank pictures
// (the board's and the site's with their frame counts, any other picture the game asks for made
// blank the first time it is asked for), fonts over blank glyph pictures, a recording sound engine,
// a player store in a temporary folder and a fixed frame time. The manager's other screens are the
// stand-ins; its games are the real game screen.

#include "SiteTestKit.h"

#include "game/UManager.h"
#include "game/UPlayer.h"
#include "game/UPlayerStore.h"
#include "game/UScreenFactory.h"
#include "tools/botkit/UStandInScreen.h"
#include "tools/botkit/UBoardBot.h"
#include "play/UField.h"
#include "play/UGameScreen.h"
#include "play/UTimeBar.h"
#include "render/UBlankSequence.h"
#include "scene/UGWidget.h"
#include "text/UTextConvert.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>

namespace vantero::gamescreentest {

using namespace sitetest;

// Names of the pictures found missing so far in this process (added blank to every pool).
inline std::set<std::string> &LearnedPictures()
{
	static std::set<std::string> names;
	return names;
}

class GameScreenTest : public SiteTest {
protected:
	void SetUp() override
	{
		SiteTest::SetUp();
		SavedFolder = std::filesystem::current_path();
		UseShippedData(1, 1, "R800x600");
		ResolutionTag = "R800x600";
		LanguageFolder = "L1033";
		Folder = std::filesystem::temp_directory_path() / ("vantero-game-" + std::to_string(std::random_device()()));
		std::filesystem::create_directories(Folder / "cfg/no-tfx/fonts");
		std::filesystem::create_directories(Folder / "store");
		std::filesystem::current_path(Folder);
		// Fonts of 6-pixel glyphs: blanks, digits, letters and signs.
		const std::u16string glyphs = u" 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ%!_,.:;'?-/()";
		std::u16string widths;
		for (size_t i = 0; i < glyphs.size(); ++i)
			widths += i ? u"*6" : u"6";
		for (const char *font : {"font01", "font02", "font03", "font04", "font05", "font06", "DebugFont"}) {
			std::ofstream(Folder / "cfg/no-tfx/fonts" / (std::string(font) + ".des")) << Utf16ToUtf8(glyphs + u"\r\n" + widths);
			std::string name = std::string("fonts/") + font;
			for (char &c : name)
				c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			vantero::AddBlankSequence(Pool, "gamescreen", name, 1, static_cast<int>(glyphs.size()) * 6, 12);
		}
		AddBoardSequences(Pool, CellSize, 8);
		for (int level = 1; level <= 7; ++level)
			vantero::AddBlankSequence(Pool, "gamescreen", "levels/" + TwoDigits(level) + "/back", 1, GameWidth, GameHeight);
		vantero::AddBlankSequence(Pool, "gamescreen", "stuff/parch", 1, 530, 540);
		// The sparkles pick one of two pictures at random: both from the start.
		for (const char *name : {"stuff/meblink01", "stuff/meblink02"})
			LearnedPictures().insert(name);
		for (const std::string &name : LearnedPictures())
			AddPicture(name);
		SetFixedFrameStep(0);
		FrameTime = Step;
		SetCapture(nullptr);
		Prime();
	}

	void TearDown() override
	{
		Manager.reset();
		AmbientCastMaker = nullptr;
		MessageRollMaker = nullptr;
		std::filesystem::current_path(SavedFolder);
		std::error_code ignored;
		std::filesystem::remove_all(Folder, ignored);
		SetCapture(nullptr);
		SiteTest::TearDown();
	}

	// Once per process: a game played through its states (win, loss, game over, trophy) so that every
	// picture it asks for exists before a test makes its objects (a picture found missing half-way
	// through a frame would leave an object without its picture).
	void Prime()
	{
		static bool primed = false;
		if (primed)
			return;
		primed = true;
		MakeManager();
		Player().SubLevel = 7;
		Player().Lives = 2;
		Campaign();
		for (int round = 0; round < 3 && GameIsCurrent(); ++round) {
			ClickParch();
			RunUntil([&] { return !GameIsCurrent() || Game().EndState == esPlaying; }, 20);
			Frames(1);
			if (round == 0)
				Manager->WinSubLevel();
			else
				Manager->LoseSubLevel();
			RunToIntro();
		}
		Manager.reset();
		std::error_code ignored;
		std::filesystem::remove(Folder / "store/test.store", ignored);
		SetCapture(nullptr);
		SeedRandom(11);
	}

	// A blank picture of 20 frames (every picture the game asks for by name).
	void AddPicture(const std::string &name)
	{
		if (Pool.FindSequence(name) == nullptr)
			vantero::AddBlankSequence(Pool, "gamescreen", name, 20, 40, 40);
	}

	// Runs Action; a picture that is missing is added blank and the action runs again.
	void Guarded(const std::function<void()> &action)
	{
		static const std::regex missing("Sequence '(.*)' not loaded");
		for (int attempt = 0; attempt < 400; ++attempt) {
			try {
				action();
				return;
			} catch (const EGameError &e) {
				std::smatch m;
				const std::string message = e.what();
				if (!std::regex_search(message, m, missing))
					throw;
				LearnedPictures().insert(m[1].str());
				AddPicture(m[1].str());
				ErrorRaised = false;
			}
		}
		FAIL() << "too many missing pictures";
	}

	// A manager whose games are the real game screen, with the named profile "tester" (tips off) current.
	TManager &MakeManager(const std::u16string &name = u"tester", bool tipsOff = true)
	{
		TScreenFactory factory = StandInScreenFactory();
		factory.GameScreen = [](IManager &m, const TGameStart &start) {
			return MakeScreen<IGameScreenControl, TGameScreen>(m, start);
		};
		Guarded([&] {
			Manager.reset();
			Manager = std::make_unique<TManager>([](bool) {}, factory,
				std::make_unique<TPlayerStore>((Folder / "store/test.store").string()));
		});
		Manager->LoadPack = [](const std::string &) {};
		Manager->RemovePack = [](const std::string &) {};
		TPlayer &player = Manager->GetPlayer(1);
		player.Empty = false;
		player.Name = name;
		player.GetTips().SetTipsOff(tipsOff);
		Manager->SetPlayerIdx(1);
		return *Manager;
	}

	TPlayer &Player() { return Manager->GetPlayer(1); }

	// A campaign game of the current player's record.
	TGameScreen &Campaign()
	{
		Guarded([&] { Manager->ContinueCampaign(); });
		return Game();
	}

	TGameScreen &Game() { return dynamic_cast<TGameScreen &>(*Manager->GameScreenWidget()); }
	bool GameIsCurrent() { return Manager->GetCurrentWidget() == Manager->GameScreenWidget(); }

	// One frame of the manager.
	void Frame()
	{
		FrameTime = Step;
		Guarded([&] { Manager->RenderCurrent(); });
	}
	void Frames(double seconds)
	{
		const int n = static_cast<int>(seconds / Step + 0.5);
		for (int i = 0; i < n; ++i)
			Frame();
	}
	// Frames until the predicate holds (at most Seconds); true when it held.
	bool RunUntil(const std::function<bool()> &predicate, double seconds = 60)
	{
		const int n = static_cast<int>(seconds / Step + 0.5);
		for (int i = 0; i < n; ++i) {
			if (predicate())
				return true;
			Frame();
		}
		return predicate();
	}

	// A person's click at a point of the game area.
	void Click(int x, int y)
	{
		Guarded([&] {
			Manager->MouseMove(x, y);
			Manager->MouseDown(x, y);
			Manager->MouseUp(x, y);
		});
	}
	void Key(int key) { Guarded([&] { Manager->KeyDown(key, 0); }); }
	// A click in the middle of the parchment.
	void ClickParch() { Click(ParchX + 265, ParchY + 270); }

	// From the intro parchment into play: the click, then frames until the parchment is up.
	void StartPlay()
	{
		ClickParch();
		ASSERT_TRUE(RunUntil([&] { return Game().EndState == esPlaying && Game().Shutter == shOpen; }, 20));
	}
	// A fresh manager and store (the case before leaves its high scores and profile in the store).
	void FreshStore()
	{
		Manager.reset();
		std::filesystem::remove(Folder / "store/test.store");
		MakeManager();
	}
	// From the intro parchment into play and, Seconds later, the developer's win or loss.
	void PlayAndDecide(bool Win, double Seconds)
	{
		StartPlay();
		Frames(Seconds);
		if (Win)
			Manager->WinSubLevel();
		else
			Manager->LoseSubLevel();
	}
	// Frames until the game waits at an intro parchment again (or has left).
	bool RunToIntro(double seconds = 60)
	{
		return RunUntil([&] { return !GameIsCurrent() || (Game().EndState == esIntro && Game().Shutter == shClosed); },
			seconds);
	}

	static constexpr double Step = 0.02;
	std::unique_ptr<TManager> Manager;
	std::filesystem::path Folder;

private:
	std::filesystem::path SavedFolder;
};

} // namespace vantero::gamescreentest
