// Start-up of the real program: the staged game started headless (SDL dummy drivers, software
// renderer, a 1280x720 desktop or the one VANTERO_BENCH_DESKTOP names, such as 2560x1440 where the
// dense picture set is loaded; no splash screen) in a fresh home, timed from launch until it has
// stored "LoadingTime" (the end of loading), cold (empty cache: the bundles are rebuilt first) and
// warm. Counters: the loading time the game recorded itself, the game's CPU time until then and
// the peak resident memory at the end of loading. Beside them, plain zlib inflation of the same
// start-up bundles, the floor the warm loading is judged by.
// The game folder is $VANTERO_GAME (default: "game" under the current folder, i.e. run from build/);
// the game's language is the environment's (VANTERO_LANGUAGE=de plays in German).

#include "BenchProcess.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vantero::bench::CpuSeconds;
using vantero::bench::ReadText;
using Clock = std::chrono::steady_clock;

fs::path GameFolder()
{
	const char *game = std::getenv("VANTERO_GAME");
	return fs::absolute(game ? game : "game");
}

fs::path StoreFile(const fs::path &home)
{
	return home / "config" / "Vantero Vista" / "Vantero Vista_16.store";
}

fs::path CacheFolder(const fs::path &home)
{
	return home / "cache" / "Vantero Vista";
}


// The integer value of a key in the store's text ("I Key value" lines), or -1.
long StoreInteger(const std::string &text, const std::string &key)
{
	const std::string tag = "\nI " + key + " ";
	const size_t at = text.find(tag);
	return at == std::string::npos ? -1 : std::atol(text.c_str() + at + tag.size());
}

// A store without the splash screen (its fixed seconds are not loading), holding the graphics
// checksum when there is one: with it the next start is warm, without it cold. Either way the
// start records its loading anew.
void WriteStartStore(const fs::path &home, long checksum)
{
	fs::create_directories(StoreFile(home).parent_path());
	std::ofstream store(StoreFile(home), std::ios::binary | std::ios::trunc);
	store << "VanteroStore 1\nI SplashScreen 0\n";
	if (checksum >= 0)
		store << "I CheckSum " << checksum << "\n";
	store << "end " << (checksum >= 0 ? 2 : 1) << "\n";
}

long PeakResidentKb(pid_t pid)
{
	std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
	for (std::string line; std::getline(status, line);)
		if (line.rfind("VmHWM:", 0) == 0)
			return std::atol(line.c_str() + 6);
	return -1;
}


struct TStartRun {
	double Seconds = 0;     // launch to "LoadingTime" stored
	long LoadingTimeMs = -1; // what the game recorded
	long PeakKb = -1;
	double CpuSeconds = -1; // the game's CPU time until then: on a busy machine, less noisy than the wall time
};

