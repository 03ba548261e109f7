// The change of picture set while the game runs: what the main thread does between two frames (every
// sprite takes its twin's texels, the canvas changes density) for a pool of about the game's number
// of sprites, and the loading of the other set that runs beside play.

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "platform/PDenseCanvas.h"
#include "platform/PSoftwareBackend.h"
#include "render/UD3DDevice.h"
#include "render/UGSoftwareSurface.h"
#include "render/UPictureSet.h"
#include "render/UPictureSetSwitch.h"
#include "render/USpritePool.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace vantero;
namespace fs = std::filesystem;

constexpr const char *PackId = "bench-switch";
// Sequences of animation frames, each frame FrameSide canvas pixels square: about the game's sprites.
constexpr int SequenceCount = 500;
constexpr int FramesPerSequence = 8;
constexpr int FrameSide = 24;

// A 1280x720 canvas on the software backend that may change density, and the bundle of both sets.
struct TSwitchBench {
	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	std::unique_ptr<TD3DDevice> Device;

	TSwitchBench()
	{
		const fs::path folder = fs::temp_directory_path() / "vantero-bench-switch";
		fs::create_directories(folder);
		setenv("XDG_CACHE_HOME", folder.c_str(), 1);
		Document.load_string("<Vantero Force16Bit=\"0\" MinimumVideoMemoryTo32Bit=\"0\" LoadFromGFX=\"0\" Dithering=\"0\"/>");
		Root = GetVantero(Document);
		Config = Root.get();
		Device = std::make_unique<TD3DDevice>();
		Device->CanvasDensityChanges = true;
		Device->BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams &params)
			-> std::unique_ptr<platform::IRenderBackend> {
			auto backend = std::make_unique<platform::TSoftwareBackend>(window);
			if (!backend->Create(platform::TDenseCanvas::RealParams(params)))
				return nullptr;
			return std::make_unique<platform::TDenseCanvas>(std::move(backend), params.Density);
		};
		RenderDevice = Device.get();
		bool firstRun = false;
		Device->Open(1280, 720, {}, {}, firstRun, false, false, false);
		for (const int density : {1, 2})
			WriteBundle(density);
	}

	// The bundle of the set of density: the same sequences, density times the texels each way.
	static void WriteBundle(int density)
	{
		const TPictureDensityScope set(density);
		TSpritePool pool(false);
		const int side = FrameSide * density;
		for (int s = 0; s < SequenceCount; ++s) {
			auto sequence = std::make_unique<TSequence>("bench/sequence" + std::to_string(s), false);
			for (int f = 0; f < FramesPerSequence; ++f) {
				TGSoftwareSurface picture(side, side);
				for (int y = 0; y < side; ++y)
					for (int x = 0; x < side; ++x)
						picture.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>((x + s) & 255) << 16 | static_cast<uint32_t>((y + f) & 255));
				sequence->AddFrame(CreateSpriteFrame(picture, 2, pool.GetPack(PackId, true), nullptr, false));
			}
			pool.AddSequence(PackId, std::move(sequence));
		}
		pool.SaveBundle(PackId);
	}
};

TSwitchBench &Bench()
{
	static TSwitchBench bench;
	return bench;
}

// Starts loading the set of density for the pool and waits until it is loaded.
void LoadOtherSet(TPictureSetSwitch &change, int density, const TSpritePool &pool)
{
	change.Start(density, {&pool}, false);
	while (!change.Loaded())
		std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The main thread's part: the loaded set put in and the canvas's density changed (there and back).
void BM_PictureSetPutIn(benchmark::State &state)
{
	TSwitchBench &bench = Bench();
	TSpritePool pool(false);
	pool.LoadBundle(PackId, false);
	int density = 1;
	// The last switch is freed (its set given back) outside the measured part.
	std::unique_ptr<TPictureSetSwitch> change;
	for (auto _ : state) {
		state.PauseTiming();
		density = 3 - density;
		change = std::make_unique<TPictureSetSwitch>();
		LoadOtherSet(*change, density, pool);
		state.ResumeTiming();
		if (!change->Apply({&pool}) || !bench.Device->SetCanvasDensity(density))
			state.SkipWithError("the switch did not go in");
	}
	change.reset();
	state.counters["sprites"] = SequenceCount * FramesPerSequence;
	UsePictureDensity(1);
	bench.Device->SetCanvasDensity(1);
}
BENCHMARK(BM_PictureSetPutIn)->Unit(benchmark::kMillisecond)->Iterations(8);

// The loading beside play, from the cached bundle, on its own thread (the dense set).
void BM_PictureSetLoad(benchmark::State &state)
{
	Bench();
	TSpritePool pool(false);
	pool.LoadBundle(PackId, false);
	for (auto _ : state) {
		TPictureSetSwitch change;
		LoadOtherSet(change, 2, pool);
		change.Discard();
	}
	state.counters["sprites"] = SequenceCount * FramesPerSequence;
}
BENCHMARK(BM_PictureSetLoad)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
