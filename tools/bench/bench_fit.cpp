// Showing the 1280x720 picture on larger desktops with the software renderer: the filtered scaling
// of a whole frame (a screen change) and of the changed parts of a typical frame in play.

#include "platform/PFillCanvas.h"
#include "platform/PScreenFit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace vantero::platform;

constexpr int CanvasWidth = 1280;
constexpr int CanvasHeight = 720;

struct TFitScene {
	std::vector<uint32_t> Canvas;
	std::vector<uint32_t> Client;
	TScreenFit Fit;

	TFitScene(int clientWidth, int clientHeight)
		: Canvas(static_cast<size_t>(CanvasWidth) * CanvasHeight),
		  Client(static_cast<size_t>(clientWidth) * static_cast<size_t>(clientHeight)),
		  Fit(CanvasWidth, CanvasHeight, clientWidth, clientHeight)
	{
		uint32_t seed = 12345;
		for (uint32_t &pixel : Canvas) {
			seed = seed * 1664525u + 1013904223u;
			pixel = 0xFF000000u | (seed >> 8);
		}
	}

	void Draw(const TPixelRect &canvasRect)
	{
		DrawFitted(Canvas.data(), Fit, Fit.ClientRectOf(canvasRect), reinterpret_cast<uint8_t *>(Client.data()),
			Fit.ClientWidth() * 4);
	}
};

// range(0) x range(1): the desktop; range(2): 1 for the whole frame, 0 for the parts a frame of play changes
// (the board's swap, the time bar, a walking figure and the score: about a tenth of the picture).
void BM_SoftwareFittedPresent(benchmark::State &state)
{
	TFitScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	const bool whole = state.range(2) != 0;
	const TPixelRect parts[] = {{650, 24, 890, 204}, {420, 180, 470, 640}, {100, 560, 160, 660}, {20, 20, 220, 80}};
	for (auto _ : state) {
		if (whole)
			scene.Draw(TPixelRect{0, 0, CanvasWidth, CanvasHeight});
		else
			for (const TPixelRect &part : parts)
				scene.Draw(part);
		benchmark::DoNotOptimize(scene.Client.data());
	}
}

BENCHMARK(BM_SoftwareFittedPresent)
	->Args({1920, 1080, 1})
	->Args({2560, 1440, 1})
	->Args({3840, 2160, 1})
	->Args({1920, 1080, 0})
	->Args({2560, 1440, 0})
	->Args({3840, 2160, 0})
	->Unit(benchmark::kMillisecond);

} // namespace
