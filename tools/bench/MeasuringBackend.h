#pragma once
// The game screen benchmark's render backend: the game's own, with its draws timed or dropped.

#include "platform/PRenderBackend.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vantero::gamescreenbench {

// The game's backend with a switch: draws go to the rasteriser (timed) or are dropped after the game
// has made them. Textures, states and the back buffer stay the inner backend's.
class TMeasuringBackend : public platform::IRenderBackend {
public:
	explicit TMeasuringBackend(std::unique_ptr<platform::IRenderBackend> inner)
		: platform::IRenderBackend(platform::TWindowHandle{}), Inner(std::move(inner))
	{
		States = Inner->States;
		Mirror();
	}

	std::string Name() const override { return Inner->Name(); }
	bool Create(const platform::TPresentParams &params) override { return Mirrored(Inner->Create(params)); }
	bool SupportsFullScreenFormat(platform::TTextureFormat format) const override
	{
		return Inner->SupportsFullScreenFormat(format);
	}
	platform::TDisplayMode DesktopMode() const override { return Inner->DesktopMode(); }
	uint64_t AvailableTextureMemory() const override { return Inner->AvailableTextureMemory(); }
	bool Reset(const platform::TPresentParams &params) override { return Mirrored(Inner->Reset(params)); }
	bool BeginScene() override { return Mirrored(Inner->BeginScene()); }
	bool EndScene() override { return Mirrored(Inner->EndScene()); }
	void Present() override
	{
		Raster([&] { Inner->Present(); });
		Mirror();
	}
	bool EvictManagedResources() override { return Inner->EvictManagedResources(); }
	std::unique_ptr<platform::TBackendTexture> CreateTexture(platform::TTextureFormat format,
		platform::TTexturePool pool) override
	{
		return Inner->CreateTexture(format, pool);
	}
	void SetTexture(platform::TBackendTexture *texture) override { Inner->SetTexture(texture); }
	void DrawTexturedStrip(const platform::TTexVertex *vertices, int count) override
	{
		++Draws;
		Raster([&] { Inner->DrawTexturedStrip(vertices, count); });
	}
	void DrawColorStrip(const platform::TColorVertex *vertices, int count) override
	{
		++Draws;
		Raster([&] { Inner->DrawColorStrip(vertices, count); });
	}
	void DrawPoints(const platform::TColorVertex *points, int count) override
	{
		++Draws;
		Points += count;
		Raster([&] { Inner->DrawPoints(points, count); });
	}
	void Clear(uint32_t argb) override
	{
		Raster([&] { Inner->Clear(argb); });
	}
	std::vector<uint32_t> ReadPixels() const override { return Inner->ReadPixels(); }
	platform::TWindowRect GetWindowRect() const override { return Inner->GetWindowRect(); }
	void PlaceWindow(int x, int y, int width, int height) override { Inner->PlaceWindow(x, y, width, height); }
	void SetFullScreenWindow(bool fullScreen, int width, int height) override
	{
		Inner->SetFullScreenWindow(fullScreen, width, height);
		Mirror();
	}
	void SetClientSize(int width, int height) override
	{
		Inner->SetClientSize(width, height);
		Mirror();
	}

	// Draws are rasterised (and timed) or dropped.
	bool Rasterise = true;
	// Seconds inside the rasteriser, draw calls and points since the last reset.
	double RasterSeconds = 0;
	long long Draws = 0;
	long long Points = 0;

private:
	template <class F> void Raster(F call)
	{
		if (!Rasterise)
			return;
		Inner->States = States;
		const auto start = std::chrono::steady_clock::now();
		call();
		RasterSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	void Mirror()
	{
		FWidth = Inner->Width();
		FHeight = Inner->Height();
		FStatus = Inner->Status();
	}
	bool Mirrored(bool result)
	{
		Mirror();
		return result;
	}

	std::unique_ptr<platform::IRenderBackend> Inner;
};

} // namespace vantero::gamescreenbench
