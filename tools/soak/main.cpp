// soak: plays the whole campaign, pass after pass, in the real game on the staged game folder
// (headless, software renderer, fixed frame time) and prints what happened. Built with the
// sanitizers (tools/sanitize/sanitize.sh) it is the game's long run under AddressSanitizer,
// UndefinedBehaviorSanitizer and LeakSanitizer.

#include "SoakDriver.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/ULanguage.h"
#include "config/UUtils.h"
#include "game/UManagerSetup.h"
#include "game/UPlayer.h"
#include "game/UPlayerData.h"
#include "game/UPlayerStore.h"
#include "platform/PHeap.h"
#include "platform/PSystem.h"
#include "shell/UVanteroForm.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <random>
#include <string>

namespace {

// SOAK_DEFAULT_GAME is joined to the neighbouring literals at compile time, so it has to be a
// string literal macro.
void PrintHelp()
{
	std::cout << "usage: soak [options]\n"
				 "Plays the whole campaign in the real game, headless, and prints attempts, wins, losses,\n"
				 "game overs and the wall time. Exit status 0 when every pass was played to its end.\n\n"
				 "options:\n"
				 "  --game DIR        the staged game folder (default: " SOAK_DEFAULT_GAME ")\n"
				 "  --profile NAME    the bot's pace: fast (default) or casual\n"
				 "  --passes N        passes of the campaign (default 3)\n"
				 "  --attempts N      stop after N attempts (a short run; default: no limit)\n"
				 "  --minutes M       stop after the attempt during which M minutes of wall time passed\n"
				 "                    (SIGTERM and SIGINT stop the same way)\n"
				 "  --step SECONDS    frame time of every frame (default 0.02)\n"
				 "  --draw-every N   rasterise every Nth frame only (default 10; 1: every frame)\n"
				 "  --home DIR        settings, cache and store under DIR (default: a new temporary folder,\n"
				 "                    removed at the end)\n"
				 "  --verbose         a line per attempt on standard error\n"
				 "  -h, --help        this text\n";
}

// A fresh profile "soak" in slot 1, current, in the store under XDG_CONFIG_HOME.
bool WriteSoakPlayer()
{
	using namespace vantero;
	pugi::xml_document document;
	document.load_string(R"(<Vantero InitialLevel="1" InitialSubLevel="1" InitialLifeCount="3" InitialPass="0"/>)");
	const auto configRoot = GetVantero(document);
	// Config points at this minimal configuration only while the store is loaded and saved, and is
	// set back to nullptr before configRoot, which owns it, goes out of scope.
	Config = configRoot.get();
	TPlayerStore store;
	TPlayerData data;
	// Starts from what the store already holds; only slot 1 and the current player index are
	// changed before saving.
	store.Load(data);
	TPlayer &player = data.Player(1);
	player.Empty = false;
	player.Name = u"soak";
	data.CurrentPlayerIdx = 1;
	const bool saved = store.Save(data);
	Config = nullptr;
	return saved;
}

} // namespace

