// Particle explosions: one frame of a picture burst of a 128 x 128 figure (16384 particles) with and
// without drawing on the software backend, a firework frame, and the burst itself. Items are particles,
// so the items-per-second column reads as particles updated (and drawn) per second.

#include "config/UConfig.h"
#include "config/UUtils.h"
#include "platform/PRenderBackend.h"
#include "play/UParticleExplosion.h"
#include "render/UD3DDevice.h"
#include "render/UGSoftwareSurface.h"
#include "render/USprite.h"
#include "render/UTexturePack.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>

namespace {

using namespace vantero;

// The shipped tuning of bursts and fireworks, a 1280 x 720 game area and, when asked, a software device.
struct TParticleScene {
	explicit TParticleScene(bool draw)
	{
		Document.load_string("<Vantero Force16Bit=\"0\" MinimumVideoMemoryTo32Bit=\"0\" ParticleMinVel=\"60\" "
							 "ParticleMaxVel=\"220\" ParticleMinAcc=\"20\" ParticleMaxAcc=\"80\" ParticleGravityAcc=\"300\" "
							 "ParticleMinTime=\"1,0\" ParticleMaxTime=\"1,6\" FireWorkParticleMinVel=\"80\" "
							 "FireWorkParticleMaxVel=\"260\" FireWorkParticleMinAcc=\"40\" FireWorkParticleMaxAcc=\"120\" "
							 "FireWorkParticleMinTime=\"1,2\" FireWorkParticleMaxTime=\"2,2\" FireWorkFallTime=\"0,5\" "
							 "FireWorkParticleCount=\"60\"/>");
		Root = GetVantero(Document);
		Config = Root.get();
		GameWidth = 1280;
		GameHeight = 720;
		GameOffsetX = 0;
		GameOffsetY = 0;
		FrameTime = 0.01;
		SeedRandom(3);
		// The pack needs a device for its textures; drawing needs it installed while the frames run.
		Device = std::make_unique<TD3DDevice>();
		Device->BackendFactory = [](platform::TWindowHandle window, const platform::TPresentParams &params) {
			return platform::CreateSoftwareBackend(window, params);
		};
		RenderDevice = Device.get();
		bool firstRun = false;
		Device->Open(1280, 720, {}, {}, firstRun, false, false, false);
		Pack = std::make_unique<TTexturePack>(false);
		TGSoftwareSurface figure(128, 128);
		for (int y = 0; y < 128; ++y)
			for (int x = 0; x < 128; ++x)
				figure.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 2) << 8 | 0x40u);
		Picture = std::make_unique<TSprite>(figure, 2, *Pack, nullptr);
		if (!draw)
			RenderDevice = nullptr;
	}
	~TParticleScene()
	{
		RenderDevice = Device.get();
		Picture.reset();
		Pack.reset();
		RenderDevice = nullptr;
		Device.reset();
		Config = nullptr;
	}

	pugi::xml_document Document;
	std::unique_ptr<TXMLVanteroType> Root;
	std::unique_ptr<TD3DDevice> Device;
	std::unique_ptr<TTexturePack> Pack;
	std::unique_ptr<TSprite> Picture;
};

// Frames of a burst in the middle of the game area over its first second (restarted when it is over).
void PictureBurstFrames(benchmark::State &state, bool draw)
{
	TParticleScene scene(draw);
	TParticleExplosion explosion;
	int64_t particles = 0;
	int frame = 0;
	for (auto _ : state) {
		if (frame % 100 == 0) {
			state.PauseTiming();
			explosion.Burst(*scene.Picture, 576, 296);
			state.ResumeTiming();
		}
		++frame;
		particles += static_cast<int64_t>(explosion.Count());
		explosion.UpdateAndDraw();
	}
	state.SetItemsProcessed(particles);
}

void BM_PictureBurst128FrameUpdateOnly(benchmark::State &state)
{
	PictureBurstFrames(state, false);
}
BENCHMARK(BM_PictureBurst128FrameUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_PictureBurst128FrameSoftwareDraw(benchmark::State &state)
{
	PictureBurstFrames(state, true);
}
BENCHMARK(BM_PictureBurst128FrameSoftwareDraw)->Unit(benchmark::kMicrosecond);

// Reading the figure's pixels and making its 16384 particles.
void BM_PictureBurst128Start(benchmark::State &state)
{
	TParticleScene scene(false);
	TParticleExplosion explosion;
	for (auto _ : state) {
		explosion.Burst(*scene.Picture, 576, 296);
		benchmark::DoNotOptimize(explosion.Count());
	}
	state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_PictureBurst128Start)->Unit(benchmark::kMicrosecond);

// Twenty fireworks of the congratulations screen alive at once, drawn on the software backend.
void BM_TwentyFireworksFrameSoftwareDraw(benchmark::State &state)
{
	TParticleScene scene(true);
	std::vector<std::unique_ptr<TParticleExplosion>> fireworks;
	for (int i = 0; i < 20; ++i)
		fireworks.push_back(std::make_unique<TParticleExplosion>());
	int64_t particles = 0;
	int frame = 0;
	for (auto _ : state) {
		if (frame % 100 == 0) {
			state.PauseTiming();
			for (size_t i = 0; i < fireworks.size(); ++i)
				fireworks[i]->Firework(0xFF20FF20u, 200 + 40.0 * static_cast<double>(i), 150);
			state.ResumeTiming();
		}
		++frame;
		for (auto &f : fireworks) {
			particles += static_cast<int64_t>(f->Count());
			f->UpdateAndDraw();
		}
	}
	state.SetItemsProcessed(particles);
}
BENCHMARK(BM_TwentyFireworksFrameSoftwareDraw)->Unit(benchmark::kMicrosecond);

} // namespace
