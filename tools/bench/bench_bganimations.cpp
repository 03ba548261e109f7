// One frame of a level's background animations with the generated art: every scene of the level
// (their periods and choreographies as shipped, after a warm-up so that the periodic ones have
// started), the objects' own work (nothing drawn) and the frame drawn on the software backend.
// Argument: the level (2 has the most scenes, 5 the largest additive pictures) and the layout
// (wide:0 800x600, wide:1 1280x720). Needs the staged game folder (as bench_site.cpp).

#include "config/UConfig.h"
#include "config/UConfigLevels.h"
#include "config/UConfigPreprocessor.h"
#include "config/UResolution.h"
#include "config/UUtils.h"
#include "platform/PRenderBackend.h"
#include "play/UNullGameScreen.h"
#include "render/UD3DDevice.h"
#include "render/USpritePool.h"
#include "scenery/UBackgroundAnimations.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace vantero;
namespace fs = std::filesystem;

// A game screen that answers its level and the level's node.
class TLevelScreen : public TNullGameScreen {
public:
	explicit TLevelScreen(int level) : Level(level) {}
	int GetLevel() override { return Level; }
	TXMLLevelType &GetLevelNode() override { return Config->Level().Item(Level - 1); }

private:
	int Level;
};

struct TBgBench {
	std::unique_ptr<TD3DDevice> Device;
	std::unique_ptr<TSpritePool> Pool;
	std::unique_ptr<TLevelScreen> Screen;
	std::unique_ptr<TBgAnimations> Scenes;
	std::string Error;

	TBgBench(int level, bool wide)
	{
		const char *env = std::getenv("VANTERO_GAME_DIR");
		fs::path game = env != nullptr ? fs::path(env) : fs::path();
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
		const std::string folder = "levels/" + TwoDigits(level);
		Pool->LoadFolder("base/" + folder, "bg", false, false);
		Pool->LoadFolder("base/" + ResolutionTag + "/" + folder, "bg", false, false);
		SpritePool = Pool.get();
		SeedRandom(5);
		Screen = std::make_unique<TLevelScreen>(level);
		Scenes = std::make_unique<TBgAnimations>(*Screen);
		// Two minutes of play without a picture: every periodic scene has had its turns.
		RenderDevice = nullptr;
		FrameTime = 0.02;
		for (int i = 0; i < 6000; ++i)
			Frame();
		FrameTime = 0.01;
		RenderDevice = Device.get();
	}

	void Frame()
	{
		Scenes->DrawBehindTimeBar();
		Scenes->DrawInFrontOfTimeBar();
	}
};

TBgBench &Bench(int level, bool wide)
{
	static std::unique_ptr<TBgBench> bench;
	static int benchLevel = 0;
	static bool benchWide = false;
	if (!bench || benchLevel != level || benchWide != wide) {
		bench.reset();
		SpritePool = nullptr;
		RenderDevice = nullptr;
		bench = std::make_unique<TBgBench>(level, wide);
		benchLevel = level;
		benchWide = wide;
	}
	return *bench;
}

void Report(benchmark::State &state, TBgBench &bench, std::chrono::steady_clock::time_point start)
{
	const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
	if (state.iterations() > 0)
		state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
	state.counters["scenes"] = static_cast<double>(bench.Scenes->Items().size());
}

// The scenes' own work: clocks, triggers, interpolation, pruning; nothing drawn.
void BM_BgAnimationsObjects(benchmark::State &state)
{
	TBgBench &bench = Bench(static_cast<int>(state.range(0)), state.range(1) != 0);
	if (!bench.Scenes) {
		state.SkipWithError(bench.Error.c_str());
		return;
	}
	RenderDevice = nullptr;
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
		bench.Frame();
	Report(state, bench, start);
	RenderDevice = bench.Device.get();
}
BENCHMARK(BM_BgAnimationsObjects)->ArgNames({"level", "wide"})->ArgsProduct({{2, 5}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// The scenes drawn on the software backend (their own work included).
void BM_BgAnimationsSoftwareFrame(benchmark::State &state)
{
	TBgBench &bench = Bench(static_cast<int>(state.range(0)), state.range(1) != 0);
	if (!bench.Scenes) {
		state.SkipWithError(bench.Error.c_str());
		return;
	}
	RenderDevice = bench.Device.get();
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state) {
		bench.Device->Device->Clear(0xFF203040u);
		bench.Device->BeginFrame();
		bench.Frame();
		bench.Device->EndFrame();
	}
	Report(state, bench, start);
}
BENCHMARK(BM_BgAnimationsSoftwareFrame)->ArgNames({"level", "wide"})->ArgsProduct({{2, 5}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
