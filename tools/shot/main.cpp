// shot: runs the real game headless on the software renderer with a fixed frame time (also the
// frame rate the game measures) and a small script, and writes the frames it is told to as PNG files.

#include "ShotPng.h"
#include "ShotScript.h"

#include "config/UGRegistry.h"
#include "config/ULanguage.h"
#include "config/UUtils.h"
#include "render/UD3DDevice.h"
#include "platform/PController.h"
#include "platform/PScreenFit.h"
#include "platform/PSystem.h"
#include "game/UManagerSetup.h"
#include "shell/UVanteroForm.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <chrono>

namespace {

// Prints the usage text to standard output; main calls it for -h or --help and then returns 0
// without starting the game.
void PrintHelp()
{
	std::cout << "usage: shot [options] (--script FILE | -e COMMANDS)\n"
				 "Runs the game folder headless (software renderer, dummy video and audio) with a fixed\n"
				 "frame time and writes the frames the script asks for.\n\n"
				 "options:\n"
				 "  --game DIR        the staged game folder (default: the current folder)\n"
				 "  --step SECONDS    frame time of every frame (default 0.02)\n"
				 "  --desktop WxH     the desktop size the game sees (default: the video driver's); frames are\n"
				 "                    saved as the desktop shows them, and mouse positions are desktop pixels\n"
				 "  --original-size   store the screen-layout choice \"original size\" first: the layout framed in the\n"
				 "                    middle of a larger desktop, pixel for pixel\n"
				 "  --seed N          seed the random generator with N (the same script then gives the same frames)\n"
				 "  --home DIR        keep settings, cache and lock under DIR instead of the user's folders\n"
				 "  --no-manager      stop at the loading screen's button: no screens are made (a game folder\n"
				 "                    with only the loading, border, cursor and font pictures is enough)\n"
				 "  --script FILE     read the commands from FILE\n"
				 "  -e COMMANDS       commands separated by ';'\n"
				 "  -h, --help        this text\n\n"
				 "commands: wait N | loaded | move X Y | click X Y | down X Y | up X Y | key NAME | save FILE.png | stage\n"
				 "  (down and up press and release the left button there: down, move, up drags)\n"
				 "  (stage prints the main form's stage number: 5 loaded, 6 leaving the loading screen, 7 running)\n"
				 "game controller (a virtual pad, seen by the game like a real one):\n"
				 "  pad attach | pad detach           plug it in or unplug it\n"
				 "  pad button NAME down|up           A B X Y START BACK UP DOWN LEFT RIGHT LB RB LS RS\n"
				 "  pad axis NAME VALUE               LEFTX LEFTY RIGHTX RIGHTY, -32768..32767 (y positive up)\n"
				 "  e.g. pad attach; wait 5; pad button A down; wait 3; pad button A up; pad axis LEFTX 30000\n";
}

// The last argument 1 overwrites an existing value, so the dummy drivers and the software renderer
// set after parsing replace whatever the caller's environment held.
void SetEnvironment(const char *name, const std::string &value)
{
	::setenv(name, value.c_str(), 1);
}

} // namespace

