// The real game on the shipped data and the generated pictures, walked through every screen around
// play and the game screen of every monument at both layouts, from the first start to the
// finished campaign: no screen may ask for a picture, a sound or a text element that the data
// lacks. Each layout runs in a child process of its own (the form and its globals start once a run);
// the child names every miss and exits non-zero when there is one.

#include "audio/IGSoundEngine.h"
#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/ULanguage.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UManagerSetup.h"
#include "game/UManager.h"
#include "game/UPlayer.h"
#include "render/UD3DDevice.h"
#include "render/USpritePool.h"
#include "scene/UGWidget.h"
#include "screens/UScreenDrawing.h"
#include "shell/UVanteroForm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <chrono>

namespace vantero {
namespace {

namespace fs = std::filesystem;

const fs::path GameFolder = fs::path(VANTERO_BINARY_DIR) / "game";

// Everything asked for and not found, with the step that asked.
std::set<std::string> Misses;
std::string CurrentStep;

void NoteMiss(const std::string &what)
{
	Misses.insert(what + " (" + CurrentStep + ")");
}

// Passes every call to the game's engine; a name the engine does not know is noted, not raised.
class TCheckingSoundEngine : public IGSoundEngine {
public:
	explicit TCheckingSoundEngine(std::shared_ptr<IGSoundEngine> engine) : Engine(std::move(engine)) {}
	void LoadSounds() override { Engine->LoadSounds(); }
	bool IsSoundPlaying(const std::string &name) override
	{
		return Checked(name, [&] { return Engine->IsSoundPlaying(name); });
	}
	void SetSoundVolume(int volume) override { Engine->SetSoundVolume(volume); }
	void PlaySound(const std::string &name, int volume) override
	{
		Checked(name, [&] { Engine->PlaySound(name, volume); return false; });
	}
	void StopSound(const std::string &name, double fadeTime) override
	{
		Checked(name, [&] { Engine->StopSound(name, fadeTime); return false; });
	}
	void StopAllSounds(bool includeMusic) override { Engine->StopAllSounds(includeMusic); }
	void FadeSound(const std::string &name, bool fadeIn, double time) override
	{
		Checked(name, [&] { Engine->FadeSound(name, fadeIn, time); return false; });
	}
	void SetMusicVolume(int volume) override { Engine->SetMusicVolume(volume); }

private:
	bool Checked(const std::string &name, const std::function<bool()> &call)
	{
		try {
			return call();
		} catch (const EGameError &error) {
			NoteMiss("sound \"" + name + "\": " + error.what());
			return false;
		}
	}

