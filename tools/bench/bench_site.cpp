// One frame of the busiest building site (eight workers fetching and carrying, forty bricks on the
// ground, a box on the conveyor, the time bar with ten bubbles, three figures bursting into particles)
// with the generated art of the 800x600 layout (wide:0) and the 1280x720 layout (wide:1): the objects' own work (nothing drawn), and the whole
// frame drawn on the software backend. Needs the staged game folder (the "game" folder beside the program or above it, or VANTERO_GAME_DIR).

#include "config/UConfig.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "platform/PRenderBackend.h"
#include "tools/botkit/UBoardBot.h"
#include "play/UBrick.h"
#include "tools/botkit/UBusySite.h"
#include "render/UD3DDevice.h"
#include "render/USpritePool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vantero;
namespace fs = std::filesystem;

// The site with its art, made once for both benchmarks; null when the game folder is missing.
struct TSiteBench {
	std::unique_ptr<TD3DDevice> Device;
	std::unique_ptr<TSpritePool> Pool;
	TBotManager Manager;
	std::unique_ptr<TBusySite> Site;
	std::string Error;

	explicit TSiteBench(bool wide)
	{
		const char *env = std::getenv("VANTERO_GAME_DIR");
		fs::path game = env != nullptr ? fs::path(env) : fs::path();
		// Without the variable: the "game" folder beside the program or in a folder above it.
		for (fs::path at = fs::path(ProgramPath()).parent_path(); env == nullptr && !at.empty(); at = at.parent_path()) {
			if (fs::exists(at / "game" / "Vantero.cfg")) {
				game = at / "game";
				break;
			}
			if (at == at.parent_path())
				break;
		}
		if (!fs::exists(game / "Vantero.cfg") || !fs::is_directory(game / "graphics")) {
			Error = "no staged game folder at " + game.string();
			return;
		}
		fs::current_path(game);
		ResolutionTag = wide ? "R1280x720" : "R800x600";
		LanguageFolder = "L1033";
		GameWidth = wide ? 1280 : 800;
		GameHeight = wide ? 720 : 600;
		FreeConfig();
		LoadConfig();
		ReadLayoutValues();
		Device = std::make_unique<TD3DDevice>();
		Device->BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams &params) {
			return platform::CreateSoftwareBackend(window, params);
		};
		RenderDevice = Device.get();
		bool firstRun = false;
		Device->Open(GameWidth, GameHeight, {}, {}, firstRun, false, false, false);
		Pool = std::make_unique<TSpritePool>(false);
		for (const std::string folder : {"base/bricks", "base/characters", "base/stuff", "base/elements", "base/levels/01"})
			Pool->LoadFolder(folder, "site", false, false);
		for (const std::string folder : {"elements", "stuff", "levels/01"})
			Pool->LoadFolder("base/" + ResolutionTag + "/" + folder, "site", false, false);
		SpritePool = Pool.get();
		SeedRandom(5);
		FrameTime = 0.01;
		Site = std::make_unique<TBusySite>(Manager, 1, 1);
		Site->WarmUp(12);
	}
};

// The site of one layout; the other layout's site is freed first (the globals belong to one at a time).
TSiteBench &Bench(bool wide)
{
	static std::unique_ptr<TSiteBench> bench;
	static bool benchWide = false;
	if (!bench || benchWide != wide) {
		bench.reset();
		SpritePool = nullptr;
		RenderDevice = nullptr;
		bench = std::make_unique<TSiteBench>(wide);
		benchWide = wide;
	}
	return *bench;
}

void Report(benchmark::State &state, TBusySite &site, std::chrono::steady_clock::time_point start)
{
	const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
	if (state.iterations() > 0)
		state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
	state.counters["carrying"] = site.CarryingWorkers();
	state.counters["bricks"] = site.BricksOnGround();
	state.counters["explosions"] = site.LiveExplosions();
	state.counters["bubbles"] = site.ActiveBubbles();
}

// The objects' own work: the same frame with no render device, so that nothing is drawn.
void BM_BusySiteObjects(benchmark::State &state)
{
	TSiteBench &bench = Bench(state.range(0) != 0);
	if (!bench.Site) {
		state.SkipWithError(bench.Error.c_str());
		return;
	}
	RenderDevice = nullptr;
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
		bench.Site->Frame();
	Report(state, *bench.Site, start);
	RenderDevice = bench.Device.get();
}
BENCHMARK(BM_BusySiteObjects)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole frame drawn on the software backend (the objects' work included).
void BM_BusySiteSoftwareFrame(benchmark::State &state)
{
	TSiteBench &bench = Bench(state.range(0) != 0);
	if (!bench.Site) {
		state.SkipWithError(bench.Error.c_str());
		return;
	}
	RenderDevice = bench.Device.get();
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state) {
		bench.Device->Device->Clear(0xFF203040u);
		bench.Device->BeginFrame();
		bench.Site->Frame();
		bench.Device->EndFrame();
	}
	Report(state, *bench.Site, start);
}
BENCHMARK(BM_BusySiteSoftwareFrame)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A chain of removals: eleven cells emptied in one frame throw 55 bricks, each with its whole flight
// planned at once. Items are bricks; the bricks of one round are freed before the next.
void BM_ThrowBricks(benchmark::State &state)
{
	TSiteBench &bench = Bench(false);
	if (!bench.Site) {
		state.SkipWithError(bench.Error.c_str());
		return;
	}
	constexpr int Thrown = 55;
	std::vector<std::unique_ptr<TBrick>> bricks;
	bricks.reserve(Thrown);
	for (auto _ : state) {
		for (int i = 0; i < Thrown; ++i)
			bricks.push_back(std::make_unique<TBrick>(*bench.Site, 300 + 5 * (i % 11), 100 + 4 * (i / 11), i % 2 == 0));
		state.PauseTiming();
		bricks.clear();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * Thrown);
}
BENCHMARK(BM_ThrowBricks)->Unit(benchmark::kMicrosecond);

} // namespace
