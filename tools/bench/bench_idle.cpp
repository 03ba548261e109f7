// What the program costs while the player looks: CPU seconds per wall second of the real game on
// its main menu, on a board left alone and in play with a move every 2 s (a click on a cell, then
// on its right neighbour), beside Debian's gweled and KDiamond run the same way.
//
// Under Xvfb (BM_Idle_Xvfb): the staged program itself on a private X server at the display
// VANTERO_BENCH_DISPLAY (":N"; skipped when unset), driven with xdotool, once with the software
// renderer and once with OpenGL (llvmpipe under Xvfb); the X server's own CPU per wall second
// beside it (it receives every presented pixel). Headless (BM_Idle_Headless): the game's main form
// in a child process of the bench on the SDL dummy drivers and the software renderer, its real
// frame loop, with the clicks pushed as SDL events. The game's presents are logged
// (VANTERO_PRESENT_LOG) and their intervals during play reported.
// VANTERO_BENCH_IDLE_SECONDS sets each window (default 20 s). Needs the staged game folder and
// tools/playerstore beside the bench.

#include "BenchProcess.h"

#include "config/ULanguage.h"
#include "config/UUtils.h"
#include "game/UManagerSetup.h"
#include "shell/UVanteroForm.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vantero::gamescreenbench {
std::filesystem::path FindGameFolder();
} // namespace vantero::gamescreenbench