int main(int argc, char **argv)
{
	using namespace vantero;
	std::string game = ".";
	std::string scriptText;
	double step = 0.02;
	bool withManager = true;
	// Left empty unless --seed is given; only then is SeedRandom called.
	std::optional<uint32_t> seed;
	bool originalSize = false;
	for (int i = 1; i < argc; ++i) {
		const std::string arg = argv[i];
		// Consumes the following argument and advances i past it, so the loop does not read it as
		// an option; an option given last without its value exits with status 2.
		auto next = [&]() -> std::string {
			if (i + 1 >= argc) {
				std::cerr << "shot: " << arg << " needs a value\n";
				std::exit(2);
			}
			return argv[++i];
		};
		if (arg == "-h" || arg == "--help") {
			PrintHelp();
			return 0;
		} else if (arg == "--game")
			game = next();
		else if (arg == "--step")
			step = std::atof(next().c_str());
		else if (arg == "--no-manager")
			withManager = false;
		else if (arg == "--desktop")
			SetEnvironment("VANTERO_DESKTOP", next());
		else if (arg == "--original-size")
			originalSize = true;
		else if (arg == "--seed")
			seed = static_cast<uint32_t>(std::stoul(next()));
		else if (arg == "--home") {
			// Made absolute because the working directory moves into the game folder later, and a
			// relative path would then point somewhere else.
			const std::filesystem::path home = std::filesystem::absolute(next());
			for (const char *sub : {"config", "cache", "runtime"})
				std::filesystem::create_directories(home / sub);
			SetEnvironment("XDG_CONFIG_HOME", (home / "config").string());
			SetEnvironment("XDG_CACHE_HOME", (home / "cache").string());
			SetEnvironment("XDG_RUNTIME_DIR", (home / "runtime").string());
		} else if (arg == "--script") {
			// The whole file becomes the script text; a later --script or -e replaces it, so the
			// last one given wins.
			std::ifstream file(next());
			std::stringstream text;
			text << file.rdbuf();
			scriptText = text.str();
		} else if (arg == "-e")
			scriptText = next();
		else {
			std::cerr << "shot: unknown option " << arg << " (see --help)\n";
			return 2;
		}
	}
	// A step of zero would never advance the clock and would set Fps to 1 / 0; atof also yields 0
	// for text that is not a number, which this check catches.
	if (step <= 0.0) {
		std::cerr << "shot: --step must be positive\n";
		return 2;
	}

	std::vector<shot::TShotCommand> commands;
	try {
		// The script is parsed before anything of the game is set up, so a bad line exits with
		// status 2 without loading the game.
		commands = shot::ParseShotScript(scriptText);
	} catch (const std::exception &error) {
		std::cerr << "shot: " << error.what() << '\n';
		return 2;
	}

	SetEnvironment("SDL_VIDEODRIVER", "dummy");
	SetEnvironment("SDL_AUDIODRIVER", "dummy");
	SetEnvironment("VANTERO_RENDERER", "software");
	std::error_code ignored;
	// The error_code overload reports failure instead of throwing; from here on, the game's
	// relative paths resolve inside the game folder.
	std::filesystem::current_path(game, ignored);
	if (ignored) {
		std::cerr << "shot: cannot enter the game folder " << game << '\n';
		return 2;
	}

	// A writable one-entry argv with only a program name, so none of the tool's own options reach
	// the game's InitUtils.
	char name[] = "VanteroVista";
	char *gameArgv[] = {name, nullptr};
	InitUtils(1, gameArgv);
	// Written to the registry before the form is created.
	if (originalSize)
		TGRegistry().WriteInteger("ScreenFill", 0);
	SetFixedFrameStep(step);
	if (seed)
		SeedRandom(*seed);
	ChooseLanguage();
	TVanteroForm form;
	// With --no-manager no manager is installed, and the game stays at the loading screen's
	// button.
	if (withManager)
		InstallManager(form);
	form.FormCreate();
	form.Window().Show();

	// The game's window notes SIGTERM and SIGINT for its own loop, which the tool does not run.
	const auto stopWhenAsked = [] {
		if (platform::TerminationRequested()) {
			std::cerr << "shot: interrupted\n";
			// std::_Exit skips destructors and stdio flushing, so nothing of the game is torn
			// down.
			std::_Exit(1);
		}
	};
	// The device's clock runs on the frame step, so the measured frame rate is exactly 1 / step: the
	// stick's pointer speed and the key stack's replay rate follow it, and a run repeats frame for frame.
	uint32_t clockMs = 0;
	// Carries the fraction of a millisecond between frames: a step of 0.0125 gives 12.5 ms, so
	// clockMs advances 12, then 13 (12 + 0.5 + 0.5), alternating, and keeps exact time on average.
	double clockRest = 0.0;
	const auto frame = [&] {
		// Installed only once, on the first frame after the render device exists; the frame-rate
		// counter restarts at the current clock with Fps preset to 1 / step (50 for 0.02).
		if (RenderDevice && !RenderDevice->Clock) {
			RenderDevice->Clock = [&clockMs] { return clockMs; };
			RenderDevice->FpsTick = clockMs;
			RenderDevice->FrameCount = 0;
			RenderDevice->Fps = 1.0 / step;
		}
		clockRest += step * 1000.0;
		const auto whole = static_cast<uint32_t>(clockRest);
		clockMs += whole;
		clockRest -= whole;
		form.GameTimerTimer();
	};
	// The virtual pad while attached, and its stick values (left x, left y, right x, right y).
	std::unique_ptr<platform::TVirtualPad> pad;
	int16_t sticks[4] = {0, 0, 0, 0};
	for (const shot::TShotCommand &command : commands) {
		stopWhenAsked();
		if (command.Verb == "wait") {
			// A count of zero or less runs no frames.
			for (int n = std::stoi(command.Arguments[0]); n > 0; --n) {
				stopWhenAsked();
				// The pad's plugging and its buttons reach the game as window events.
				if (pad)
					form.Window().ProcessPendingEvents();
				frame();
			}
		} else if (command.Verb == "pad") {
			const std::string &what = command.Arguments[0];
			if (what == "attach") {
				// A second attach destroys the previous pad and starts the new one with centred
				// sticks.
				pad = std::make_unique<platform::TVirtualPad>();
				if (!pad->Attached()) {
					std::cerr << "shot: line " << command.Line << ": the virtual pad could not be made\n";
					return 1;
				}
				std::fill(std::begin(sticks), std::end(sticks), int16_t{0});
			} else if (!pad) {
				std::cerr << "shot: line " << command.Line << ": no pad attached\n";
				return 2;
			} else if (what == "detach")
				pad.reset();
			else if (what == "button")
				pad->SetButtons(static_cast<uint16_t>(shot::ShotPadButton(command.Arguments[1])),
					command.Arguments[2] == "down");
			else {
				// Only one axis changes, but both sticks are sent again from the cached values, so
				// the other three axes keep what earlier commands set.
				sticks[shot::ShotPadAxis(command.Arguments[1])] = static_cast<int16_t>(std::stoi(command.Arguments[2]));
				pad->SetLeftStick(sticks[0], sticks[1]);
				pad->SetRightStick(sticks[2], sticks[3]);
			}
		} else if (command.Verb == "loaded") {
			// Stops at 6000 frames even if the stage never reaches stLoaded, and goes on with the
			// next command without an error.
			for (int n = 0; n < 6000 && form.GetStage() < stLoaded; ++n) {
				stopWhenAsked();
				frame();
				// Only while the stage is stLoading does each frame give 15 ms of real time; the
				// fixed game clock does not advance during the sleep.
				std::this_thread::sleep_for(std::chrono::milliseconds(form.GetStage() == stLoading ? 15 : 0));
			}
		} else if (command.Verb == "move")
			form.OnMouseMove(std::stoi(command.Arguments[0]), std::stoi(command.Arguments[1]));
		else if (command.Verb == "click") {
			const int x = std::stoi(command.Arguments[0]);
			const int y = std::stoi(command.Arguments[1]);
			// Moving first puts the pointer over the target before the press, as a real click
			// would.
			form.OnMouseMove(x, y);
			form.OnMouseDown(platform::TMouseButton::Left, x, y);
			form.OnMouseUp(platform::TMouseButton::Left, x, y);
		} else if (command.Verb == "down" || command.Verb == "up") {
			const int x = std::stoi(command.Arguments[0]);
			const int y = std::stoi(command.Arguments[1]);
			form.OnMouseMove(x, y);
			if (command.Verb == "down")
				form.OnMouseDown(platform::TMouseButton::Left, x, y);
			else
				form.OnMouseUp(platform::TMouseButton::Left, x, y);
		} else if (command.Verb == "key") {
			const int key = shot::ShotKeyCode(command.Arguments[0]);
			if (key == 0) {
				std::cerr << "shot: line " << command.Line << ": unknown key " << command.Arguments[0] << '\n';
				return 2;
			}
			// Only a key-down is sent, with no release.
			form.OnKeyDown(key, 0, false);
		} else if (command.Verb == "stage") {
			// The stage's enum value printed as a number.
			std::cout << "shot: stage " << static_cast<int>(form.GetStage()) << '\n';
		} else if (command.Verb == "save") {
			if (!RenderDevice || !RenderDevice->Device) {
				std::cerr << "shot: no render device to read back\n";
				return 1;
			}
			// The picture the player sees: the back buffer (the dense one behind a dense canvas),
			// scaled as the window shows it.
			int shownWidth = 0, shownHeight = 0;
			// Fills shownWidth and shownHeight with the size of the pixels it returns.
			std::vector<uint32_t> pixels = RenderDevice->Device->ReadShownPixels(shownWidth, shownHeight);
			const platform::TScreenFit canvasFit = RenderDevice->ClientFit();
			// Maps the read-back size onto the canvas fit's client size; when the two differ, the
			// frame is scaled into a client-sized buffer with a row pitch of four bytes per pixel,
			// so the PNG has the window's size.
			const platform::TScreenFit fit(shownWidth, shownHeight, canvasFit.ClientWidth(), canvasFit.ClientHeight());
			if (!fit.Identity()) {
				std::vector<uint32_t> shown(static_cast<size_t>(fit.ClientWidth()) * static_cast<size_t>(fit.ClientHeight()));
				platform::DrawFitted(pixels.data(), fit, platform::TPixelRect{0, 0, fit.ClientWidth(), fit.ClientHeight()},
					reinterpret_cast<uint8_t *>(shown.data()), fit.ClientWidth() * 4);
				pixels = std::move(shown);
			}
			if (!shot::WriteFramePng(command.Arguments[0], fit.ClientWidth(), fit.ClientHeight(), pixels)) {
				std::cerr << "shot: cannot write " << command.Arguments[0] << '\n';
				return 1;
			}
			std::cout << "shot: wrote " << command.Arguments[0] << " (" << fit.ClientWidth() << "x"
					  << fit.ClientHeight() << ")\n";
		}
	}
	// std::_Exit does not flush stdio, so stdout is flushed by hand first; the form and the game
	// are never destroyed.
	std::fflush(stdout);
	std::_Exit(0);
}