	// The game's own engine.
	std::shared_ptr<IGSoundEngine> Engine;
};

// The names of the configuration root's children (a fixed text element the data lacks is added
// on its first use, so a name that shows up later was missing).
std::set<std::string> ConfigChildren()
{
	std::set<std::string> names;
	for (const pugi::xml_node child : Config->DomNode().children())
		names.insert(child.name());
	return names;
}

// Runs the game in this process at the desktop size, walks the screens and exits with 1 (after
// naming the misses on stderr) when anything was missing.
[[noreturn]] void WalkScreens(const std::string &desktop)
{
	const fs::path home = fs::temp_directory_path() / ("vantero-assets-" + desktop + "-" + std::to_string(::getpid()));
	fs::remove_all(home);
	for (const char *sub : {"config", "cache", "runtime"})
		fs::create_directories(home / sub);
	::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
	::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
	::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
	::setenv("VANTERO_DESKTOP", desktop.c_str(), 1);
	::setenv("SDL_VIDEODRIVER", "dummy", 1);
	::setenv("SDL_AUDIODRIVER", "dummy", 1);
	::setenv("VANTERO_RENDERER", "software", 1);
	fs::current_path(GameFolder);

	char name[] = "VanteroVista";
	char *argv[] = {name, nullptr};
	InitUtils(1, argv);
	SetFixedFrameStep(0.02);
	ChooseLanguage();
	TVanteroForm form;
	InstallManager(form);
	form.FormCreate();
	form.Window().Show();
	for (int n = 0; n < 6000 && form.GetStage() < stLoaded; ++n) {
		form.GameTimerTimer();
		std::this_thread::sleep_for(std::chrono::milliseconds(form.GetStage() == stLoading ? 15 : 0));
	}
	if (form.GetStage() < stLoaded || SpritePool == nullptr || Config == nullptr) {
		std::fprintf(stderr, "the game did not load\n");
		std::_Exit(2);
	}

	SpritePool->OnMissingSequence = [](std::string_view wanted) { NoteMiss("picture \"" + std::string(wanted) + "\""); };
	SoundEngine = std::make_shared<TCheckingSoundEngine>(SoundEngine);
	const std::set<std::string> shippedChildren = ConfigChildren();

	const auto frames = [&](int count) {
		for (int n = 0; n < count; ++n)
			form.GameTimerTimer();
	};
	// Game-area positions reach the window as its pixels: the picture fills the desktop.
	const auto move = [&](int x, int y) {
		const platform::TPixelPoint p = RenderDevice->ToClient(x, y);
		form.OnMouseMove(p.X, p.Y);
	};
	const auto click = [&](int x, int y) {
		const platform::TPixelPoint p = RenderDevice->ToClient(x, y);
		form.OnMouseMove(p.X, p.Y);
		form.OnMouseDown(platform::TMouseButton::Left, p.X, p.Y);
		form.OnMouseUp(platform::TMouseButton::Left, p.X, p.Y);
	};
	const auto key = [&](int code) { form.OnKeyDown(code, 0, false); };
	const auto type = [&](const char *text) {
		for (const char *c = text; *c; ++c)
			key(*c);
	};
	const auto menuButton = [&](const char *prefix) {
		const int x = static_cast<int>(ConfigReal(std::string(prefix) + "X"));
		const int y = static_cast<int>(ConfigReal(std::string(prefix) + "Y"));
		return std::pair<int, int>(x + 30, y + 12);
	};
	const auto step = [&](const std::string &name, const std::function<void(IManager &)> &walk) {
		CurrentStep = name;
		try {
			IManager *const manager = form.GetManager();
			if (manager == nullptr)
				throw std::runtime_error("no manager");
			walk(*manager);
		} catch (const std::exception &error) {
			NoteMiss(std::string("raised: ") + error.what());
		}
	};
	constexpr int KeyEnter = 0x0D;
	constexpr int KeyEscape = 0x1B;
	constexpr int KeyRight = 0x27;
	constexpr int KeyF2 = 0x71;
	// A named player (slot 1, made when the walk has none) put on a monument and sublevel, with the
	// trophies of the monuments before it.
	const auto placePlayer = [&](IManager &m, int monument, int subLevel) {
		if (m.CurrentPlayerIndex() <= 0) {
			TPlayer &named = ProfileOf(m.GetPlayer(1));
			named.Empty = false;
			named.Name = u"walker";
			m.SetPlayerIdx(1);
		}
		TPlayer &player = ProfileOf(m.CurrentPlayer());
		player.Level = monument;
		player.SubLevel = subLevel;
		for (int built = 1; built <= 7; ++built)
			player.Trophies[static_cast<size_t>(built - 1)] = built < monument ? 1 : 0;
	};
	const auto currentName = [&](IManager &m) {
		TGWidget *const current = m.GetCurrentWidget();
		return current ? current->GetTypeName() : std::string("none");
	};

	step("first start and name entry", [&](IManager &) {
		frames(120);
		type("MINTARO");
		frames(30);
		key(KeyEnter);
		frames(30);
	});
	step("welcome", [&](IManager &) {
		frames(30);
		key(KeyEnter);
		frames(30);
	});
	step("main menu", [&](IManager &m) {
		m.ShowMainMenu();
		frames(120);
		for (const char *button : {"MenuStart", "MenuFreePlay", "MenuPlayer", "MenuOptions", "MenuHelp", "MenuScores",
				 "MenuExit"}) {
			const auto [x, y] = menuButton(button);
			move(x, y);
			frames(15);
		}
	});
	step("player list", [&](IManager &m) {
		m.ShowMainMenu();
		frames(60);
		const auto [x, y] = menuButton("MenuPlayer");
		click(x, y);
		frames(60);
		key(KeyF2);
		frames(30);
		key(KeyEscape);
		frames(30);
		key(KeyEscape);
		frames(30);
	});
	step("controller name entry", [&](IManager &m) {
		m.ShowControllerEnterName();
		frames(60);
		key(KeyEscape);
		frames(30);
	});
	// The player placed on a sublevel of the campaign, its parchment shown and clicked away: in play.
	const auto startPlaying = [&](IManager &m, int monument, int subLevel) {
		placePlayer(m, monument, subLevel);
		m.ContinueCampaign();
		frames(120);
		key(KeyEnter);
		frames(60);
	};
	// Every monument's first sublevel: its intro parchment, play, and a win with its parchment.
	for (int monument = 1; monument <= 7; ++monument)
		step("game screen, monument " + std::to_string(monument), [&](IManager &m) {
			startPlaying(m, monument, 1);
			m.WinSubLevel();
			frames(150);
		});
	step("game screen, roll menu and help from the game", [&](IManager &m) {
		startPlaying(m, 1, 2);
		m.PauseGame(true);
		frames(60);
		m.ShowHelp(true);
		frames(150);
		key(KeyEscape);
		frames(60);
		m.PauseGame(true);
		frames(60);
	});
	step("game screen, every life lost to the high scores", [&](IManager &m) {
		startPlaying(m, 2, 3);
		for (int life = 0; life < 8 && m.GetCurrentWidget() != static_cast<TGWidget *>(dynamic_cast<TManager &>(m).HighScoresWidget()); ++life) {
			m.LoseSubLevel();
			frames(200);
			key(KeyEnter);
			frames(150);
		}
		if (m.GetCurrentWidget() != static_cast<TGWidget *>(dynamic_cast<TManager &>(m).HighScoresWidget()))
			NoteMiss("no high scores after every life was lost: " + currentName(m));
		frames(100);
	});
	step("free play", [&](IManager &m) {
		m.StartFreePlay(3);
		frames(120);
		key(KeyEnter);
		frames(60);
		m.WinSubLevel();
		frames(200);
		key(KeyEnter);
		frames(150);
	});
	step("the last sublevel to the finished campaign", [&](IManager &m) {
		startPlaying(m, 7, 7);
		m.WinSubLevel();
		frames(200);
		key(KeyEnter);
		frames(600);
		key(KeyEscape);
		frames(300);
		if (m.GetCurrentWidget() != static_cast<TGWidget *>(dynamic_cast<TManager &>(m).CongratulationsWidget()))
			NoteMiss("no congratulations after the last monument: " + currentName(m));
	});
	struct TMapCase {
		const char *Name;
		bool FreePlay;
		// The monument whose trophy is given (-1: none).
		int Trophy;
		bool Complete;
	};
	for (const TMapCase &map : {TMapCase{"map", false, -1, false}, TMapCase{"map, free play", true, -1, false},
			 TMapCase{"map, trophy of monument 1", false, 1, false}, TMapCase{"map, game complete", false, 7, true}})
		step(map.Name, [&](IManager &m) {
			m.ShowMap(map.FreePlay, map.Trophy, map.Complete);
			frames(250);
		});
	step("help pages", [&](IManager &m) {
		m.ShowHelp(false);
		frames(150);
		for (int page = 0; page < 8; ++page) {
			key(KeyRight);
			frames(150);
		}
	});
	step("high scores", [&](IManager &m) {
		m.ShowHighScores(0, 0);
		frames(250);
	});
	step("credits", [&](IManager &m) {
		m.ShowCredits(0);
		frames(500);
	});
	step("congratulations", [&](IManager &m) {
		m.ShowCongratulations();
		frames(500);
	});

	CurrentStep = "any screen";
	for (const std::string &child : ConfigChildren())
		if (!shippedChildren.count(child))
			NoteMiss("text element \"" + child + "\"");
	// A button asks for its numbered frames first and falls back to the single picture.
	std::set<std::string> reported;
	for (const std::string &miss : Misses) {
		const size_t quote = miss.find('"');
		const size_t end = miss.find('"', quote + 1);
		const std::string wanted = miss.substr(quote + 1, end - quote - 1);
		if (miss.rfind("picture ", 0) == 0 && wanted.size() > 2 && wanted.compare(wanted.size() - 2, 2, "01") == 0
			&& SpritePool->FindSequence(wanted.substr(0, wanted.size() - 2)) != nullptr)
			continue;
		// The board asks for every tile letter "field<a..z>" of a monument to find the highest one
		// that exists; only a missing "fielda" means the monument lacks its tiles.
		const size_t tile = wanted.rfind("field");
		if (miss.rfind("picture ", 0) == 0 && tile != std::string::npos && tile + 6 == wanted.size()
			&& wanted.back() > 'a' && wanted.back() <= 'z')
			continue;
		reported.insert(miss);
	}
	for (const std::string &miss : reported)
		std::fprintf(stderr, "missing at %s: %s\n", desktop.c_str(), miss.c_str());
	std::fflush(stderr);
	std::_Exit(reported.empty() ? 0 : 1);
}

class ShippedAssets : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedAssets, EveryScreenFindsItsPicturesSoundsAndTexts)
{
	if (!fs::is_directory(GameFolder / "graphics") || !fs::exists(GameFolder / "Vantero.cfg"))
		GTEST_SKIP() << "no staged game with generated pictures at " << GameFolder;
	::testing::FLAGS_gtest_death_test_style = "threadsafe";
	EXPECT_EXIT(WalkScreens(GetParam()), ::testing::ExitedWithCode(0), "") << "see the missing names above";
}

// The desktop sizes that choose the 800x600 and the 1280x720 layout.
INSTANTIATE_TEST_SUITE_P(Layouts, ShippedAssets, ::testing::Values("1024x768", "1280x720"),
	[](const ::testing::TestParamInfo<std::string> &info) { return info.param == "1024x768" ? "Small" : "Wide"; });

} // namespace
} // namespace vantero