namespace vantero::idlebench {

namespace fs = std::filesystem;

// The environment variable that makes the bench program the headless game of this benchmark.
constexpr const char *ChildVariable = "VANTERO_BENCH_IDLE";

double Now()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepFor(double seconds)
{
	std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double WindowSeconds()
{
	const char *seconds = std::getenv("VANTERO_BENCH_IDLE_SECONDS");
	return seconds ? std::max(2.0, std::atof(seconds)) : 20.0;
}

// A left click at a point of the screen, and the Enter key. A click comes after two moves: a
// hidden cursor wakes at the first and the button under the second sees the pointer arrive.
class IInput {
public:
	virtual ~IInput() = default;
	virtual void Click(int x, int y) = 0;
	virtual void Enter() = 0;
};

// Clicks through xdotool on an X display.
class TXdoInput : public IInput {
public:
	explicit TXdoInput(std::string display) : Display(std::move(display)) {}
	void Click(int x, int y) override
	{
		Run("mousemove " + std::to_string(x + 20) + " " + std::to_string(y + 20) + " sleep 0.15 mousemove "
			+ std::to_string(x) + " " + std::to_string(y) + " sleep 0.15 click 1");
	}
	void Enter() override { Run("key Return"); }

private:
	void Run(const std::string &arguments) const
	{
		const std::string command = "DISPLAY=" + Display + " xdotool " + arguments + " >/dev/null 2>&1";
		if (std::system(command.c_str()) != 0)
			std::fprintf(stderr, "idle: xdotool failed\n");
	}

	std::string Display;
};

// Clicks as SDL events into the running game's own loop (the dummy video driver).
class TSdlInput : public IInput {
public:
	void Click(int x, int y) override
	{
		for (const int away : {20, 0}) {
			SDL_Event motion{};
			motion.type = SDL_MOUSEMOTION;
			motion.motion.x = x + away;
			motion.motion.y = y + away;
			SDL_PushEvent(&motion);
			SleepFor(0.15);
		}
		for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
			SDL_Event button{};
			button.type = type;
			button.button.button = SDL_BUTTON_LEFT;
			button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
			button.button.clicks = 1;
			button.button.x = x;
			button.button.y = y;
			SDL_PushEvent(&button);
			SleepFor(0.05);
		}
	}
	void Enter() override
	{
		SDL_Event key{};
		key.type = SDL_KEYDOWN;
		key.key.state = SDL_PRESSED;
		key.key.keysym.sym = SDLK_RETURN;
		key.key.keysym.scancode = SDL_SCANCODE_RETURN;
		SDL_PushEvent(&key);
		key.type = SDL_KEYUP;
		key.key.state = SDL_RELEASED;
		SDL_PushEvent(&key);
	}
};

// The CPU per wall second of a program (and of the X server) over one window.
struct TPhase {
	double Cores = -1;
	double ServerCores = -1;
	double Start = 0;
	double End = 0;
};

// A board to click on: the centre of its top-left cell, the cell size, and the cells across and down.
struct TBoard {
	int X = 0, Y = 0, Cell = 0, Columns = 0, Rows = 0;
};

// Measures pid (and server, when above 0) for seconds; with a board, a move every 2 s.
TPhase Measure(pid_t pid, pid_t server, double seconds, IInput *input, const TBoard *board)
{
	std::mt19937 random(7);
	TPhase phase;
	const double cpu = bench::CpuSeconds(pid);
	const double serverCpu = server > 0 ? bench::CpuSeconds(server) : 0;
	phase.Start = Now();
	double nextMove = phase.Start + 1.0;
	while (Now() < phase.Start + seconds) {
		if (board && input && Now() >= nextMove) {
			const int column = static_cast<int>(random() % static_cast<unsigned>(board->Columns - 1));
			const int row = static_cast<int>(random() % static_cast<unsigned>(board->Rows));
			input->Click(board->X + column * board->Cell, board->Y + row * board->Cell);
			SleepFor(0.25);
			input->Click(board->X + (column + 1) * board->Cell, board->Y + row * board->Cell);
			nextMove += 2.0;
		}
		SleepFor(0.05);
	}
	phase.End = Now();
	const double wall = phase.End - phase.Start;
	phase.Cores = (bench::CpuSeconds(pid) - cpu) / wall;
	if (server > 0)
		phase.ServerCores = (bench::CpuSeconds(server) - serverCpu) / wall;
	return phase;
}

// The game's three windows, reached at the 1280x720 layout by Enter on the loading screen, then
// clicks on the main menu's Play, the map's Play, the parchment and beside the board (for a tip).
std::map<std::string, TPhase> PlayGame(pid_t pid, pid_t server, const fs::path &store, IInput &input)
{
	std::map<std::string, TPhase> phases;
	const double deadline = Now() + 300;
	while (bench::ReadText(store).find("\nI LoadingTime ") == std::string::npos) {
		if (Now() > deadline || ::kill(pid, 0) != 0)
			return phases;
		SleepFor(0.1);
	}
	SleepFor(1.5);
	input.Enter();
	SleepFor(3.0);
	const double seconds = WindowSeconds();
	phases["menu"] = Measure(pid, server, seconds, nullptr, nullptr);
	input.Click(1020, 230);
	SleepFor(10.0);
	input.Click(960, 625);
	SleepFor(4.0);
	input.Click(640, 360);
	SleepFor(2.0);
	input.Click(60, 560);
	SleepFor(3.0);
	phases["board"] = Measure(pid, server, seconds, nullptr, nullptr);
	const TBoard board{680, 54, 60, 10, 10};
	phases["play"] = Measure(pid, server, seconds, &input, &board);
	return phases;
}

// The presents logged during a window: their count per second and their intervals (ms), and from
// the recorder's counts, the frames drawn whole per second, the pixels drawn and the draw calls
// made per present.
struct TPresents {
	double PerSecond = 0, Median = 0, P95 = 0, Max = 0, WholePerSecond = 0, PixelsPerPresent = 0, DrawsPerPresent = 0;
};

TPresents PresentsDuring(const fs::path &log, const TPhase &phase)
{
	std::istringstream lines(bench::ReadText(log));
	std::vector<double> times;
	std::vector<std::vector<double>> counts;
	for (std::string line; std::getline(lines, line);) {
		std::istringstream fields(line);
		double t = 0;
		std::vector<double> row;
		if (!(fields >> t) || t < phase.Start || t > phase.End)
			continue;
		for (double v = 0; fields >> v;)
			row.push_back(v);
		times.push_back(t);
		counts.push_back(row);
	}
	TPresents presents;
	const double seconds = phase.End - phase.Start;
	if (times.size() < 2 || seconds <= 0)
		return presents;
	std::vector<double> gaps;
	for (size_t i = 1; i < times.size(); ++i)
		gaps.push_back((times[i] - times[i - 1]) * 1000.0);
	std::sort(gaps.begin(), gaps.end());
	presents.PerSecond = static_cast<double>(times.size()) / seconds;
	presents.Median = gaps[gaps.size() / 2];
	presents.P95 = gaps[std::min(gaps.size() - 1, gaps.size() * 95 / 100)];
	presents.Max = gaps.back();
	// Counts: recorded, unchanged, dropped, drawn, whole, pixels, draw calls.
	const auto perPresent = [&](size_t field) {
		return (counts.back()[field] - counts.front()[field]) / static_cast<double>(times.size() - 1);
	};
	if (counts.front().size() >= 6 && counts.back().size() == counts.front().size()) {
		presents.WholePerSecond = (counts.back()[4] - counts.front()[4]) / seconds;
		presents.PixelsPerPresent = perPresent(5);
	}
	if (counts.front().size() >= 7 && counts.back().size() == counts.front().size())
		presents.DrawsPerPresent = perPresent(6);
	return presents;
}

void Report(benchmark::State &state, const std::map<std::string, TPhase> &phases, const fs::path &log)
{
	for (const auto &[name, phase] : phases) {
		state.counters[name + "_cores"] = phase.Cores;
		if (phase.ServerCores >= 0)
			state.counters[name + "_xserver_cores"] = phase.ServerCores;
		if (log.empty())
			continue;
		const TPresents presents = PresentsDuring(log, phase);
		state.counters[name + "_presents_per_s"] = presents.PerSecond;
		state.counters[name + "_whole_per_s"] = presents.WholePerSecond;
		state.counters[name + "_kpixels_per_present"] = presents.PixelsPerPresent / 1000.0;
		state.counters[name + "_draws_per_present"] = presents.DrawsPerPresent;
		if (name == "play") {
			state.counters["play_interval_median_ms"] = presents.Median;
			state.counters["play_interval_p95_ms"] = presents.P95;
			state.counters["play_interval_max_ms"] = presents.Max;
		}
	}
}

// --- Processes ---

pid_t Spawn(const std::vector<std::string> &argv, const std::map<std::string, std::string> &environment,
	const fs::path &folder)
{
	const pid_t pid = ::fork();
	if (pid == 0) {
		for (const auto &[name, value] : environment)
			::setenv(name.c_str(), value.c_str(), 1);
		if (!folder.empty() && ::chdir(folder.c_str()) != 0)
			::_exit(127);
		std::vector<char *> args;
		for (const std::string &arg : argv)
			args.push_back(const_cast<char *>(arg.c_str()));
		args.push_back(nullptr);
		::execvp(args[0], args.data());
		::_exit(127);
	}
	return pid;
}

void Stop(pid_t pid)
{
	if (pid <= 0)
		return;
	::kill(pid, SIGTERM);
	for (int i = 0; i < 50; ++i) {
		int status = 0;
		if (::waitpid(pid, &status, WNOHANG) == pid)
			return;
		SleepFor(0.1);
	}
	::kill(pid, SIGKILL);
	int status = 0;
	::waitpid(pid, &status, 0);
}

fs::path BenchFolder()
{
	return fs::read_symlink("/proc/self/exe").parent_path();
}

// A home with the game's settings, cache and a player profile (so that Play goes straight to the
// map); made once a run, its cache warmed by the first start.
fs::path GameHome()
{
	static const fs::path home = [] {
		const fs::path h = fs::temp_directory_path() / ("vantero-bench-idle-" + std::to_string(::getpid()));
		fs::remove_all(h);
		for (const char *sub : {"config", "cache", "runtime"})
			fs::create_directories(h / sub);
		const fs::path playerStore = BenchFolder().parent_path() / "playerstore" / "playerstore";
		const pid_t pid = Spawn({playerStore.string(), "--home", h.string(), "--name", "bench"}, {}, {});
		int status = 0;
		::waitpid(pid, &status, 0);
		return h;
	}();
	return home;
}

std::map<std::string, std::string> GameEnvironment(const fs::path &home)
{
	return {{"XDG_CONFIG_HOME", (home / "config").string()}, {"XDG_CACHE_HOME", (home / "cache").string()},
		{"XDG_RUNTIME_DIR", (home / "runtime").string()}, {"SDL_AUDIODRIVER", "dummy"}};
}

fs::path StoreOf(const fs::path &home)
{
	return home / "config" / "Vantero Vista" / "Vantero Vista_16.store";
}

// Forgets the loading time of the last start, so that the next start's end of loading is seen.
void ForgetLoading(const fs::path &home)
{
	std::string text = bench::ReadText(StoreOf(home));
	const size_t at = text.find("\nI LoadingTime ");
	if (at == std::string::npos)
		return;
	text.replace(at, 15, "\nI LoadingWas ");
	std::ofstream(StoreOf(home), std::ios::binary | std::ios::trunc) << text;
}

// An anchor program as it comes up on an empty 1280x720 screen (no window manager: its window at
// the top left): how it is started, where a click starts a game (none: it starts one itself) and
// its board's cells.
struct TAnchor {
	std::vector<std::string> Command;
	int StartX = -1, StartY = -1;
	TBoard Board;
};

TAnchor Anchor(int program)
{
	if (program == 2)
		return {{"/usr/games/gweled"}, 51, 178, TBoard{24, 51, 48, 8, 8}};
	// KDiamond needs a session bus; it opens on a running game.
	return {{"dbus-run-session", "--", "/usr/games/kdiamond"}, -1, -1, TBoard{23, 65, 23, 12, 12}};
}

// The process named name that launcher started (its child), or launcher itself.
pid_t Program(pid_t launcher, const std::string &name)
{
	for (const fs::directory_entry &entry : fs::directory_iterator("/proc")) {
		const std::string id = entry.path().filename().string();
		if (id.find_first_not_of("0123456789") != std::string::npos)
			continue;
		const std::string stat = bench::ReadText(entry.path() / "stat");
		const size_t close = stat.rfind(')');
		const size_t open = stat.find('(');
		if (close == std::string::npos || open == std::string::npos || stat.substr(open + 1, close - open - 1) != name)
			continue;
		std::istringstream fields(stat.substr(close + 2));
		std::string state;
		pid_t parent = 0;
		if (fields >> state >> parent && parent == launcher)
			return static_cast<pid_t>(std::stoi(id));
	}
	return launcher;
}

// --- Under Xvfb ---

class TXServer {
public:
	explicit TXServer(std::string display) : Display(std::move(display))
	{
		Pid = Spawn({"Xvfb", Display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, {});
		for (int i = 0; i < 100; ++i) {
			SleepFor(0.1);
			if (std::system(("DISPLAY=" + Display + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0)
				return;
		}
		Stop(Pid);
		Pid = -1;
	}
	~TXServer() { Stop(Pid); }
	TXServer(const TXServer &) = delete;
	TXServer &operator=(const TXServer &) = delete;

	pid_t Pid = -1;
	std::string Display;
};

// 0: the game, software renderer; 1: the game on OpenGL; 2: gweled; 3: KDiamond; 4 and 5: the game on
// the software renderer and on OpenGL drawing and presenting every frame whole (VANTERO_FULL_FRAMES).
void BM_Idle_Xvfb(benchmark::State &state)
{
	const char *display = std::getenv("VANTERO_BENCH_DISPLAY");
	if (!display) {
		state.SkipWithError("set VANTERO_BENCH_DISPLAY to a free X display (\":N\")");
		return;
	}
	const int program = static_cast<int>(state.range(0));
	for (auto _ : state) {
		TXServer server(display);
		if (server.Pid < 0) {
			state.SkipWithError("Xvfb did not start");
			return;
		}
		TXdoInput input(display);
		std::map<std::string, TPhase> phases;
		fs::path log;
		if (program <= 1 || program >= 4) {
			const bool gl = program == 1 || program == 5;
			const fs::path home = GameHome();
			ForgetLoading(home);
			log = home / ("presents-" + std::to_string(program) + ".log");
			fs::remove(log);
			std::map<std::string, std::string> environment = GameEnvironment(home);
			environment["DISPLAY"] = display;
			environment["VANTERO_RENDERER"] = gl ? "gl" : "software";
			if (program >= 4)
				environment["VANTERO_FULL_FRAMES"] = "1";
			environment["VANTERO_PRESENT_LOG"] = log.string();
			const fs::path game = gamescreenbench::FindGameFolder();
			const pid_t pid = Spawn({(game / "VanteroVista").string()}, environment, game);
			phases = PlayGame(pid, server.Pid, StoreOf(home), input);
			Stop(pid);
		} else {
			// The anchors: their first screen left alone (gweled's menu; KDiamond opens on a game), then
			// a game left alone and played with the same clicks. Sound goes to ALSA's null device.
			const TAnchor anchor = Anchor(program);
			const fs::path home = fs::temp_directory_path() / ("vantero-bench-anchor-" + std::to_string(::getpid()));
			fs::create_directories(home / "runtime");
			fs::permissions(home / "runtime", fs::perms::owner_all);
			std::ofstream(home / ".asoundrc") << "pcm.!default { type null }\nctl.!default { type hw card 0 }\n";
			const pid_t launcher = Spawn(anchor.Command,
				{{"DISPLAY", display}, {"HOME", home.string()}, {"XDG_RUNTIME_DIR", (home / "runtime").string()}}, {});
			SleepFor(8.0);
			const pid_t pid = Program(launcher, fs::path(anchor.Command.back()).filename().string());
			const double seconds = WindowSeconds();
			if (anchor.StartX >= 0) {
				phases["menu"] = Measure(pid, server.Pid, seconds, nullptr, nullptr);
				input.Click(anchor.StartX, anchor.StartY);
				SleepFor(3.0);
			}
			phases["board"] = Measure(pid, server.Pid, seconds, nullptr, nullptr);
			phases["play"] = Measure(pid, server.Pid, seconds, &input, &anchor.Board);
			Stop(pid);
			if (launcher != pid)
				Stop(launcher);
			fs::remove_all(home);
		}
		if (phases.empty()) {
			state.SkipWithError("the program did not come up (is the game staged, are gweled and kdiamond installed?)");
			return;
		}
		state.SetIterationTime(phases.begin()->second.End - phases.begin()->second.Start);
		Report(state, phases, log);
	}
}

BENCHMARK(BM_Idle_Xvfb)->ArgName("program")->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// --- Headless ---

// The child: the game's form on the dummy drivers with its own frame loop; a second thread clicks
// and measures, prints "idle <phase> <name> <value>" lines and ends the process.
int RunChild()
{
	const fs::path home = std::getenv(ChildVariable);
	for (const auto &[name, value] : GameEnvironment(home))
		::setenv(name.c_str(), value.c_str(), 1);
	::setenv("SDL_VIDEODRIVER", "dummy", 1);
	::setenv("VANTERO_RENDERER", "software", 1);
	::setenv("VANTERO_DESKTOP", "1280x720", 1);
	const fs::path log = home / "presents-headless.log";
	fs::remove(log);
	::setenv("VANTERO_PRESENT_LOG", log.c_str(), 1);
	const fs::path game = gamescreenbench::FindGameFolder();
	std::error_code failed;
	fs::current_path(game, failed);
	if (failed) {
		std::printf("idle error no game folder\n");
		return 1;
	}
	char name[] = "VanteroVista";
	char *argv[] = {name, nullptr};
	InitUtils(1, argv);
	ChooseLanguage();
	static TVanteroForm form;
	InstallManager(form);
	form.FormCreate();
	form.Window().Show();
	std::thread script([home, log] {
		TSdlInput input;
		const std::map<std::string, TPhase> phases = PlayGame(::getpid(), 0, StoreOf(home), input);
		for (const auto &[phase, figures] : phases) {
			const TPresents presents = PresentsDuring(log, figures);
			std::printf("idle %s cores %f\nidle %s presents_per_s %f\nidle %s whole_per_s %f\nidle %s kpixels_per_present %f\n",
				phase.c_str(), figures.Cores, phase.c_str(), presents.PerSecond, phase.c_str(), presents.WholePerSecond,
				phase.c_str(), presents.PixelsPerPresent / 1000.0);
			if (phase == "play")
				std::printf("idle play interval_median_ms %f\nidle play interval_p95_ms %f\nidle play interval_max_ms %f\n",
					presents.Median, presents.P95, presents.Max);
		}
		std::fflush(stdout);
		std::_Exit(phases.empty() ? 1 : 0);
	});
	script.detach();
	form.Window().Run();
	return 0;
}

void BM_Idle_Headless(benchmark::State &state)
{
	for (auto _ : state) {
		ForgetLoading(GameHome());
		const std::string command = std::string(ChildVariable) + "='" + GameHome().string() + "' '"
			+ fs::read_symlink("/proc/self/exe").string() + "'";
		const double start = Now();
		FILE *pipe = ::popen(command.c_str(), "r");
		if (!pipe) {
			state.SkipWithError("cannot start the child");
			return;
		}
		std::map<std::string, double> values;
		char line[512];
		while (std::fgets(line, sizeof(line), pipe)) {
			std::istringstream in(line);
			std::string tag, phase, key;
			double value = 0;
			if (in >> tag >> phase >> key >> value && tag == "idle")
				values[phase + "_" + key] = value;
		}
		const int status = ::pclose(pipe);
		if (status != 0 || values.empty()) {
			state.SkipWithError("the headless game did not come up (is the game staged?)");
			return;
		}
		state.SetIterationTime(Now() - start);
		for (const auto &[key, value] : values)
			state.counters[key] = value;
	}
}
BENCHMARK(BM_Idle_Headless)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace vantero::idlebench

namespace vantero {

// main.cpp: the headless game of the idle benchmark.
int RunIdleBenchChild()
{
	return idlebench::RunChild();
}

} // namespace vantero