// Parses and checks the options, points the XDG folders and SDL at a private home and headless
// drivers, writes the soak player, runs the driver on the real form and prints the figures; exit
// status 0 on success, 1 on a failed soak, 2 on a usage or setup error.
int main(int argc, char **argv)
{
	using namespace vantero;
	std::string game = SOAK_DEFAULT_GAME;
	std::string home;
	std::string profileName = "fast";
	soak::TSoakOptions options;
	for (int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		// Takes the argument after an option and advances i past it; an option given last with no
		// value ends the program with status 2.
		const auto next = [&]() -> std::string {
			if (i + 1 >= argc) {
				std::cerr << "soak: " << arg << " needs a value\n";
				std::exit(2);
			}
			return argv[++i];
		};
		if (arg == "-h" || arg == "--help") {
			PrintHelp();
			return 0;
		} else if (arg == "--game")
			game = next();
		else if (arg == "--profile")
			profileName = next();
		else if (arg == "--passes")
			options.Passes = std::atoi(next().c_str());
		else if (arg == "--step")
			options.Step = std::atof(next().c_str());
		else if (arg == "--attempts")
			options.MaxAttempts = std::atoi(next().c_str());
		else if (arg == "--minutes")
			options.MaxMinutes = std::atof(next().c_str());
		else if (arg == "--draw-every")
			options.DrawEvery = std::atoi(next().c_str());
		else if (arg == "--home")
			home = next();
		else if (arg == "--verbose")
			options.Verbose = true;
		else {
			std::cerr << "soak: unknown option " << arg << " (see --help)\n";
			return 2;
		}
	}
	try {
		// A name BotProfile does not accept throws, and that is reported as a usage error.
		options.Profile = BotProfile(profileName);
	} catch (const std::exception &e) {
		std::cerr << "soak: " << e.what() << '\n';
		return 2;
	}
	// atoi and atof give 0 for text that is not a number, so --passes abc or --step abc is
	// rejected here, while --attempts abc and --minutes abc become 0, which means no limit.
	if (options.Passes < 1 || options.DrawEvery < 1 || options.Step <= 0.0 || options.Step > 0.1) {
		std::cerr << "soak: --passes and --draw-every must be at least 1 and --step in (0, 0.1]\n";
		return 2;
	}

	// Settings, cache and store in a folder of the soak's own.
	const bool ownHome = home.empty();
	std::error_code error;
	// A random suffix gives each run its own temporary folder; a relative --home is resolved
	// against the launch directory, before the working directory changes below.
	const std::filesystem::path homePath = ownHome
		? std::filesystem::temp_directory_path() / ("vantero-soak-" + std::to_string(std::random_device()()))
		: std::filesystem::absolute(home);
	// Failures to create the folders are kept in error instead of thrown; the XDG variables must
	// be exported before the player is written, because the store lives under XDG_CONFIG_HOME.
	for (const char *sub : {"config", "cache", "runtime"})
		std::filesystem::create_directories(homePath / sub, error);
	::setenv("XDG_CONFIG_HOME", (homePath / "config").c_str(), 1);
	::setenv("XDG_CACHE_HOME", (homePath / "cache").c_str(), 1);
	::setenv("XDG_RUNTIME_DIR", (homePath / "runtime").c_str(), 1);
	::setenv("SDL_VIDEODRIVER", "dummy", 1);
	::setenv("SDL_AUDIODRIVER", "dummy", 1);
	::setenv("VANTERO_RENDERER", "software", 1);
	::setenv("VANTERO_DESKTOP", "1024x768", 1);
	// Made absolute before the working directory changes at the end of the setup.
	const std::filesystem::path gamePath = std::filesystem::absolute(game);
	if (!std::filesystem::exists(gamePath / "Vantero.cfg") || !std::filesystem::is_directory(gamePath / "graphics")) {
		std::cerr << "soak: " << gamePath.string() << " is not a staged game folder (build the target stage)\n";
		return 2;
	}
	// Runs after the XDG variables are set, so the profile is written to the soak's home and not
	// to the user's.
	if (!WriteSoakPlayer()) {
		std::cerr << "soak: cannot write the player store under " << homePath.string() << '\n';
		return 2;
	}
	std::filesystem::current_path(gamePath);

	// The heap as the game's own start sets it up.
	platform::KeepLargeBlocksApart();
	// SIGTERM and SIGINT end the run after the current attempt, through the normal close.
	platform::InstallTerminationHandlers();
	// Filled inside the block below and read after the form and the driver have been destroyed.
	bool ok = false;
	soak::TSoakFigures figures;
	std::string failure;
	{
		// The game's initialisation takes a mutable, null-terminated argv, like a program's own.
		char name[] = "VanteroVista";
		char *gameArgv[] = {name, nullptr};
		InitUtils(1, gameArgv);
		SetFixedFrameStep(options.Step);
		ChooseLanguage();
		// The order matters: utilities, frame step and language come before the form, the manager
		// is installed before FormCreate, and the driver is made only after FormCreate, as its
		// constructor expects.
		TVanteroForm form;
		InstallManager(form);
		form.FormCreate();
		form.Window().Show();
		soak::TSoakDriver driver(form, options);
		ok = driver.Run();
		// Copied out before the close so the results survive the end of the block.
		figures = driver.Figures();
		failure = driver.Error();
		// Closed as the window's close does it: the players stored, the pools, the device and the
		// sound engine freed before the program ends.
		form.OnClose();
	}

	std::cout << std::fixed << std::setprecision(1) << "soak: profile " << options.Profile.Name << ", "
			  << figures.Passes << " of " << options.Passes << " passes" << (figures.CutShort ? " (cut short)" : "") << "\n"
			  << "  attempts " << figures.Attempts << " (free play " << figures.FreePlayAttempts << "), wins "
			  << figures.Wins << ", losses " << figures.Losses << " (given up " << figures.GivenUp << "), game overs "
			  << figures.GameOvers << "\n"
			  << "  monuments built " << figures.Monuments << ", congratulations " << figures.Congratulations << "\n"
			  << "  frames " << figures.Frames << " (drawn " << figures.DrawnFrames << "), game time " << figures.GameSeconds << " s, wall time "
			  << figures.WallSeconds << " s\n";
	// The figures above are printed even for a failed soak, so a run that stalled still shows how
	// far it got.
	if (!ok)
		std::cout << "soak: FAILED: " << failure << '\n';
	std::cout.flush();
	// Only a home the soak created itself is removed; a folder given with --home is kept.
	if (ownHome) {
		std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
		std::filesystem::remove_all(homePath, error);
	}
	return ok ? 0 : 1;
}