// Starts the game in home and waits (at most five minutes) for the end of its loading; then ends it.
TStartRun RunGame(const fs::path &home)
{
	for (const char *sub : {"config", "cache", "runtime"})
		fs::create_directories(home / sub);
	TStartRun run;
	const Clock::time_point start = Clock::now();
	const pid_t pid = fork();
	if (pid == 0) {
		setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
		setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
		setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		setenv("VANTERO_RENDERER", "software", 1);
		const char *desktop = std::getenv("VANTERO_BENCH_DESKTOP");
		setenv("VANTERO_DESKTOP", desktop ? desktop : "1280x720", 1);
		if (chdir(GameFolder().c_str()) != 0)
			_exit(127);
		execl("./VanteroVista", "VanteroVista", static_cast<char *>(nullptr));
		_exit(127);
	}
	if (pid < 0)
		return run;
	while (Clock::now() - start < std::chrono::minutes(5)) {
		const long loading = StoreInteger(ReadText(StoreFile(home)), "LoadingTime");
		if (loading >= 0) {
			run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
			run.LoadingTimeMs = loading;
			run.PeakKb = PeakResidentKb(pid);
			run.CpuSeconds = CpuSeconds(pid);
			break;
		}
		int status = 0;
		if (waitpid(pid, &status, WNOHANG) == pid)
			return run;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	kill(pid, SIGTERM);
	int status = 0;
	waitpid(pid, &status, 0);
	return run;
}

fs::path FreshHome(const char *what)
{
	const fs::path home = fs::temp_directory_path() / ("vantero-bench-start-" + std::string(what) + "-" + std::to_string(getpid()));
	fs::remove_all(home);
	return home;
}

void Report(benchmark::State &state, const TStartRun &run)
{
	if (run.LoadingTimeMs < 0) {
		state.SkipWithError("the game did not finish loading (is the game folder staged? set VANTERO_GAME)");
		return;
	}
	state.SetIterationTime(run.Seconds);
	state.counters["LoadingTime_ms"] = static_cast<double>(run.LoadingTimeMs);
	state.counters["peak_MB"] = static_cast<double>(run.PeakKb) / 1024.0;
	state.counters["game_cpu_s"] = run.CpuSeconds;
}

// The home of the warm runs, built by one cold start (made once per bench run).
const fs::path &WarmHome()
{
	static const fs::path home = [] {
		fs::path h = FreshHome("warm");
		WriteStartStore(h, -1);
		RunGame(h);
		return h;
	}();
	return home;
}

void BM_StartCold(benchmark::State &state)
{
	for (auto _ : state) {
		const fs::path home = FreshHome("cold");
		WriteStartStore(home, -1);
		const TStartRun run = RunGame(home);
		fs::remove_all(home);
		Report(state, run);
	}
}
BENCHMARK(BM_StartCold)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_StartWarm(benchmark::State &state)
{
	const fs::path &home = WarmHome();
	for (auto _ : state) {
		WriteStartStore(home, StoreInteger(ReadText(StoreFile(home)), "CheckSum"));
		Report(state, RunGame(home));
	}
}
BENCHMARK(BM_StartWarm)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The language folder the warm start played in ("L1033"; VANTERO_LANGUAGE chooses another): the
// one whose bundle the cache holds.
std::string WarmLanguage()
{
	for (const fs::directory_entry &entry : fs::directory_iterator(CacheFolder(WarmHome()))) {
		const std::string name = entry.path().filename().string();
		if (name.size() > 8 && name[0] == 'L' && name.ends_with(".32.pak") && name.find('-') == std::string::npos)
			return name.substr(0, name.find_first_of(".@"));
	}
	return "L1033";
}

// What the picture set of the warm start adds to its bundles' names: "@2x" for the dense one.
std::string WarmSetTag()
{
	return fs::exists(CacheFolder(WarmHome()) / "base@2x.32.pak") ? "@2x" : "";
}

// Plain zlib inflation (one core) of the bundles a warm start loads: base, the language, the
// language at the resolution and base at the resolution.
void BM_StartZlibInflate(benchmark::State &state)
{
	std::vector<std::vector<uint8_t>> bundles;
	const std::string language = WarmLanguage(), tag = WarmSetTag() + ".32.pak";
	for (const std::string &name : {"base" + tag, language + tag, language + "-R1280x720" + tag, "base-R1280x720" + tag}) {
		const std::string bytes = ReadText(CacheFolder(WarmHome()) / name);
		bundles.emplace_back(bytes.begin(), bytes.end());
	}
	std::vector<uint8_t> out(1 << 20);
	size_t inflated = 0;
	for (auto _ : state) {
		inflated = 0;
		for (const std::vector<uint8_t> &bundle : bundles) {
			z_stream stream{};
			inflateInit(&stream);
			stream.next_in = const_cast<Bytef *>(bundle.data());
			stream.avail_in = static_cast<uInt>(bundle.size());
			int result = Z_OK;
			while (result == Z_OK) {
				stream.next_out = out.data();
				stream.avail_out = static_cast<uInt>(out.size());
				result = inflate(&stream, Z_NO_FLUSH);
				inflated += out.size() - stream.avail_out;
			}
			inflateEnd(&stream);
		}
		benchmark::DoNotOptimize(out.data());
	}
	state.counters["inflated_MB"] = static_cast<double>(inflated) / (1 << 20);
}
BENCHMARK(BM_StartZlibInflate)->Unit(benchmark::kMillisecond);

} // namespace
